#include "ModeLabels.h"

#include <cmath>

QString ModeTitle(SamplingMode mode)
{
    const std::string_view title = ModeRow(mode).Title;
    return QString::fromUtf8(title.data(), qsizetype(title.size()));
}

QString ModeName(SamplingMode mode)
{
    return QString::fromLatin1(SamplingModeName(mode).data(), qsizetype(SamplingModeName(mode).size()));
}

QString BiasText(double levels)
{
    const QString figure = QString::number(std::abs(levels));
    return levels > 0 ? "+" + figure : levels < 0 ? "−" + figure : figure;
}

QString ModeShortTitle(SamplingMode mode)
{
    const QString title = ModeTitle(mode);
    const qsizetype bracket = title.indexOf(" (");
    return bracket < 0 ? title : title.left(bracket);
}

QString ModeLabel(const SamplingOptions &options)
{
    const SamplingModeRow &row = ModeRow(options.Mode);
    QString text = ModeTitle(options.Mode);
    if (row.TakesSamples)
        text += QString(" %1\u00d7%1").arg(options.Samples);
    if (row.TakesCap)
        text = QString("%1, cap %2").arg(ModeShortTitle(options.Mode)).arg(options.MaxAniso);
    if (row.TakesLodBias && options.LodBias != 0)
        text += QString(", LOD bias %1").arg(BiasText(options.LodBias));
    if (options.LinearLight && row.AveragesLight)
        text += ", linear light";
    if (options.Repeat)
        text += ", repeat";
    return text;
}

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

QString ModeLabel(const SamplingOptions &options)
{
    const SamplingModeRow &row = ModeRow(options.Mode);
    QString text = ModeTitle(options.Mode);
    if (row.TakesProbes)
        text += QString(" %1").arg(options.Aniso);
    if (row.TakesSamples)
        text += QString(" %1\u00d7%1").arg(options.Samples);
    if (row.TakesCap)
        text = QString("EWA, cap %1").arg(options.MaxAniso);
    if (row.TakesLodBias && options.LodBias != 0)
        text += QString(", LOD bias %1").arg(BiasText(options.LodBias));
    if (options.LinearLight && row.AveragesLight)
        text += ", linear light";
    if (options.Repeat)
        text += ", repeat";
    return text;
}

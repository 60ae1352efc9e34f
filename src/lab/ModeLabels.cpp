#include "ModeLabels.h"

#include <QCoreApplication>

#include <cmath>

namespace {
// The titles of the core's mode table and of its ground truths, for the
// catalogues; shown through ModeTitle and GroundTruthLabel.
[[maybe_unused]] constexpr const char *TableTitles[] = {
    QT_TRANSLATE_NOOP("SamplingMode", "Nearest"),
    QT_TRANSLATE_NOOP("SamplingMode", "Bilinear"),
    QT_TRANSLATE_NOOP("SamplingMode", "Mipmap (trilinear)"),
    QT_TRANSLATE_NOOP("SamplingMode", "Anisotropic"),
    QT_TRANSLATE_NOOP("SamplingMode", "Supersampled"),
    QT_TRANSLATE_NOOP("SamplingMode", "Affine (no perspective division)"),
    QT_TRANSLATE_NOOP("SamplingMode", "Forward mapping"),
    QT_TRANSLATE_NOOP("SamplingMode", "EWA (elliptical weighted average)"),
    QT_TRANSLATE_NOOP("SamplingMode", "texels as squares"),
    QT_TRANSLATE_NOOP("SamplingMode", "texels blended"),
};
} // namespace

QString ModeTitle(SamplingMode mode)
{
    const std::string title(ModeRow(mode).Title);
    return QCoreApplication::translate("SamplingMode", title.c_str());
}

QString GroundTruthLabel(GroundTruth truth)
{
    const std::string title(GroundTruthTitle(truth));
    return QCoreApplication::translate("SamplingMode", title.c_str());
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
        text += QCoreApplication::translate("SamplingMode", " %1\u00d7%1").arg(options.Samples);
    if (row.TakesCap)
        text = QCoreApplication::translate("SamplingMode", "%1, cap %2").arg(ModeShortTitle(options.Mode)).arg(options.MaxAniso);
    if (row.TakesLodBias && options.LodBias != 0)
        text += QCoreApplication::translate("SamplingMode", ", LOD bias %1").arg(BiasText(options.LodBias));
    if (options.LinearLight && row.AveragesLight)
        text += QCoreApplication::translate("SamplingMode", ", linear light");
    if (options.Repeat)
        text += QCoreApplication::translate("SamplingMode", ", repeat");
    return text;
}

#include "ViewFile.h"

#include "FileText.h"
#include "Errors.h"
#include "FileAccess.h"
#include "Sampling.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <array>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {
constexpr char FormatName[] = "texelvue-view";
// A texture written "pattern:star:256" is the test pattern named, not a file.
constexpr char PatternPrefix[] = "pattern:";

[[noreturn]] void Refuse(const QString &reason)
{
    throw TexelError(Files::Said(Files::tr("Not a view file Texelvue can read: %1").arg(reason)));
}

double Number(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(key);
    if (!value.isDouble())
        Refuse(Files::tr("\"%1\" is missing or not a number").arg(key));
    return value.toDouble();
}

// An optional whole number; `fallback` when the field is absent.
int Count(const QJsonObject &object, const char *key, int fallback, bool (*valid)(int), const char *allowed)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined())
        return fallback;
    const double figure = value.toDouble();
    if (!value.isDouble() || figure != std::floor(figure) || figure < 0 || figure > 1024 || !valid(int(figure)))
        Refuse(Files::tr("\"%1\" is not %2").arg(QString::fromLatin1(key), Files::tr(allowed)));
    return int(figure);
}

// Whether the view's mode, or the one it is compared with, has the property.
bool Uses(const SamplingChoices &choices, bool SamplingModeRow::*property)
{
    return ModeRow(choices.Mode).*property || (choices.Compare && ModeRow(*choices.Compare).*property);
}

// The max anisotropy of a file that names none: the default of the versions
// that kept the probes and EWA's cap apart. The writer leaves out "maxAniso"
// only for it.
constexpr int UnnamedMaxAniso = 8;

// The max anisotropy of a file: its "maxAniso" (once EWA's cap alone), but
// where the view shows a mode that takes probes, its probe count "probes"
// when it has one; UnnamedMaxAniso when it has neither. `choices` holds the
// file's modes.
int CapOf(const QJsonObject &object, const SamplingChoices &choices)
{
    const char *allowed = QT_TRANSLATE_NOOP("Files", "1, 2, 4, 8 or 16");
    const int probes = Count(object, "probes", 0, IsValidMaxAniso, allowed);
    const int cap = Count(object, "maxAniso", UnnamedMaxAniso, IsValidMaxAniso, allowed);
    return probes != 0 && Uses(choices, &SamplingModeRow::TakesProbes) ? probes : cap;
}

// The ground truth of a file: its "truth"; without one the blended truth,
// but the squares in the heat map of a file of a version before the truth
// could be chosen, which had no other.
GroundTruth TruthOf(const QJsonObject &object, const SamplingChoices &choices)
{
    const QJsonValue truth = object.value("truth");
    if (truth.isUndefined())
        return choices.Error && object.value("version").toDouble() < 6 ? GroundTruth::Squares : GroundTruth::Blended;
    const std::optional<GroundTruth> named =
        truth.isString() ? GroundTruthNamed(truth.toString().toStdString()) : std::nullopt;
    if (!named)
        Refuse(Files::tr("\"truth\" is not \"blended\" or \"squares\""));
    return *named;
}

QString ModeName(SamplingMode mode)
{
    return QString::fromLatin1(SamplingModeName(mode).data(), qsizetype(SamplingModeName(mode).size()));
}

// The mode that a file names; `what` says which of the view's modes it is.
SamplingMode ModeNamed(const QString &name, const char *what)
{
    if (const std::optional<SamplingMode> mode = SamplingModeNamed(name.toStdString()))
        return *mode;
    throw TexelError(Files::Said(Files::tr("The view asks for %1 '%2', which this Texelvue does not have")
                                     .arg(Files::tr(what), QString::fromStdString(PathForMessage(name)))));
}

// The overlays by their names in a file, in the order they are written, and
// where a saved view keeps each.
template <class View>
auto Overlays(View &view)
{
    return std::array{std::pair{"overlay.error", &view.Sampling.Error}, std::pair{"overlay.footprint", &view.Footprint},
                      std::pair{"overlay.horizon", &view.Horizon},
                      std::pair{"overlay.miplevels", &view.Sampling.MipLevels}};
}

// A texture's name is taken relative to the view file's folder unless it
// begins with '/'. Qt would also take a name beginning with ':' as absolute,
// a path into the program's own resources, which a file is not to reach.
QString TextureBesideView(const QString &name, const QString &viewFolder)
{
    return QDir::cleanPath(name.startsWith('/') ? name : viewFolder + '/' + name);
}
} // namespace

int ViewFileVersionFor(const SavedView &view)
{
    const SamplingChoices &choices = view.Sampling;
    const auto uses = [&choices](bool SamplingModeRow::*property) { return Uses(choices, property); };
    // No older reader has probes capped at 1 (it would take 8), nor the
    // blended ground truth (it would show the squares).
    if (choices.MaxAniso == 1 && uses(&SamplingModeRow::TakesProbes))
        return 6;
    if (choices.Error && choices.Truth == GroundTruth::Blended)
        return 6;
    if (choices.Repeat)
        return 5;
    const SamplingChoices defaults;
    if (choices.LinearLight && (uses(&SamplingModeRow::AveragesLight) || choices.Error))
        return 5;
    if (view.Pattern)
        return 4;
    const int modes = std::max(ModeRow(choices.Mode).FirstFileVersion,
                               choices.Compare ? ModeRow(*choices.Compare).FirstFileVersion : 1);
    if (modes >= 3)
        return modes;
    if (choices.LodBias != defaults.LodBias && uses(&SamplingModeRow::TakesLodBias))
        return 3;
    if (choices.Compare != defaults.Compare)
        return 2;
    if (choices.MaxAniso != UnnamedMaxAniso && uses(&SamplingModeRow::TakesProbes))
        return 2;
    if (choices.Samples != defaults.Samples && uses(&SamplingModeRow::TakesSamples))
        return 2;
    return 1;
}

QByteArray WriteViewFile(const SavedView &view, const QString &viewFolder)
{
    const ViewParameters &figures = view.Figures;
    for (const double figure :
         {figures.AlfaView, figures.BetaView, figures.CenterDist, figures.X1, figures.X2, figures.Y1, figures.Y2})
        if (!std::isfinite(figure))
            throw TexelError(Files::Said(Files::tr("Cannot save a view with a figure that is not finite")));

    QJsonObject window;
    window["x1"] = figures.X1;
    window["x2"] = figures.X2;
    window["y1"] = figures.Y1;
    window["y2"] = figures.Y2;

    QJsonObject object;
    object["format"] = FormatName;
    object["version"] = ViewFileVersionFor(view);
    object["alpha"] = figures.AlfaView;
    object["beta"] = figures.BetaView;
    object["distance"] = figures.CenterDist;
    object["window"] = window;
    if (view.Pattern) {
        object["texture"] = PatternPrefix + QString::fromStdString(TestPatternText(*view.Pattern));
    } else if (view.Texture.isEmpty()) {
        object["texture"] = QJsonValue::Null;
    } else {
        const QString relative = QDir(viewFolder).relativeFilePath(view.Texture);
        object["texture"] = relative.startsWith(PatternPrefix) ? "./" + relative : relative;
    }
    object["sampling"] = ModeName(view.Sampling.Mode);
    QJsonArray overlays;
    for (const auto &[name, shown] : Overlays(view))
        if (*shown)
            overlays.append(name);
    object["overlays"] = overlays;
    // The cap under both of its names, each where an older reader takes it
    // as it is: "probes" from 2 on, "maxAniso" where it is not 8.
    if (view.Sampling.MaxAniso > 1)
        object["probes"] = view.Sampling.MaxAniso;
    object["samples"] = view.Sampling.Samples;
    object["compare"] = view.Sampling.Compare ? ModeName(*view.Sampling.Compare) : "none";
    const SamplingChoices defaults;
    if (view.Sampling.LodBias != defaults.LodBias)
        object["lodBias"] = view.Sampling.LodBias;
    if (view.Sampling.MaxAniso != UnnamedMaxAniso)
        object["maxAniso"] = view.Sampling.MaxAniso;
    if (view.Sampling.LinearLight)
        object["linearLight"] = true;
    if (view.Sampling.Repeat)
        object["repeat"] = true;
    if (view.Sampling.Truth != defaults.Truth)
        object["truth"] = QString::fromLatin1(GroundTruthName(view.Sampling.Truth).data());
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

QJsonObject ReadFileObject(const QByteArray &bytes, const char *format, int newest, const char *kind)
{
    const auto refuse = [kind](const QString &reason) {
        throw TexelError(Files::Said(Files::tr("Not a %1 file Texelvue can read: %2").arg(Files::tr(kind), reason)));
    };
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        refuse(Files::tr("malformed JSON at byte %1 (%2)").arg(error.offset).arg(error.errorString()));
    if (!document.isObject())
        refuse(Files::tr("the text is not a JSON object"));
    const QJsonObject object = document.object();
    if (object.value("format").toString() != format)
        refuse(Files::tr("\"format\" is not \"%1\"").arg(format));
    const QJsonValue version = object.value("version");
    if (!version.isDouble() || version.toDouble() != std::floor(version.toDouble()) || version.toDouble() < 1)
        refuse(Files::tr("\"version\" is missing or not a whole number from 1"));
    if (version.toDouble() > newest)
        throw TexelError(Files::tr("The %1 file is of format version %2, made by a newer Texelvue; this one reads "
                                   "versions up to %3")
                             .arg(Files::tr(kind))
                             .arg(version.toDouble())
                             .arg(newest)
                             .toStdString());
    return object;
}

SavedView ReadViewFile(const QByteArray &bytes, const QString &viewFolder)
{
    const QJsonObject object = ReadFileObject(bytes, FormatName, ViewFileVersion, QT_TRANSLATE_NOOP("Files", "view"));

    SavedView view;
    ViewParameters &figures = view.Figures;
    figures.AlfaView = Number(object, "alpha");
    figures.BetaView = Number(object, "beta");
    figures.CenterDist = Number(object, "distance");
    if (!object.value("window").isObject())
        Refuse(Files::tr("\"window\" is missing or not an object"));
    const QJsonObject window = object.value("window").toObject();
    figures.X1 = Number(window, "x1");
    figures.X2 = Number(window, "x2");
    figures.Y1 = Number(window, "y1");
    figures.Y2 = Number(window, "y2");

    const QJsonValue texture = object.value("texture");
    if (texture.isString() && texture.toString().startsWith(PatternPrefix)) {
        const QString named = texture.toString().mid(QLatin1String(PatternPrefix).size());
        view.Pattern = ParseTestPattern(named.toStdString());
        if (!view.Pattern)
            throw TexelError(Files::Said(Files::tr("The view asks for the test pattern '%1', which this Texelvue does not have")
                                             .arg(QString::fromStdString(PathForMessage(named)))));
    } else if (texture.isString() && !texture.toString().isEmpty()) {
        view.Texture = TextureBesideView(texture.toString(), viewFolder);
    } else if (!texture.isNull() && !texture.isUndefined() && !texture.isString()) {
        Refuse(Files::tr("\"texture\" is not a file name"));
    }

    const QJsonValue sampling = object.value("sampling");
    if (sampling.isString() && !sampling.toString().isEmpty())
        view.Sampling.Mode = ModeNamed(sampling.toString(), QT_TRANSLATE_NOOP("Files", "the sampling mode"));
    else if (!sampling.isUndefined())
        Refuse(Files::tr("\"sampling\" is not a name"));

    const QJsonValue overlays = object.value("overlays");
    if (!overlays.isUndefined()) {
        if (!overlays.isArray())
            Refuse(Files::tr("\"overlays\" is not a list"));
        for (const QJsonValue &overlay : overlays.toArray()) {
            if (!overlay.isString() || !overlay.toString().startsWith("overlay."))
                Refuse(Files::tr("\"overlays\" holds something other than \"overlay.<name>\""));
            for (const auto &[name, shown] : Overlays(view))
                if (overlay.toString() == name)
                    *shown = true;
        }
    }

    view.Sampling.Samples =
        Count(object, "samples", view.Sampling.Samples, IsValidSamples, QT_TRANSLATE_NOOP("Files", "a whole number from 1 to 16"));
    const QJsonValue repeat = object.value("repeat");
    if (!repeat.isUndefined() && !repeat.isBool())
        Refuse(Files::tr("\"repeat\" is not true or false"));
    view.Sampling.Repeat = repeat.toBool(false);
    const QJsonValue bias = object.value("lodBias");
    if (!bias.isUndefined()) {
        if (!bias.isDouble() || !IsValidLodBias(bias.toDouble()))
            Refuse(Files::tr("\"lodBias\" is not a number from -4 to 4 in steps of 0.25"));
        view.Sampling.LodBias = bias.toDouble();
    }
    const QJsonValue linear = object.value("linearLight");
    if (!linear.isUndefined()) {
        if (!linear.isBool())
            Refuse(Files::tr("\"linearLight\" is not true or false"));
        view.Sampling.LinearLight = linear.toBool();
    }
    const QJsonValue compare = object.value("compare");
    if (compare.isString() && !compare.toString().isEmpty()) {
        if (compare.toString() != "none")
            view.Sampling.Compare = ModeNamed(compare.toString(), QT_TRANSLATE_NOOP("Files", "the comparison mode"));
    } else if (!compare.isUndefined()) {
        Refuse(Files::tr("\"compare\" is not a name"));
    }
    view.Sampling.MaxAniso = CapOf(object, view.Sampling);
    view.Sampling.Truth = TruthOf(object, view.Sampling);
    return view;
}

SavedView ReadViewFileAt(const QString &path)
{
    // A view file is a few hundred bytes; a large file is not one. The bound
    // is on the bytes read, whatever size the file claims.
    const std::optional<QByteArray> bytes = ReadBoundedFile(path, 1 << 20);
    if (!bytes)
        Refuse(Files::tr("the file is larger than 1 MiB"));
    return ReadViewFile(*bytes, QFileInfo(path).absolutePath());
}

void WriteViewFileAt(const SavedView &view, const QString &path)
{
    const QByteArray text = WriteViewFile(view, QFileInfo(path).absolutePath());
    SaveTextAt(path, text);
}

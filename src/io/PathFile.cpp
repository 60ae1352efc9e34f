#include "PathFile.h"

#include "FileText.h"
#include "Errors.h"
#include "FileAccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace {
constexpr char FormatName[] = "texelvue-path";

[[noreturn]] void Refuse(const QString &reason)
{
    throw TexelError(Files::Said(Files::tr("Not a path file Texelvue can read: %1").arg(reason)));
}

// A view file's name is taken as a texture's name in a view file: relative to
// the path file's folder unless it begins with '/' (a name beginning with ':'
// is a file beside the path, not one of the program's resources).
QString FileBesidePath(const QString &name, const QString &pathFolder)
{
    return QDir::cleanPath(name.startsWith('/') ? name : pathFolder + '/' + name);
}

// The view a keyframe names or holds; `which` names the keyframe in messages.
SavedView KeyframeView(const QJsonValue &value, const QString &pathFolder, const QString &which)
{
    try {
        if (value.isString() && !value.toString().isEmpty())
            return ReadViewFileAt(FileBesidePath(value.toString(), pathFolder));
        if (value.isObject()) {
            QJsonObject fields = value.toObject();
            if (!fields.contains("format"))
                fields["format"] = "texelvue-view";
            if (!fields.contains("version"))
                fields["version"] = ViewFileVersion;
            return ReadViewFile(QJsonDocument(fields).toJson(QJsonDocument::Compact), pathFolder);
        }
    } catch (const TexelError &error) {
        Refuse(QString("%1: %2").arg(which, QString::fromStdString(error.what())));
    }
    Refuse(Files::tr("%1: \"view\" is missing or neither a file name nor an object").arg(which));
}
} // namespace

QString PathWindowFault(const SavedPath &path)
{
    struct Side {
        const char *Extent, *Low, *High; // "width", "x1", "x2"
        double (*Of)(const ViewParameters &);
    };
    const Side sides[] = {
        {QT_TRANSLATE_NOOP("Files", "width"), "x1", "x2", [](const ViewParameters &f) { return f.X2 - f.X1; }},
        {QT_TRANSLATE_NOOP("Files", "height"), "y1", "y2", [](const ViewParameters &f) { return f.Y2 - f.Y1; }},
    };
    const auto figure = [](double value) { return QString::number(value, 'g', 6); };
    const auto &keyframes = path.Keyframes;
    for (const Side &side : sides) {
        for (std::size_t index = 0; index < keyframes.size(); ++index) {
            const double extent = side.Of(keyframes[index].View.Figures);
            const QString which = Files::tr("keyframe %1").arg(index + 1);
            if (extent == 0)
                return Files::tr("%1: the window has no %2 (%3 = %4)").arg(which, Files::tr(side.Extent), side.Low, side.High);
            if (!std::isfinite(extent))
                return Files::tr("%1: the window's %2 %3 - %4 is beyond the range of a number")
                    .arg(which, Files::tr(side.Extent), side.High, side.Low);
            if (index == 0 || !(keyframes[index - 1].Seconds > 0))
                continue;
            // The extent moves linearly from one keyframe's to the next's.
            const double before = side.Of(keyframes[index - 1].View.Figures);
            if ((before < 0) != (extent < 0))
                return Files::tr("keyframes %1 and %2: the window turns over between them (%3 - %4 from %5 to %6), "
                                 "and where it turns it has no %7")
                    .arg(index)
                    .arg(index + 1)
                    .arg(side.High, side.Low, figure(before), figure(extent), Files::tr(side.Extent));
        }
    }
    return {};
}

std::vector<PathStop> StopsOf(const SavedPath &path)
{
    std::vector<PathStop> stops;
    stops.reserve(path.Keyframes.size());
    for (const PathKeyframe &keyframe : path.Keyframes)
        stops.push_back({keyframe.View.Figures, keyframe.Seconds});
    return stops;
}

SavedView ViewOfPathAt(const SavedPath &path, double t)
{
    const std::vector<PathStop> stops = StopsOf(path);
    SavedView view = path.Keyframes[std::size_t(PlaceOnPath(stops, t).Segment)].View;
    view.Figures = ViewOnPath(stops, t);
    return view;
}

QByteArray WritePathFile(const SavedPath &path, const QString &pathFolder)
{
    if (path.Keyframes.empty())
        throw TexelError(Files::Said(Files::tr("Cannot save a path without keyframes")));
    if (const QString fault = PathWindowFault(path); !fault.isEmpty())
        throw TexelError(Files::Said(Files::tr("Cannot save the path: %1").arg(fault)));
    QJsonArray keyframes;
    for (const PathKeyframe &keyframe : path.Keyframes) {
        QJsonObject entry;
        entry["view"] = QJsonDocument::fromJson(WriteViewFile(keyframe.View, pathFolder)).object();
        entry["seconds"] = keyframe.Seconds;
        keyframes.append(entry);
    }
    QJsonObject object;
    object["format"] = FormatName;
    object["version"] = PathFileVersion;
    object["keyframes"] = keyframes;
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

SavedPath ReadPathFile(const QByteArray &bytes, const QString &pathFolder, QStringList *viewFiles)
{
    const QJsonObject object = ReadFileObject(bytes, FormatName, PathFileVersion, QT_TRANSLATE_NOOP("Files", "path"));
    if (!object.value("keyframes").isArray())
        Refuse(Files::tr("\"keyframes\" is missing or not a list"));
    const QJsonArray keyframes = object.value("keyframes").toArray();
    if (keyframes.isEmpty())
        Refuse(Files::tr("\"keyframes\" is empty"));
    if (keyframes.size() > MaxPathKeyframes)
        Refuse(Files::tr("\"keyframes\" holds more than %1").arg(MaxPathKeyframes));

    SavedPath path;
    double seconds = 0; // in all, so far
    for (qsizetype index = 0; index < keyframes.size(); ++index) {
        const QString which = Files::tr("keyframe %1").arg(index + 1);
        if (!keyframes[index].isObject())
            Refuse(Files::tr("%1 is not an object").arg(which));
        const QJsonObject entry = keyframes[index].toObject();
        PathKeyframe keyframe;
        keyframe.View = KeyframeView(entry.value("view"), pathFolder, which);
        if (viewFiles) {
            const QJsonValue named = entry.value("view");
            viewFiles->append(named.isString() ? FileBesidePath(named.toString(), pathFolder) : QString());
        }
        if (!(keyframe.View.Figures.CenterDist > 0))
            Refuse(Files::tr("%1: \"distance\" is not above 0").arg(which));
        const bool last = index + 1 == keyframes.size();
        const QJsonValue given = entry.value("seconds");
        if (!(last && given.isUndefined())) {
            if (!given.isDouble() || !(given.toDouble() >= 0))
                Refuse(Files::tr("%1: \"seconds\" is missing or not a number from 0").arg(which));
            keyframe.Seconds = given.toDouble();
            if (!last)
                seconds += keyframe.Seconds;
            if (seconds > MaxPathSeconds)
                Refuse(Files::tr("the keyframes take more than %1 seconds").arg(MaxPathSeconds));
        }
        if (index > 0) {
            const SavedView &first = path.Keyframes.front().View;
            SavedView &view = keyframe.View;
            if (view.Texture.isEmpty() && !view.Pattern) {
                view.Texture = first.Texture;
                view.Pattern = first.Pattern;
            } else if (view.Texture != first.Texture || view.Pattern != first.Pattern) {
                Refuse(Files::tr("%1: its \"texture\" is not the first keyframe's (a path shows one texture)").arg(which));
            }
        }
        path.Keyframes.push_back(keyframe);
    }
    if (const QString fault = PathWindowFault(path); !fault.isEmpty())
        Refuse(fault);
    return path;
}

SavedPath ReadPathFileAt(const QString &path, QStringList *viewFiles)
{
    // A path of inline keyframes is some hundred bytes a keyframe; the bound
    // is on the bytes read, whatever size the file claims.
    const std::optional<QByteArray> bytes = ReadBoundedFile(path, 1 << 20);
    if (!bytes)
        Refuse(Files::tr("the file is larger than 1 MiB"));
    return ReadPathFile(*bytes, QFileInfo(path).absolutePath(), viewFiles);
}

void WritePathFileAt(const SavedPath &path, const QString &filePath)
{
    const QByteArray text = WritePathFile(path, QFileInfo(filePath).absolutePath());
    SaveTextAt(filePath, text);
}

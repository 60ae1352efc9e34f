#pragma once

#include "ViewFile.h"
#include "ViewPath.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

// A keyframe of a path: a saved view and the seconds from it to the next.
struct PathKeyframe {
    SavedView View;
    double Seconds = 0; // to the next keyframe; not used on the last

    friend bool operator==(const PathKeyframe &, const PathKeyframe &) = default;
};

// A saved path: what a path file holds. Every keyframe's texture is the
// first one's (a path shows one texture).
struct SavedPath {
    std::vector<PathKeyframe> Keyframes;

    friend bool operator==(const SavedPath &, const SavedPath &) = default;
};

inline constexpr int PathFileVersion = 1;
// Bounds that keep a path a lesson's length: keyframes a path, and seconds in all.
inline constexpr int MaxPathKeyframes = 1000;
inline constexpr double MaxPathSeconds = 3600;

// The path's stops, for ViewOnPath.
std::vector<PathStop> StopsOf(const SavedPath &path);

// The saved view `t` seconds into the path: the figures by ViewOnPath, the
// texture, sampling choices and overlays of the keyframe the segment starts
// from (a setting changes on arriving at the keyframe that has it).
SavedView ViewOfPathAt(const SavedPath &path, double t);

// Why some frame of the path would have a window of no width or no height,
// empty when none would: a keyframe whose x2 - x1 (or y2 - y1) is 0 or beyond
// the range of a number, or two keyframes with time between them whose
// x2 - x1 (or y2 - y1) have opposite signs, so that the window turns over on
// the way and has no width where it turns ("keyframes 1 and 2: the window
// turns over between them (x2 - x1 from 0.2 to -0.2), and where it turns it
// has no width"). A cut (0 seconds) shows no frame between its keyframes.
QString PathWindowFault(const SavedPath &path);

// The file's JSON text, every keyframe's view written inline, its texture
// relative to `pathFolder` as a view file writes it. Throws TexelError as
// WriteViewFile does, for a path without keyframes, and for one that
// PathWindowFault finds fault with (it could not be read back).
QByteArray WritePathFile(const SavedPath &path, const QString &pathFolder);

// Reads a path file's bytes:
//   {"format": "texelvue-path", "version": 1,
//    "keyframes": [{"view": "a.texelvue.json", "seconds": 2}, {"view": {...}}]}
// A keyframe's "view" names a view file, relative to `pathFolder` unless it
// begins with '/', read as ReadViewFileAt reads one (its texture relative to
// its own folder); or holds a view file's fields inline ("format" and
// "version" may be left out), its texture relative to `pathFolder`. Every
// keyframe but the last has "seconds", a number from 0 (a cut); the last may
// have one, which is not used. Throws TexelError with a one-line reason that
// names the keyframe and the field, for anything else: malformed JSON, a
// missing or mistyped field, a newer format, no keyframes or more than
// MaxPathKeyframes, more than MaxPathSeconds in all, a distance not above 0
// (the path moves in ln D), a view file that cannot be read, a texture other
// than the first keyframe's, a window that PathWindowFault finds fault with.
// A keyframe without a texture takes the first's. `viewFiles`, when given,
// receives for each keyframe the name of the view file it was read from,
// empty for a view inline: for a caller that must not write over them.
SavedPath ReadPathFile(const QByteArray &bytes, const QString &pathFolder, QStringList *viewFiles = nullptr);

// The same for a file on disk, opened as ReadViewFileAt opens a view file
// (regular files only, at most 1 MiB).
SavedPath ReadPathFileAt(const QString &path, QStringList *viewFiles = nullptr);
// Writes the file completely or not at all, as SaveFileAt does.
void WritePathFileAt(const SavedPath &path, const QString &filePath);

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// A saved view: what a view file holds. The angles and the distance are the
// view state's (degrees, world units), the window is the screen-plane window at
// distance 1 from the origin; all four bounds are kept exactly as they were.
struct SavedView {
    double AlfaView = 30;   // degrees
    double BetaView = 25;   // degrees
    double CenterDist = 50; // world units
    double X1 = -0.1, X2 = 0.1, Y1 = -0.1, Y2 = 0.1;
    QString Texture;             // absolute path of the texture file; empty for none
    QString Sampling = "nearest"; // the sampling mode's name
    QStringList Overlays;        // object names of the overlays shown, "overlay.<name>"

    friend bool operator==(const SavedView &, const SavedView &) = default;
};

// The format version that this program writes, and the newest it reads.
inline constexpr int ViewFileVersion = 1;

// The file's JSON text. The texture is written relative to `viewFolder`, the
// folder the view file goes into, where such a path exists (on Unix always:
// "../textures/a.bmp"); otherwise as it is. Numbers are written so that
// reading them back gives the same doubles to the last bit.
// Throws TexelError for a figure that JSON cannot hold (infinite or not a number).
QByteArray WriteViewFile(const SavedView &view, const QString &viewFolder);

// Reads a view file's bytes; a relative texture path is taken relative to
// `viewFolder`, the folder the file was read from. Throws TexelError with a
// one-line reason for anything that is not a view file of a version up to
// ViewFileVersion: malformed JSON, a missing or mistyped field, a newer format.
SavedView ReadViewFile(const QByteArray &bytes, const QString &viewFolder);

// The same for a file on disk; a file that cannot be read throws TexelError
// ("Cannot open file %s").
SavedView ReadViewFileAt(const QString &path);
// Writes the file completely or not at all (TexelError "Cannot write file %s").
void WriteViewFileAt(const SavedView &view, const QString &path);

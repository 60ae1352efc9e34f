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
    int Probes = 8;              // the anisotropic filter's probes a pixel: 2, 4, 8 or 16
    int Samples = 4;             // the supersampled filter takes Samples x Samples a pixel, 1 to 16
    QString Compare = "none";    // the mode right of the comparison divider; "none" for no split

    friend bool operator==(const SavedView &, const SavedView &) = default;
};

// The newest format version this program reads. Version 2 added the probes,
// the samples and the comparison mode, each optional with the defaults above;
// a reader of version 1 ignores them and takes those defaults. So a file is
// written as version 1 whenever that reader shows it as it was saved, and as
// version 2 only when the picture depends on one of them (see
// ViewFileVersionFor): an older Texelvue then refuses it, naming the newer
// version, rather than silently showing another picture.
inline constexpr int ViewFileVersion = 2;

// The lowest format version that holds `view` faithfully.
int ViewFileVersionFor(const SavedView &view);

// The file's JSON text. The texture is written relative to `viewFolder`, the
// folder the view file goes into, where such a path exists (on Unix always:
// "../textures/a.bmp"); otherwise as it is. Numbers are written so that
// reading them back gives the same doubles to the last bit.
// Throws TexelError for a figure that JSON cannot hold (infinite or not a number).
QByteArray WriteViewFile(const SavedView &view, const QString &viewFolder);

// Reads a view file's bytes; a relative texture path is taken relative to
// `viewFolder`, the folder the file was read from. Throws TexelError with a
// one-line reason for anything that is not a view file of a version up to
// ViewFileVersion: malformed JSON, a missing or mistyped field, a probe or
// sample count out of range, a comparison mode that is neither "none" nor a
// sampling mode's name, a newer format.
SavedView ReadViewFile(const QByteArray &bytes, const QString &viewFolder);

// The same for a file on disk. Only a regular file is opened, at once and
// never blocking (see OpenRegularFile): anything else, or a file that cannot
// be read, throws TexelError ("Cannot open file %s"). At most 1 MiB is read;
// a file that holds more is refused.
SavedView ReadViewFileAt(const QString &path);
// Writes the file completely or not at all, as SaveFileAt does (TexelError
// "Cannot write file %s: <reason>").
void WriteViewFileAt(const SavedView &view, const QString &path);

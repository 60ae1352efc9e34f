#pragma once

#include "Sampling.h"
#include "SamplingChoices.h"
#include "TestPattern.h"
#include "ViewParameters.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

// A saved view: what a view file holds. The figures are kept exactly as they
// were, all four window bounds among them.
struct SavedView {
    ViewParameters Figures = StartView;
    QString Texture;          // absolute path of the texture file; empty for none
    std::optional<TestPattern> Pattern; // the test pattern that is the texture instead of a file
    SamplingChoices Sampling; // the sampling mode, its counts, the comparison, the lab's pictures
    bool Footprint = false;   // the view footprint in the texture window
    bool Horizon = false;     // the horizon over the view

    friend bool operator==(const SavedView &, const SavedView &) = default;
};

// The newest format version this program reads. Version 2 added the probes,
// the samples and the comparison mode, each optional with the defaults above;
// a reader of version 1 ignores them and takes those defaults. So a file is
// written as version 1 whenever that reader shows it as it was saved, and as
// version 2 only when the picture depends on one of them (see
// ViewFileVersionFor): an older Texelvue then refuses it, naming the newer
// version, rather than silently showing another picture. Version 3 added
// the mode "ewa", the LOD bias ("lodBias") and the anisotropy cap
// ("maxAniso"), the last two written only when they differ from the
// defaults; a file is version 3 only when its picture depends on one of them.
// Version 4 added test patterns as the texture, written "pattern:NAME:SIZE"
// in its place ("pattern:star:256"), which an older reader would take for a
// file name; a file is version 4 only when its texture is a test pattern.
// Version 5 added linear light ("linearLight": true, written only when on); a
// file is version 5 only when its picture depends on it: a mode that averages
// texels on either side, or the error picture, whose ground truth averages.
// It added the tiled plane too ("repeat": true, written only when on), which
// makes a file version 5 whenever it is on: every mode shows it.
// Since version 6 the probes and EWA's cap are one setting, the max
// anisotropy (SamplingOptions::MaxAniso), written under both names where an
// older reader takes it as it is: "probes" from 2 on, "maxAniso" unless it
// is 8, which a file without it means. A view that shows the anisotropic
// mode takes its cap from "probes" (so a file saved with 8 probes shows
// the cap 8), any other from "maxAniso". Version 6 also added the heat
// map's ground truth ("truth": "squares", written only when it is not the
// blended default; a file of an earlier version with the heat map has the
// squares, the only truth then). A file is version 6 when the anisotropic
// mode is shown with the cap 1, or the heat map against the blended truth,
// which no older reader has.
inline constexpr int ViewFileVersion = 6;

// The lowest format version that holds `view` faithfully.
int ViewFileVersionFor(const SavedView &view);

// The file's JSON text. The texture is written relative to `viewFolder`, the
// folder the view file goes into, where such a path exists (on Unix always:
// "../textures/a.bmp"; "./pattern:x.png" for a file whose name would read as a
// test pattern); otherwise as it is. A test pattern is written by its name and
// size and never read from or written to a file. Numbers are written so that
// reading them back gives the same doubles to the last bit.
// Throws TexelError for a figure that JSON cannot hold (infinite or not a number).
QByteArray WriteViewFile(const SavedView &view, const QString &viewFolder);

// The JSON object of a file of this program's `format` ("texelvue-view",
// "texelvue-path") in a version from 1 to `newest`. Throws TexelError, "Not a
// <kind> file Texelvue can read: <reason>" for malformed JSON, another kind
// of text, another format or a version that is not a whole number from 1;
// "The <kind> file is of format version N, made by a newer Texelvue; ..." for
// a version above `newest`.
QJsonObject ReadFileObject(const QByteArray &bytes, const char *format, int newest, const char *kind);

// Reads a view file's bytes; a relative texture path is taken relative to
// `viewFolder`, the folder the file was read from. Throws TexelError with a
// one-line reason for anything that is not a view file of a version up to
// ViewFileVersion: malformed JSON, a missing or mistyped field, a probe or
// sample count, a bias or a cap out of range, a linear light that is not
// true or false, a ground truth other than "blended" or "squares", a newer
// format, a sampling or comparison mode or a test pattern that this program
// does not have. Overlays that it does not have are left out.
SavedView ReadViewFile(const QByteArray &bytes, const QString &viewFolder);

// The same for a file on disk. Only a regular file is opened, at once and
// never blocking (see OpenRegularFile): anything else, or a file that cannot
// be read, throws TexelError ("Cannot open file %s"). At most 1 MiB is read;
// a file that holds more is refused.
SavedView ReadViewFileAt(const QString &path);
// Writes the file completely or not at all, as SaveFileAt does (TexelError
// "Cannot write file %s: <reason>").
void WriteViewFileAt(const SavedView &view, const QString &path);

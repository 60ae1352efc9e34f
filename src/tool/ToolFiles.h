#pragma once

// What texelvue-render reads and writes besides the picture itself: the
// checks that refuse an output that would destroy an input or another
// output, the picture files written completely or not at all, and the
// comparison with a reference picture.

#include "Bitmap.h"
#include "PathFile.h"
#include "RenderToolOptions.h"

#include <QImage>
#include <QStringList>

#include <string>

// The bitmap's own bytes seen as a picture, no copy.
QImage PictureOf(const Bitmap &bitmap);

// Refuses, before anything is read or written, an output that is no regular
// file or is the same file as an input or another output (`textureOfView`:
// the texture is the one the view file names).
void CheckOutputs(const RenderToolOptions &options, bool textureOfView);

// The same for a path's --frames and --video against what the path reads.
void CheckPathOutputs(const RenderToolOptions &options, const SavedPath &path, const QStringList &viewFiles);

// Writes the bitmap as a picture file ("bmp" or a format Qt writes),
// completely or not at all.
void Save(const Bitmap &bitmap, const std::string &path, const std::string &format);

// Equal within the tolerance: no channel differs by more than it.
bool SamePixel(const Bitmap &a, const Bitmap &b, int column, int row, int tolerance);

// The render in light grey with the pixels that differ from the reference in
// red; every pixel when the sizes differ.
Bitmap DiffPicture(const Bitmap &render, const Bitmap &reference, bool sameSize, int tolerance);

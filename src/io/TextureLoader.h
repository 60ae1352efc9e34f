#pragma once

#include "Bitmap.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>

// The largest texture, in texels: 16 Mi (4096 x 4096; a 12-megapixel photo fits).
inline constexpr qint64 MaxTextureTexels = 16LL * 1024 * 1024;
// A progressive JPEG has about ten scans; each one is a pass over the whole
// picture, so a file that repeats its last scan a thousand times takes minutes.
inline constexpr int MaxJpegScans = 100;
// The longest a decoder may read from a texture file of MaxTextureTexels; a
// larger bound gives proportionally more.
inline constexpr qint64 TextureReadLimitMs = 5000;

// Loads a picture file as a texture: a raster format Qt reads (BMP, GIF, ICO,
// CUR, JPEG, PNG, PBM, PGM, PPM, XBM, XPM), chosen by the file name's extension
// and converted to 24-bit blue, green, red rows; transparency is laid over white.
// Failures throw TexelError with the program's messages:
//   "Unknown picture file extension (.%s)"  extension not among those ("(.)" without one)
//   "Cannot open file %s"                   not a regular file, or cannot be read (full path);
//                                           a named pipe or a device is never opened for reading
//   "Bitmap image is not valid"             a .bmp without "BM", planes != 1, or whose size
//                                           cannot be read or whose pixels do not decode
//   "PNG image is not valid"                the same for a picture of another kind, named by
//                                           its kind (JPEG, GIF, ...)
//   "Stream read error"                     a .bmp that ends inside its headers or colour table,
//                                           or before the last of its uncompressed rows
//   "Picture too large (W × H texels; at most N)"  its headers declare more than `maxTexels`
//                                           texels: refused before anything picture-sized is
//                                           allocated
//   "Picture has too many scans (N; at most 100)"  a JPEG with more than MaxJpegScans scans
//   "Picture takes too long to decode (more than 5 s)"
//   "Out of memory"                         any allocation failed
// An empty (0-byte) .bmp loads as an empty picture; any other file that decodes
// to no texels is refused. Texels that a run-length coded bitmap leaves out
// take its first colour. At most two picture-sized buffers exist at once: the
// decoded picture (or the decoder's own working copy) and the texture.
// These are the control panel's load and its messages exactly: the extension
// is looked at first, so /dev/zero is "Unknown picture file extension (.)".
Bitmap LoadPanelTexture(const QString &path, qint64 maxTexels = MaxTextureTexels);

// The same for a texture named in a view or path file or on a command line,
// whose refusals say what is wrong with the name before its extension is
// looked at:
//   "Cannot open file %s: not a regular file"   a device, a named pipe, a socket
//   "Cannot open file %s: Is a directory"       a folder
//   "The file name '%s' has no picture extension (such as .png or .bmp)"
//                                               none, or one that is not letters and digits
//                                               ('Pattern:star:64', a test pattern misspelt)
// and otherwise as LoadPanelTexture.
Bitmap LoadTexture(const QString &path, qint64 maxTexels = MaxTextureTexels);

// The same for bytes already read, as if from a file called `fileName`; the
// decoder's reading stops after `readLimitMs`.
Bitmap DecodeTexture(const QByteArray &bytes, const QString &fileName, qint64 maxTexels = MaxTextureTexels,
                     qint64 readLimitMs = TextureReadLimitMs);

// The size in texels that a picture file's headers declare, with nothing
// decoded; throws as LoadTexture does for a file it would refuse before
// decoding (the size bound aside). An empty .bmp gives 0 x 0.
QSize DeclaredPictureSize(const QString &path);

// The extensions that LoadTexture reads, in lower case: "png" and "bmp"
// first, then the others in name order.
QStringList TextureExtensions();

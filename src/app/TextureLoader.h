#pragma once

#include "Bitmap.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Loads a picture file as a texture: any format Qt's image reader decodes,
// chosen by the file name's extension and converted to 24-bit blue, green, red
// rows. Failures throw TexelError with the program's messages:
//   "Unknown picture file extension (.%s)"  extension not decodable ("(.)" without one)
//   "Cannot open file %s"                   the file cannot be read (full path)
//   "Bitmap image is not valid"             a .bmp without "BM", planes != 1, or undecodable pixels
//   "PNG image is not valid"                a picture of another kind that cannot be decoded,
//                                           named by its kind (JPEG, GIF, ...)
//   "Stream read error"                     a .bmp that ends inside its headers or colour table,
//                                           or before the last of its uncompressed rows,
//                                           or an empty .bmp
// Texels that a run-length coded bitmap leaves out take its first colour.
// A picture larger than MaxTextureTexels texels is refused (as not valid)
// before anything is allocated for it.
Bitmap LoadTexture(const QString &path);

// The same for bytes already read, as if from a file called `fileName`.
Bitmap DecodeTexture(const QByteArray &bytes, const QString &fileName);

// The extensions that LoadTexture reads, in lower case: "png" and "bmp"
// first, then the others that Qt's image readers decode, in name order.
QStringList TextureExtensions();

inline constexpr qint64 MaxTextureTexels = 64LL * 1024 * 1024;

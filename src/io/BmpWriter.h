#pragma once

#include "Bitmap.h"

class QIODevice;

// Writes `bitmap` as a Windows bitmap file of 24 bits a pixel: the 14-byte
// file header, the 40-byte BITMAPINFOHEADER, then the rows bottom row first,
// each padded with zeros to a multiple of 4 bytes, taken straight from the
// bitmap's own rows (no copy of the picture). A 7 x 5 picture gives a file of
// 54 + 5 * 24 = 174 bytes. False when the device refuses a write or the file
// would not fit the format's 32-bit sizes.
bool WriteBmp(const Bitmap &bitmap, QIODevice &device);

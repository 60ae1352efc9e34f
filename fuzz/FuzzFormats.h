#pragma once

// The extensions the texture fuzzer gives its inputs, chosen by an input's
// first byte (modulo their number); the seed corpus writes that byte.
inline constexpr const char *FuzzFormats[] = {"bmp", "png", "gif", "jpg", "ico", "cur",
                                              "pbm", "pgm", "ppm", "xbm", "xpm"};
inline constexpr int FuzzFormatCount = sizeof FuzzFormats / sizeof FuzzFormats[0];

#pragma once

#include "Bitmap.h"

#include <cstdint>

// The benchmarks' texture: every texel different from its neighbours, so that
// a wrong lookup cannot hide, and nothing a compressor or cache could exploit.
inline Bitmap BenchTexture(int width = 256, int height = 256)
{
    Bitmap texture(width, height);
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            std::uint8_t *texel = texture.ScanLine(r) + 3 * c;
            texel[0] = static_cast<std::uint8_t>(c * 7);
            texel[1] = static_cast<std::uint8_t>(r * 5);
            texel[2] = static_cast<std::uint8_t>((c ^ r) & 0xff);
        }
    return texture;
}

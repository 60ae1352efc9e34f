#pragma once

#include "Bitmap.h"

#include <cstddef>
#include <vector>

// The texture and its reductions, each level half the size of the one before
// (rounded up) down to 1 x 1. Level l + 1's texel (i, j) is the box average of
// level l's texels (2i, 2j), (2i + 1, 2j), (2i, 2j + 1), (2i + 1, 2j + 1), each
// channel (a + b + c + d + 2) / 4 in whole numbers: round half up. Where a
// level has an odd width or height its last column or row has no partner and
// is averaged with itself. A 5 x 3 texture has the levels 5 x 3, 3 x 2, 2 x 1
// and 1 x 1.
//
// In linear light (LinearLight.h) the texels are sRGB-encoded, as sRGB
// mipmaps are stored: each channel of the four is decoded, the four lights
// added in the order above and divided by 4, and the mean encoded and rounded
// half up to a byte (HalveBoxLinear).
class MipPyramid {
public:
    MipPyramid() = default;
    explicit MipPyramid(const Bitmap &texture, bool linearLight = false) { Build(texture, linearLight); }

    // Builds the levels from `texture` in the light asked for, unless they are
    // already built from the same bytes in the same light. An empty texture
    // gives no levels.
    void Build(const Bitmap &texture, bool linearLight = false);

    // True when the levels are averages in linear light; the filters then
    // read them in linear light too.
    bool LinearLight() const { return Linear; }

    int Levels() const { return static_cast<int>(Level.size()); }
    int TopLevel() const { return Levels() - 1; }
    const Bitmap &At(int level) const { return Level[static_cast<std::size_t>(level)]; }

    // The memory the levels take, bytes: about 4 / 3 of the texture's.
    std::size_t Bytes() const;

private:
    std::vector<Bitmap> Level; // Level[0] is a copy of the texture
    bool Linear = false;
};

// One reduction step as above: the box average of 2 x 2 texels.
Bitmap HalveBox(const Bitmap &level);
// The same in linear light.
Bitmap HalveBoxLinear(const Bitmap &level);

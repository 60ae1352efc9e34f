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
class MipPyramid {
public:
    MipPyramid() = default;
    explicit MipPyramid(const Bitmap &texture) { Build(texture); }

    // Builds the levels from `texture` unless they are already built from the
    // same bytes. An empty texture gives no levels.
    void Build(const Bitmap &texture);

    int Levels() const { return static_cast<int>(Level.size()); }
    int TopLevel() const { return Levels() - 1; }
    const Bitmap &At(int level) const { return Level[static_cast<std::size_t>(level)]; }

    // The memory the levels take, bytes: about 4 / 3 of the texture's.
    std::size_t Bytes() const;

private:
    std::vector<Bitmap> Level; // Level[0] is a copy of the texture
};

// One reduction step as above: the box average of 2 x 2 texels.
Bitmap HalveBox(const Bitmap &level);

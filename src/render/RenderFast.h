#pragma once

#include "VectorUnit.h"

// The fast pass steps the texel indices of most rows as affine functions of
// the column, one division a row; the other rows take a reciprocal a pixel.
// Tests can turn the stepping off, to check the other sweep on every row.
void UseAffineRows(bool allowed);

// How many pixels the fast pass has evaluated exactly as the reference does,
// in all passes of the process so far, because its shortcuts could not
// settle them (hit points within a rounding error of a texel's edge, rows
// near the horizon).
long long ExactPixelCount();

#pragma once

// The vector units the fast render pass can run on. It picks the widest the
// processor has; tests and the benchmark can ask for the baseline one, which
// every x86-64 processor has, to check and time both.
enum class VectorUnit { Baseline, Avx2 };

VectorUnit BestVectorUnit();
// Chooses the unit for later passes; false (and no change) when the
// processor lacks it.
bool UseVectorUnit(VectorUnit unit);

// The fast pass steps the texel indices of most rows as affine functions of
// the column, one division a row; the other rows take a reciprocal a pixel.
// Tests can turn the stepping off, to check the other sweep on every row.
void UseAffineRows(bool allowed);

// How many pixels the fast pass has evaluated exactly as the reference does,
// in all passes of the process so far, because its shortcuts could not
// settle them (hit points within a rounding error of a texel's edge, rows
// near the horizon).
long long ExactPixelCount();

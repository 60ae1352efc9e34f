#pragma once

#include "Bitmap.h"
#include "MipPyramid.h"
#include "SamplingOptions.h"
#include "ViewState.h"

#include <vector>

// Where the chosen mode reads for one pixel, for the inspector: above the
// filters and the passes, whose texel arithmetic it shares.

// One place the chosen mode reads for a pixel, for the inspector, in level-0
// texel coordinates: a texel centre of pyramid level Level (its centre
// ((i + 1/2) 2^l, (j + 1/2) 2^l)), or with Level -1 a sample point itself (a
// probe, a supersample's hit, the affine mode's interpolated point).
struct SampleSite {
    double U = 0, V = 0;
    int Level = -1;
    double Weight = 0; // EWA's texels: the texel's share of the pixel's colour (the shares add up to 1)
};

// The sites of pixel (column, row) in the mode of `options`, after a pass
// over the same view. `pyramid` must be built from `texture` for the mipmap
// and anisotropic modes. Empty where the pixel stays white. On the tiled
// plane every site is given on the texture itself, 0 <= U < Wt, 0 <= V < Ht.
std::vector<SampleSite> SamplesOf(const ViewState &view, const Bitmap &texture, const MipPyramid &pyramid,
                                  const SamplingOptions &options, int column, int row);

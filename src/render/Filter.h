#pragma once

#include "Bitmap.h"
#include "Footprint.h"
#include "MipPyramid.h"
#include "SamplingOptions.h"
#include "ViewState.h"

#include <cmath>
#include <cstdint>
#include <vector>

// The texture filters: what one sample point with its footprint reads from
// the texture and its pyramid. Every average is taken of 8-bit values as they
// are (no gamma); the passes round it half up once, at the end.

// An unrounded colour, blue, green, red, 0 to 255 each.
struct Colour {
    double Blue = 0, Green = 0, Red = 0;
};

// round half up: floor(value + 1/2), for values from 0 to 255.
std::uint8_t RoundHalfUp(double value);

// The colour rounded into a pixel's blue, green and red bytes.
inline void StoreRounded(std::uint8_t *pixel, const Colour &colour)
{
    pixel[0] = RoundHalfUp(colour.Blue);
    pixel[1] = RoundHalfUp(colour.Green);
    pixel[2] = RoundHalfUp(colour.Red);
}

// The levels a trilinear lookup at level of detail lambda reads from a
// pyramid whose top level is `top`. Below level 0 the texture is magnified:
// level 0 alone; from the top level on there is nothing coarser than its one
// texel. In between, levels Fine = floor(lambda) and Coarse = Fine + 1, with
// the weight lambda - Fine on the coarser; a weight of 0 reads Fine alone.
struct MipLevels {
    int Fine = 0;
    int Coarse = 0;    // Fine + 1 in between, Fine at either end
    double Weight = 0; // of level Coarse
    // 2^-l of both levels: level l's texel i covers level 0's [i 2^l, (i + 1) 2^l).
    double FineScale = 1, CoarseScale = 1;
};

// 2^-level exactly (levels are fewer than 64), without a library call.
[[gnu::always_inline]] inline double LevelScale(int level)
{
    return 1.0 / static_cast<double>(std::uint64_t{1} << level);
}

[[gnu::always_inline]] inline MipLevels LevelsRead(double lambda, int top)
{
    MipLevels levels;
    if (!(lambda > 0))
        levels.Fine = levels.Coarse = 0;
    else if (lambda >= top)
        levels.Fine = levels.Coarse = top > 0 ? top : 0;
    else {
        levels.Fine = static_cast<int>(std::floor(lambda));
        levels.Coarse = levels.Fine + 1;
        levels.Weight = lambda - levels.Fine;
    }
    levels.FineScale = LevelScale(levels.Fine);
    levels.CoarseScale = LevelScale(levels.Coarse);
    return levels;
}

// LevelsRead(log2(length), top) for a footprint length: a length of at most
// 1 (or NaN) has a level of at most 0 (log2 keeps its sign: a result within
// an ulp of the true one stays on the same side of 0), which reads level 0
// alone, without the logarithm.
[[gnu::always_inline]] inline MipLevels LevelsOfLength(double length, int top)
{
    if (!(length > 1))
        return {};
    return LevelsRead(std::log2(length), top);
}

// The level of detail the mode reads at: the anisotropic filter's own, the
// mipmap's for every other mode.
double LevelOfDetail(const TexelFootprint &footprint, const SamplingOptions &options);

// The filters themselves, at texel point (u, v) of level 0.
Colour Bilinear(const Bitmap &level, double u, double v);
Colour Trilinear(const MipPyramid &pyramid, double u, double v, double lambda);
Colour Anisotropic(const MipPyramid &pyramid, const TexelFootprint &footprint, int probes);

// The colour of the mode of `options` at the footprint, which lies in front
// of the eye with its texel point covered (see Covered); `pyramid` is built
// from the texture. The supersampled, affine and forward modes are passes
// over the image, not filters of one footprint: for them, as for nearest,
// the texel under the point.
Colour FilterAt(const MipPyramid &pyramid, const TexelFootprint &footprint, const SamplingOptions &options);

// One place the chosen mode reads for a pixel, for the inspector, in level-0
// texel coordinates: a texel centre of pyramid level Level (its centre
// ((i + 1/2) 2^l, (j + 1/2) 2^l)), or with Level -1 a sample point itself (a
// probe, a supersample's hit, the affine mode's interpolated point).
struct SampleSite {
    double U = 0, V = 0;
    int Level = -1;
};

// The sites of pixel (column, row) in the mode of `options`, after a pass
// over the same view. `pyramid` must be built from `texture` for the mipmap
// and anisotropic modes. Empty where the pixel stays white.
std::vector<SampleSite> SamplesOf(const ViewState &view, const Bitmap &texture, const MipPyramid &pyramid,
                                  const SamplingOptions &options, int column, int row);

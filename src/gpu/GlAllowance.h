#pragma once

#include "Bitmap.h"
#include "MipPyramid.h"
#include "SamplingOptions.h"
#include "ViewState.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// What OpenGL 4.6 and Vulkan permit a renderer to draw for a filter, pixel by
// pixel: each pixel's value is "exact" (the definition's bytes), "allowed"
// (within the bounds below) or "outside". The bounds and their sources are
// in docs/definitions.md, "What the specifications allow"; in short:
// - texel coordinates within SubTexelStep of a texel (Vulkan's
//   subTexelPrecisionBits >= 4), the sample point within SubPixelStep of a
//   pixel (subPixelPrecisionBits >= 4) and the interpolated coordinate within
//   InterpolationPrecision of its size;
// - the level of detail anywhere between log2 of the footprint's bounds that
//   OpenGL allows (max(mu, mv) <= rho <= mu + mv), over the derivatives of
//   the pixel's 2 x 2 quad, plus the bias, widened by LodStep (Vulkan's
//   mipmapPrecisionBits >= 4);
// - pyramid level l's texels within l units of the box filter's (the
//   reduction's rounding, OpenGL requiring no particular filter);
// - the anisotropic filter anywhere within the texels of the pixel's
//   footprint at the levels it may read (the extension leaves the filter
//   open, asking only for a weighted average of samples within it);
// - the 8-bit result one of the two bytes closest to a value within the
//   bounds (the conversion to normalised fixed point): less than one unit
//   from it.
inline constexpr double SubTexelStep = 1.0 / 16;
inline constexpr double SubPixelStep = 1.0 / 16;
inline constexpr double InterpolationPrecision = 1e-5;
inline constexpr double LodStep = 1.0 / 16;
inline constexpr double ConversionStep = 1;

enum class GlVerdict : std::uint8_t {
    Uncounted, // neither the definition covers it nor does the picture draw it
    Exact,
    Allowed,
    Outside,
};

// Why a pixel is outside: the bound it breaks.
enum class GlBreak : std::uint8_t {
    None,
    Coverage, // drawn where only white is allowed, or white where only the texture is
    Texel,    // nearest: none of the texels within the coordinate bound
    Value,    // a channel beyond the filter's bounds and the conversion's half unit
};
std::string GlBreakName(GlBreak broken); // "the coverage", "the texels", "the filter's value"

// One pixel's bounds: per channel (blue, green, red) the lowest and highest
// value on the bytes' scale, or for nearest the texels it may show.
struct GlBounds {
    bool MayBeWhite = false;   // the sample point within the bounds of the square's edge, or off it
    bool MayBeTexture = false; // on the square within the bounds
    std::array<double, 3> Low{}, High{};
    std::vector<std::array<std::uint8_t, 3>> Texels; // nearest: the texels allowed
};

struct GlJudgement {
    std::vector<GlVerdict> Verdicts; // one a pixel, row by row
    std::vector<GlBreak> Breaks;
    long long Exact = 0, Allowed = 0, Outside = 0;
};

// The bounds of pixel (column, row) for `options` (nearest, bilinear,
// mipmap or anisotropic) over `view`, prepared as a pass is; `pyramid` built
// from `texture` in the options' light.
GlBounds GlBoundsAt(const ViewState &view, const Bitmap &texture, const MipPyramid &pyramid,
                    const SamplingOptions &options, int column, int row);

// Every pixel of `picture` against the definition's `definition` and the
// bounds: counted where the definition covers it (CoverageOf) or where the
// two differ.
GlJudgement JudgeWithinGl(const ViewState &view, const Bitmap &texture, const SamplingOptions &options,
                          const Bitmap &definition, const Bitmap &picture);

// The verdict picture: exact pixels the definition's bytes, allowed ones
// light blue (160, 200, 255), outside ones red (255, 0, 0), uncounted ones
// the definition's (white).
Bitmap VerdictPicture(const GlJudgement &judgement, const Bitmap &definition);

// What the inspector says of a pixel: "exact: the definition's bytes", or
// "allowed" or "outside: the filter's value" with each channel and its
// bounds ("; blue 140, bounds 138.20 to 141.70 (and less than one unit)").
std::string GlVerdictText(const GlBounds &bounds, const std::uint8_t *pixel, const std::uint8_t *definition);

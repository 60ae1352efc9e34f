#pragma once

#include "Bitmap.h"
#include "MipPyramid.h"
#include "ViewState.h"

#include <optional>
#include <string_view>
#include <vector>

// The ways a view pixel can take its colour from the texture. The inverse
// mapping's conventions hold for all of them:
// - a pixel's sample point is its top-left corner, (PixelToX(c), PixelToY(r));
//   a point (c + f, r + g) inside pixel (c, r) maps to ((c + f - ShiftX) /
//   ScaleX, (r + g - ShiftY) / ScaleY) on the screen plane;
// - continuous texel coordinates u = (PlaneX - TexX1) * Wt / (TexX2 - TexX1)
//   and v = (PlaneY - TexY1) * Ht / (TexY2 - TexY1): texel (i, j) covers
//   [i, i + 1) x [j, j + 1), its centre is (i + 1/2, j + 1/2);
// - what lies outside the square or behind the eye is white;
// - every average is taken of 8-bit values as they are (no gamma) and rounded
//   half up to a whole number once, at the end.
enum class SamplingMode {
    Nearest,      // the render pass: the texel under the sample point
    Bilinear,     // the four texel centres around the sample point
    Mipmap,       // trilinear: two pyramid levels, bilinear in each
    Anisotropic,  // N trilinear probes along the longer footprint vector
    Supersampled, // k x k nearest samples spread over the pixel
    Affine,       // u, v interpolated in screen space: no perspective division
    Forward,      // every texel's centre projected and written to its pixel
};

inline constexpr SamplingMode AllSamplingModes[] = {
    SamplingMode::Nearest,      SamplingMode::Bilinear, SamplingMode::Mipmap,  SamplingMode::Anisotropic,
    SamplingMode::Supersampled, SamplingMode::Affine,   SamplingMode::Forward,
};

// "nearest", "bilinear", "mipmap", "anisotropic", "supersampled", "affine",
// "forward".
std::string_view SamplingModeName(SamplingMode mode);
std::optional<SamplingMode> SamplingModeNamed(std::string_view name);

// The k of the supersampled picture that stands for the true one.
inline constexpr int GroundTruthSamples = 16;

struct SamplingOptions {
    SamplingMode Mode = SamplingMode::Nearest;
    int Aniso = 8;   // probes of the anisotropic filter: 2, 4, 8 or 16
    int Samples = 4; // the supersampled filter takes Samples x Samples a pixel, 1 to 16
};

// True for the probe counts and sample counts that the options accept.
bool IsValidAniso(int probes);
bool IsValidSamples(int k);

// One point of the screen seen on the texture, with the derivatives of its
// texel coordinates along the image's columns and rows, in texels a pixel,
// from the perspective map's closed form (no finite differences).
struct TexelFootprint {
    bool InFront = false;    // the line meets the plane in front of the eye
    double U = 0, V = 0;     // continuous texel coordinates
    double DuDc = 0, DvDc = 0; // one pixel to the right
    double DuDr = 0, DvDr = 0; // one pixel down
};

// The footprint at pixel position (column, row), whole numbers being pixel
// corners, on a texture of Wt x Ht texels; the view state as a pass left it.
// At the centre of the default view (angles 30 and 25, distance 50, window
// -0.1 to 0.1 on 600 x 600) one pixel down spans D / (ScaleY sin 25) world
// units: 256 / 20 * 50 / (3000 * 0.4226) = 0.505 texels of a 256-texel texture.
TexelFootprint FootprintAt(const ViewState &view, int Wt, int Ht, double column, double row);

// Level of detail of the trilinear filter: log2 of the longer footprint vector.
double MipmapLevel(const TexelFootprint &footprint);
// Level of the anisotropic filter with `probes` probes: log2 of the shorter
// footprint vector, but never below log2 of the longer one / probes.
double AnisotropicLevel(const TexelFootprint &footprint, int probes);

// An unrounded colour, blue, green, red, 0 to 255 each.
struct Colour {
    double Blue = 0, Green = 0, Red = 0;
};

// The filters themselves, at texel point (u, v) of level 0.
Colour Bilinear(const Bitmap &level, double u, double v);
Colour Trilinear(const MipPyramid &pyramid, double u, double v, double lambda);
Colour Anisotropic(const MipPyramid &pyramid, const TexelFootprint &footprint, int probes);

// round half up: floor(value + 1/2), for values from 0 to 255.
std::uint8_t RoundHalfUp(double value);

// One render pass in the chosen mode: like RenderPlane (white fill, window
// mapping, geometry, square) and then the mode's own sampling. Nearest is
// RenderPlane itself. `pyramid` is the pyramid cache: rebuilt here only when
// the texture has changed. Throws what RenderPlane throws.
void RenderSampled(ViewState &view, const Bitmap *texture, const SamplingOptions &options, MipPyramid &pyramid);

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

// Where the plane point (X, Y, 0) shows in the image, in pixel coordinates
// (whole numbers at pixel corners); false when it lies behind the eye or the
// view sees it edge-on.
bool ProjectToPixel(const ViewState &view, double X, double Y, double &column, double &row);

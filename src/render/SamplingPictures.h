#pragma once

#include "Bitmap.h"
#include "GroundTruth.h"
#include "MipPyramid.h"
#include "Sampling.h"
#include "SamplingChoices.h"
#include "ViewState.h"

#include <cstdint>
#include <optional>
#include <vector>

// What the lab shows in the view image besides a plain render in one mode.
struct LabPicture {
    SamplingOptions Sampling; // the mode of the whole picture, or of its left side
    // "Compare with": columns from Divider on are rendered in this mode, in
    // the same light as the left side's.
    std::optional<SamplingOptions> Right;
    int Divider = 300;
    bool MipLevels = false; // tint each drawn pixel by its mipmap level
    bool Error = false;     // the heat map of the error against the ground truth instead
    GroundTruth Truth = GroundTruth::Blended; // the heat map's ground truth
    // A grid of modes instead (ModeGrid.h), when it holds 2 to 4 modes: each
    // pane the view in its mode at the pane's size; the rest is not drawn.
    std::vector<SamplingOptions> Grid;
};

// The picture that `choices` ask for, its comparison's divider (when it has
// one) at column `divider`: the right side takes the left one's options in
// its own mode.
LabPicture PictureOf(const SamplingChoices &choices, int divider);

// The plain picture of one mode, without a split or an overlay.
inline LabPicture OneModePicture(const SamplingOptions &sampling)
{
    LabPicture picture;
    picture.Sampling = sampling;
    return picture;
}

// What a lab picture reports beside its pixels.
struct LabPictureFacts {
    bool HasError = false;
    // Over the pixels that the square covers in either picture (see
    // CoverageOf): the mean of the largest channel difference, 0 to 255, and
    // how many pixels that is; 0 and 0 when the square covers none.
    double MeanError = 0;
    long long CoveredPixels = 0;
    int LargestError = 0;
    // A split picture's mean errors left and right of the divider, over the
    // covered pixels of each side.
    double MeanErrorLeft = 0, MeanErrorRight = 0;
    // A grid's panes' mean errors against the ground truth, in reading order.
    std::vector<double> PaneMeanErrors;
};

// Renders the picture into view.Image: the mode's pass (for a split picture,
// each side's), then the tint or the heat map. `pyramid` is the pyramid cache.
// The tool and the window both render through here, so they agree to the byte.
LabPictureFacts RenderLabPicture(ViewState &view, const Bitmap *texture, const LabPicture &picture,
                                 MipPyramid &pyramid);

// The error of one pixel: the largest of its three channel differences.
int PixelError(const std::uint8_t *a, const std::uint8_t *b);

// The heat map's colour for an error d: black at 0, blue (0, 0, 255) at 16,
// red (255, 0, 0) at 32, yellow (255, 255, 0) at 64 and above, linear between
// (red, green, blue; each channel rounded half up).
struct Rgb {
    int Red = 0, Green = 0, Blue = 0;
    bool operator==(const Rgb &) const = default;
};
Rgb HeatColour(int error);
inline constexpr int HeatScaleTop = 64; // errors from here on share the top colour

// Where no picture covers the square, the heat map shows this light grey,
// which is not on the heat scale.
inline constexpr Rgb HeatOutsideColour{210, 210, 210};

// Which pixels of a pass of `options` over the view's figures the square
// covers: those the pass draws from the texture rather than leaving white. The
// same pass over a black texture of the texture's size finds them, so that
// every mode's own coverage rule decides (a supersampled pixel is covered
// when any of its samples is, whatever the light); bilinear, mipmap, anisotropic and EWA share the
// render pass's rule, and its pass stands in for theirs. On the tiled plane
// nearest's and supersampled's coverage is stated directly instead, with the
// same flags: a pixel is covered when one of its samples meets the plane in
// front of the eye with a finite texel point. One flag a pixel, row by row; `view` is not
// changed. Columns from `divider` on take `right` when it is given.
std::vector<std::uint8_t> CoverageOf(const ViewState &view, int Wt, int Ht, const SamplingOptions &options,
                                     const std::optional<SamplingOptions> &right = std::nullopt, int divider = 0);

// Every pixel of `picture` replaced by the heat colour of its error against
// `truth` (same size) where `covered` (one flag a pixel, row by row) holds,
// by HeatOutsideColour elsewhere; the mean over the covered pixels, their
// count and the largest error. Columns [0, divider) and [divider, W) give
// the left and right means.
LabPictureFacts ErrorHeatMap(Bitmap &picture, const Bitmap &truth, const std::vector<std::uint8_t> &covered,
                             int divider);

// The error picture of a lab picture (its mode, or its two modes split at
// its divider, in the left one's light) against its ground truth
// (picture.Truth: the texture, its texels blended or as squares, averaged
// over the pixel's area by GroundTruthSamples x GroundTruthSamples samples,
// in the light and on the plane of `picture.Sampling`): each pixel the heat colour of its error where
// either picture covers it (CoverageOf), HeatOutsideColour elsewhere, into
// view.Image (sized beforehand; prepared here as a pass is). It is worked out
// band by band over the row-band pool: neither picture nor their coverage is
// ever held whole; beside the heat map each band holds its rows of the
// passes, and each supersampled pass k finer rows a thread. The affine and
// forward passes work on the whole picture, which is then rendered once
// beside the heat map. The window and the tool both come through here.
// Throws what RenderSampled throws.
LabPictureFacts RenderErrorPicture(ViewState &view, const Bitmap *texture, const LabPicture &picture,
                                   MipPyramid &pyramid);

// The colour of mip level l in the "Mip levels" picture: a fixed colour a
// level, the last one for every level beyond the table.
Rgb MipLevelColour(int level);
inline constexpr int MipLevelColours = 13;

// The "Mip levels" tint of a pixel: its level's colour shaded by the pixel's
// own luma, Y = 0.299 R + 0.587 G + 0.114 B, from 55 % of the colour (Y = 0)
// to all of it (Y = 255): each channel colour * (0.55 + 0.45 Y / 255), rounded
// half up, in exact integer arithmetic. So every pixel reads as its level's
// hue, and the texture shows only as light and shade. Example: a pixel R 240,
// G 210, B 40 (Y = 199.59) at level 1, orange (255, 160, 0): the factor is
// 0.90222, the tint R 230, G 144, B 0.
Rgb ShadedLevelColour(Rgb level, int red, int green, int blue);

// The level the "Mip levels" picture shows for a footprint: the finer of the
// levels that the mode's level of detail reads (LevelsRead of LevelOfDetail),
// floor of it clamped to 0 .. topLevel.
int ShownMipLevel(const TexelFootprint &footprint, const SamplingOptions &options, int topLevel);

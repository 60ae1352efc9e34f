#pragma once

#include <optional>
#include <string>
#include <string_view>

// The ways a view pixel can take its colour from the texture. The inverse
// mapping's conventions hold for all of them:
// - a pixel's sample point is (PixelToX(c), PixelToY(r)); a pixel position
//   (c + f, r + g) maps to ((c + f - ShiftX) / ScaleX, (r + g - ShiftY) /
//   ScaleY) on the screen plane, and the pixel's area is the unit square
//   centred on its sample point, f and g from -1/2 to 1/2;
// - a texel coordinate u takes texel floor(u), and only 0 <= u < Wt,
//   0 <= v < Ht lie on the square;
// - continuous texel coordinates u = (PlaneX - TexX1) * Wt / (TexX2 - TexX1)
//   and v = (PlaneY - TexY1) * Ht / (TexY2 - TexY1): texel (i, j) covers
//   [i, i + 1) x [j, j + 1), its centre is (i + 1/2, j + 1/2);
// - what lies outside the square or behind the eye is white;
// - every average is taken of 8-bit values as they are (no gamma) and rounded
//   half up to a whole number once, at the end; with LinearLight of the
//   values' light instead (LinearLight.h), encoded back before that rounding.
enum class SamplingMode {
    Nearest,      // the render pass: the texel under the sample point
    Bilinear,     // the four texel centres around the sample point
    Mipmap,       // trilinear: two pyramid levels, bilinear in each
    Anisotropic,  // as many trilinear probes along the longer footprint vector as it needs, at most MaxAniso
    Supersampled, // k x k nearest samples spread over the pixel's area, at (c + (i + 1/2) / k - 1/2, ...)
    Affine,       // u, v interpolated in screen space: no perspective division
    Forward,      // every texel's centre projected and written to its pixel
    Ewa,          // elliptical weighted average: the texels inside the footprint's ellipse, Gaussian weights
};

inline constexpr SamplingMode AllSamplingModes[] = {
    SamplingMode::Nearest,      SamplingMode::Bilinear, SamplingMode::Mipmap,  SamplingMode::Anisotropic,
    SamplingMode::Supersampled, SamplingMode::Affine,   SamplingMode::Forward, SamplingMode::Ewa,
};

// "nearest", "bilinear", "mipmap", "anisotropic", "supersampled", "affine",
// "forward", "ewa".
std::string_view SamplingModeName(SamplingMode mode);
std::optional<SamplingMode> SamplingModeNamed(std::string_view name);

// The k of the supersampled picture that stands for the true one.
inline constexpr int GroundTruthSamples = 16;

struct SamplingOptions {
    SamplingMode Mode = SamplingMode::Nearest;
    // The max anisotropy, 1, 2, 4, 8 or 16, that anisotropic and EWA share:
    // the anisotropic filter's largest number of probes, EWA's largest ratio
    // of its ellipse's axes.
    int MaxAniso = 16;
    int Samples = 4; // the supersampled filter takes Samples x Samples a pixel, 1 to 16
    // Levels added to the level of detail of mipmap, anisotropic and EWA:
    // -4 to 4 in steps of 1/4.
    double LodBias = 0;
    // Averages in linear light: the texels taken as sRGB, decoded before every
    // average (the pyramid's box averages among them) and encoded after it.
    // The modes that copy one texel (nearest, affine, forward) show the same.
    bool LinearLight = false;
    // The texture tiles the whole plane z = 0 with the square's period in
    // both directions: texel coordinate u reads texel floor(u) mod Wt, v
    // likewise, and every lookup of every mode wraps at the texture's (or
    // the pyramid level's) edges instead of clamping. Off: the square alone.
    bool Repeat = false;

    friend bool operator==(const SamplingOptions &, const SamplingOptions &) = default;
};

// True for the sample counts, biases and anisotropy caps that the options accept.
bool IsValidSamples(int k);
bool IsValidLodBias(double levels);
bool IsValidMaxAniso(int cap);
inline constexpr double MaxLodBias = 4;  // levels either way
inline constexpr double LodBiasStep = 0.25;
// What the rest of the program asks about a mode, one row a mode: the
// readers and writers of files, the command line, the menus, the captions,
// the cost of a pass and the heat map's coverage all read it, so that a mode
// or an option is described once.
struct SamplingModeRow {
    SamplingMode Mode;
    std::string_view Name;  // in view and path files and on the command line: "ewa"
    std::string_view Title; // in the menus and the pictures' captions (UTF-8)
    bool ReadsPyramid;      // builds the mip pyramid and reads its levels
    // Probes along the longer footprint vector, as many as the footprint
    // needs up to MaxAniso; a view file gives its cap as "probes" too.
    bool TakesProbes;
    bool TakesSamples;      // Samples, k x k a pixel
    bool TakesLodBias;      // LodBias moves its level of detail
    // MaxAniso caps its anisotropy: the probes, or (for a mode without them)
    // the footprint ellipse's ratio of axes.
    bool TakesCap;
    // Averages texels, so that linear light changes its picture; the others
    // copy one texel, and show the same in either light.
    bool AveragesLight;
    // Draws the pixels that the render pass draws, its own rule for which
    // pixels the square covers (the filters of the texel point): its
    // coverage is found by the nearest pass, not by a pass of its own.
    bool CoversAsRenderPass;
    int FirstFileVersion; // the view file version that first names it
    // Roughly, the time of a pixel on one thread in nanoseconds: how passes
    // are split into bands and how the progress bar shares itself.
    double (*PixelCost)(const SamplingOptions &options);
    // OpenGL has it as a texture filter of its own (GL_NEAREST, GL_LINEAR,
    // GL_LINEAR_MIPMAP_LINEAR, the latter with GL_TEXTURE_MAX_ANISOTROPY),
    // so that the GPU side can draw it.
    bool OpenGLFilter = false;
};

// The mode's row; every mode has one.
const SamplingModeRow &ModeRow(SamplingMode mode);

// The names of the modes whose row has `property`, as a list for a message:
// "mipmap, anisotropic or ewa".
std::string ModeNamesWhere(bool SamplingModeRow::*property);

// True for the modes whose level of detail the bias moves.
inline bool UsesLodBias(SamplingMode mode) { return ModeRow(mode).TakesLodBias; }
// True for the modes that average texels, which linear light changes.
inline bool UsesLinearLight(SamplingMode mode) { return ModeRow(mode).AveragesLight; }

#pragma once

#include <optional>
#include <string_view>

// What the heat map measures a picture's error against: the texture averaged
// over each pixel's area by GroundTruthSamples x GroundTruthSamples samples
// at the supersampled mode's sample points, in the picture's light and on
// its plane, rounded once; the two differ in what a sample reads.
enum class GroundTruth {
    // "Texels blended": the texture reconstructed bilinearly between texel
    // centres (Bilinear), the surface that bilinear, mipmap and anisotropic
    // filter; the default.
    Blended,
    // "Texels as squares": the texel under each sample, each texel a square
    // of constant colour (the supersampled mode itself).
    Squares,
};

inline constexpr GroundTruth AllGroundTruths[] = {GroundTruth::Blended, GroundTruth::Squares};

// "blended", "squares": in view files and on the command line.
std::string_view GroundTruthName(GroundTruth truth);
std::optional<GroundTruth> GroundTruthNamed(std::string_view name);

// "texels blended", "texels as squares": in captions and printed lines.
std::string_view GroundTruthTitle(GroundTruth truth);

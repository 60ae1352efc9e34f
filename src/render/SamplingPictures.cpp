#include "SamplingPictures.h"

#include "PixelLine.h"
#include "RowBands.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstring>

namespace {
// Channel by channel from a to b at fraction num / den, rounded half up.
Rgb Between(Rgb a, Rgb b, int num, int den)
{
    const auto mix = [&](int from, int to) { return (2 * (from * (den - num) + to * num) + den) / (2 * den); };
    return {mix(a.Red, b.Red), mix(a.Green, b.Green), mix(a.Blue, b.Blue)};
}

// Tints every pixel whose sample point the inverse filters draw (the render
// pass's coverage) with its level's colour shaded by its luma, columns
// [first, end).
void TintMipLevels(ViewState &view, const Bitmap &texture, const SamplingOptions &options,
                   const MipPyramid &pyramid, int firstColumn, int endColumn)
{
    const int Wt = texture.Width();
    const int Ht = texture.Height();
    for (int row = 0; row < view.Image.Height(); ++row) {
        std::uint8_t *line = view.Image.ScanLine(row);
        for (int column = firstColumn; column < endColumn; ++column) {
            const TexelFootprint footprint = FootprintAt(view, Wt, Ht, column, row);
            if (!footprint.InFront || !Covered(footprint.U, footprint.V, Wt, Ht))
                continue;
            std::uint8_t *pixel = line + 3 * column;
            const Rgb tint = ShadedLevelColour(MipLevelColour(ShownMipLevel(footprint, options, pyramid.TopLevel())),
                                               pixel[2], pixel[1], pixel[0]);
            pixel[0] = static_cast<std::uint8_t>(tint.Blue);
            pixel[1] = static_cast<std::uint8_t>(tint.Green);
            pixel[2] = static_cast<std::uint8_t>(tint.Red);
        }
    }
}
} // namespace

int PixelError(const std::uint8_t *a, const std::uint8_t *b)
{
    return std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
}

Rgb HeatColour(int error)
{
    const Rgb black{0, 0, 0}, blue{0, 0, 255}, red{255, 0, 0}, yellow{255, 255, 0};
    if (error <= 0)
        return black;
    if (error < 16)
        return Between(black, blue, error, 16);
    if (error < 32)
        return Between(blue, red, error - 16, 16);
    if (error < HeatScaleTop)
        return Between(red, yellow, error - 32, 32);
    return yellow;
}

std::vector<std::uint8_t> CoverageOf(const ViewState &view, int Wt, int Ht, const SamplingOptions &options,
                                     const std::optional<SamplingOptions> &right, int divider)
{
    const int W = view.Image.Width(), H = view.Image.Height();
    std::vector<std::uint8_t> covered(static_cast<std::size_t>(W) * static_cast<std::size_t>(H), 0);
    if (Wt <= 0 || Ht <= 0)
        return covered;
    const Bitmap black(Wt, Ht); // every byte 0
    MipPyramid pyramid;
    const auto mark = [&](SamplingOptions mode, int first, int end) {
        // The filters of one sample point cover what the render pass covers
        // (the same test on the same texel point): its pass stands in for
        // them, without their pyramid and lookups.
        if (mode.Mode == SamplingMode::Bilinear || mode.Mode == SamplingMode::Mipmap ||
            mode.Mode == SamplingMode::Anisotropic || mode.Mode == SamplingMode::Ewa)
            mode.Mode = SamplingMode::Nearest;
        ViewState pass = view;
        RenderSampled(pass, &black, mode, pyramid);
        for (int row = 0; row < H; ++row) {
            const std::uint8_t *pixel = pass.Image.ScanLine(row) + 3 * first;
            std::uint8_t *flag = covered.data() + static_cast<std::size_t>(row) * W + first;
            for (int column = first; column < end; ++column, pixel += 3, ++flag)
                *flag = pixel[0] != 255 || pixel[1] != 255 || pixel[2] != 255;
        }
    };
    const int split = right ? std::clamp(divider, 0, W) : W;
    mark(options, 0, split);
    if (right)
        mark(*right, split, W);
    return covered;
}

LabPictureFacts ErrorHeatMap(Bitmap &picture, const Bitmap &truth, const std::vector<std::uint8_t> &covered,
                             int divider)
{
    LabPictureFacts facts;
    facts.HasError = true;
    const int W = picture.Width();
    divider = std::clamp(divider, 0, W);
    long long sum[2] = {0, 0}, count[2] = {0, 0};
    for (int row = 0; row < picture.Height(); ++row) {
        std::uint8_t *pixel = picture.ScanLine(row);
        const std::uint8_t *reference = truth.ScanLine(row);
        const std::uint8_t *flag = covered.data() + static_cast<std::size_t>(row) * W;
        for (int column = 0; column < W; ++column, pixel += 3, reference += 3) {
            Rgb colour = HeatOutsideColour;
            if (flag[column]) {
                const int error = PixelError(pixel, reference);
                const int side = column < divider ? 0 : 1;
                sum[side] += error;
                ++count[side];
                facts.LargestError = std::max(facts.LargestError, error);
                colour = HeatColour(error);
            }
            pixel[0] = static_cast<std::uint8_t>(colour.Blue);
            pixel[1] = static_cast<std::uint8_t>(colour.Green);
            pixel[2] = static_cast<std::uint8_t>(colour.Red);
        }
    }
    const auto mean = [](long long total, long long pixels) {
        return pixels > 0 ? static_cast<double>(total) / static_cast<double>(pixels) : 0.0;
    };
    facts.CoveredPixels = count[0] + count[1];
    facts.MeanError = mean(sum[0] + sum[1], facts.CoveredPixels);
    facts.MeanErrorLeft = mean(sum[0], count[0]);
    facts.MeanErrorRight = mean(sum[1], count[1]);
    return facts;
}

LabPictureFacts RenderErrorPicture(ViewState &view, const Bitmap *texture, const LabPicture &picture,
                                   MipPyramid &pyramid)
{
    const int W = view.Image.Width(), H = view.Image.Height();
    const SamplingOptions truthMode{SamplingMode::Supersampled, 8, GroundTruthSamples};
    ViewState truth = view;
    RenderSampled(truth, texture, truthMode, pyramid);
    const int divider = picture.Right ? std::clamp(picture.Divider, 0, W) : W;
    std::vector<std::uint8_t> covered(static_cast<std::size_t>(W) * static_cast<std::size_t>(H), 0);
    if (texture != nullptr && !texture->IsEmpty()) {
        // Covered in either picture.
        covered = CoverageOf(view, texture->Width(), texture->Height(), picture.Sampling, picture.Right, divider);
        const std::vector<std::uint8_t> truthCovered = CoverageOf(view, texture->Width(), texture->Height(), truthMode);
        for (std::size_t i = 0; i < covered.size(); ++i)
            covered[i] = covered[i] | truthCovered[i];
    }
    return ErrorHeatMap(view.Image, truth.Image, covered, divider);
}

Rgb MipLevelColour(int level)
{
    // Neighbouring levels differ in hue, so that the bands stand apart.
    static constexpr Rgb Table[MipLevelColours] = {
        {255, 0, 0},   {255, 160, 0}, {255, 255, 0},   {0, 200, 0},     {0, 220, 220},
        {0, 80, 255},  {160, 0, 255}, {255, 0, 200},   {128, 64, 0},    {128, 128, 128},
        {0, 100, 60},  {60, 0, 120},  {0, 0, 0},
    };
    return Table[std::clamp(level, 0, MipLevelColours - 1)];
}

Rgb ShadedLevelColour(Rgb level, int red, int green, int blue)
{
    // Y in thousandths: 299 R + 587 G + 114 B, 0 to 255,000. The factor is
    // (0.55 * 255,000 + 0.45 * Y1000) / 255,000 = (14,025,000 + 45 Y1000) / 25,500,000.
    const std::int64_t luma = 299LL * red + 587LL * green + 114LL * blue;
    const std::int64_t numerator = 14'025'000 + 45 * luma, denominator = 25'500'000;
    const auto shade = [&](int channel) {
        return static_cast<int>((2 * channel * numerator + denominator) / (2 * denominator)); // round half up
    };
    return {shade(level.Red), shade(level.Green), shade(level.Blue)};
}

int ShownMipLevel(const TexelFootprint &footprint, const SamplingOptions &options, int topLevel)
{
    return LevelsRead(LevelOfDetail(footprint, options), topLevel).Fine;
}

LabPictureFacts RenderLabPicture(ViewState &view, const Bitmap *texture, const LabPicture &picture,
                                 MipPyramid &pyramid)
{
    // A watcher sees the parts in this order: the mode, the right side's, the ground truth.
    const int stages = 1 + (picture.Right ? 1 : 0) + (picture.Error ? 1 : 0);
    BeginRowBandStage(0, stages);
    RenderSampled(view, texture, picture.Sampling, pyramid);
    const int W = view.Image.Width();
    const int divider = picture.Right ? std::clamp(picture.Divider, 0, W) : W;
    if (picture.Right) {
        ViewState right = view;
        BeginRowBandStage(1, stages);
        RenderSampled(right, texture, *picture.Right, pyramid);
        const std::size_t from = 3 * static_cast<std::size_t>(divider);
        const std::size_t bytes = 3 * static_cast<std::size_t>(W - divider);
        for (int row = 0; row < view.Image.Height(); ++row)
            std::memcpy(view.Image.ScanLine(row) + from, right.Image.ScanLine(row) + from, bytes);
    }
    const bool textured = texture != nullptr && !texture->IsEmpty();
    if (picture.Error) {
        BeginRowBandStage(stages - 1, stages);
        return RenderErrorPicture(view, texture, picture, pyramid);
    }
    if (picture.MipLevels && textured) {
        pyramid.Build(*texture);
        TintMipLevels(view, *texture, picture.Sampling, pyramid, 0, divider);
        if (picture.Right)
            TintMipLevels(view, *texture, *picture.Right, pyramid, divider, W);
    }
    return {};
}

#include "SamplingPictures.h"

#include "ModeGrid.h"

#include "PictureRows.h"
#include "PixelLine.h"
#include "RenderFast.h"
#include "RepeatPass.h"
#include "KeptTruth.h"
#include "RowBands.h"
#include "SamplingPasses.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>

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
            if (!footprint.InFront || !Covered(footprint.U, footprint.V, Wt, Ht, options.Repeat))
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
// The heat map's running totals: errors and covered pixels left and right
// of the divider, and the largest error.
struct ErrorTotals {
    long long Sum[2] = {0, 0}, Count[2] = {0, 0};
    int Largest = 0;

    void Add(const ErrorTotals &other)
    {
        for (int side = 0; side < 2; ++side) {
            Sum[side] += other.Sum[side];
            Count[side] += other.Count[side];
        }
        Largest = std::max(Largest, other.Largest);
    }

    LabPictureFacts Facts() const
    {
        const auto mean = [](long long total, long long pixels) {
            return pixels > 0 ? static_cast<double>(total) / static_cast<double>(pixels) : 0.0;
        };
        LabPictureFacts facts;
        facts.HasError = true;
        facts.LargestError = Largest;
        facts.CoveredPixels = Count[0] + Count[1];
        facts.MeanError = mean(Sum[0] + Sum[1], facts.CoveredPixels);
        facts.MeanErrorLeft = mean(Sum[0], Count[0]);
        facts.MeanErrorRight = mean(Sum[1], Count[1]);
        return facts;
    }
};

// One row of the heat map into `out` (which may be `picture` itself):
// columns [0, divider) count on the left, the others on the right.
void HeatRow(std::uint8_t *out, const std::uint8_t *picture, const std::uint8_t *truth, const std::uint8_t *covered,
             int W, int divider, ErrorTotals &totals)
{
    for (int column = 0; column < W; ++column, out += 3, picture += 3, truth += 3) {
        Rgb colour = HeatOutsideColour;
        if (covered[column]) {
            const int error = PixelError(picture, truth);
            const int side = column < divider ? 0 : 1;
            totals.Sum[side] += error;
            ++totals.Count[side];
            totals.Largest = std::max(totals.Largest, error);
            colour = HeatColour(error);
        }
        out[0] = static_cast<std::uint8_t>(colour.Blue);
        out[1] = static_cast<std::uint8_t>(colour.Green);
        out[2] = static_cast<std::uint8_t>(colour.Red);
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

LabPictureFacts ErrorHeatMap(Bitmap &picture, const Bitmap &truth, const std::vector<std::uint8_t> &covered,
                             int divider)
{
    const int W = picture.Width();
    divider = std::clamp(divider, 0, W);
    ErrorTotals totals;
    for (int row = 0; row < picture.Height(); ++row)
        HeatRow(picture.ScanLine(row), picture.ScanLine(row), truth.ScanLine(row),
                covered.data() + static_cast<std::size_t>(row) * W, W, divider, totals);
    return totals.Facts();
}

LabPictureFacts RenderErrorPicture(ViewState &view, const Bitmap *texture, const LabPicture &picture,
                                   MipPyramid &pyramid)
{
    view.PreparePass();
    if (texture == nullptr || texture->IsEmpty()) {
        view.FillImage(HeatOutsideColour.Red, HeatOutsideColour.Green, HeatOutsideColour.Blue);
        return ErrorTotals().Facts();
    }
    const int W = view.Image.Width(), H = view.Image.Height();
    const Bitmap black(texture->Width(), texture->Height());
    MipPyramid blackPyramid;
    const PictureRows mode(view, *texture, picture.Sampling, picture.Right, picture.Divider, pyramid, black,
                           blackPyramid);
    // The truth of the last heat map where only the mode has changed since;
    // otherwise drawn here, and kept where it is small enough.
    const std::shared_ptr<const KeptTruth> kept = FindKeptTruth(view, *texture, picture.Truth, picture.Sampling);
    std::optional<PictureRows> truth;
    std::shared_ptr<KeptTruth> keeping;
    if (!kept) {
        truth.emplace(view, *texture, picture.Truth, picture.Sampling, pyramid, black, blackPyramid);
        keeping = NewKeptTruth(view, *texture, picture.Truth, picture.Sampling);
    }
    const std::size_t rowBytes = 3 * static_cast<std::size_t>(W);

    std::mutex totalsLock;
    ErrorTotals totals;
    // A band's rows a few at a time, however large the band: five bitmaps of
    // about a megabyte each at most.
    const int step = std::max(1, (1 << 20) / (3 * std::max(W, 1)));
    const double truthCost = truth ? truth->RowCost() : 0.1 * W;
    ForEachRowBand(H, mode.RowCost() + truthCost, [&](int bandFirst, int bandEnd) {
        ErrorTotals band;
        std::vector<std::uint8_t> covered, flags(static_cast<std::size_t>(W));
        for (int firstRow = bandFirst; firstRow < bandEnd; firstRow += step) {
            const int endRow = std::min(bandEnd, firstRow + step), rows = endRow - firstRow;
            Bitmap modeBand(W, rows), truthBand(W, rows), scratch(W, rows);
            const std::size_t at = static_cast<std::size_t>(firstRow) * W, flagCount = static_cast<std::size_t>(rows) * W;
            covered.assign(flagCount, 0);
            if (kept) {
                for (int row = 0; row < rows; ++row)
                    std::memcpy(truthBand.ScanLine(row), kept->Rows.ScanLine(firstRow + row), rowBytes);
                std::memcpy(covered.data(), kept->Covered.data() + at, flagCount);
            } else {
                truth->Draw(firstRow, endRow, truthBand, covered.data(), scratch, flags);
                if (keeping) {
                    for (int row = 0; row < rows; ++row)
                        std::memcpy(keeping->Rows.ScanLine(firstRow + row), truthBand.ScanLine(row), rowBytes);
                    std::memcpy(keeping->Covered.data() + at, covered.data(), flagCount);
                }
            }
            mode.Draw(firstRow, endRow, modeBand, covered.data(), scratch, flags);
            for (int row = 0; row < rows; ++row)
                HeatRow(view.Image.ScanLine(firstRow + row), modeBand.ScanLine(row), truthBand.ScanLine(row),
                        covered.data() + static_cast<std::size_t>(row) * W, W, mode.Divider(), band);
        }
        const std::lock_guard lock(totalsLock);
        totals.Add(band);
    });
    // Every band has ended: the truth is whole.
    if (keeping)
        KeepTruth(std::move(keeping));
    return totals.Facts();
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

LabPicture PictureOf(const SamplingChoices &choices, int divider)
{
    LabPicture picture;
    picture.Sampling = choices;
    if (choices.Compare) {
        picture.Right = picture.Sampling;
        picture.Right->Mode = *choices.Compare;
    }
    picture.Divider = divider;
    picture.MipLevels = choices.MipLevels;
    picture.Error = choices.Error;
    picture.Truth = choices.Truth;
    return picture;
}

LabPictureFacts RenderLabPicture(ViewState &view, const Bitmap *texture, const LabPicture &picture,
                                 MipPyramid &pyramid)
{
    if (!picture.Grid.empty())
        return RenderLabGrid(view, texture, picture, pyramid);
    // The heat map is worked out band by band, without either picture whole.
    if (picture.Error) {
        BeginRowBandStage(0, 1);
        return RenderErrorPicture(view, texture, picture, pyramid);
    }
    // A watcher sees the parts in this order: the mode, the right side's.
    const int stages = 1 + (picture.Right ? 1 : 0);
    BeginRowBandStage(0, stages);
    RenderSampled(view, texture, picture.Sampling, pyramid);
    const int W = view.Image.Width();
    const int divider = picture.Right ? std::clamp(picture.Divider, 0, W) : W;
    if (picture.Right) {
        ViewState right = view;
        BeginRowBandStage(1, stages);
        // Both sides in one light, the left side's.
        SamplingOptions rightMode = *picture.Right;
        rightMode.LinearLight = picture.Sampling.LinearLight;
        RenderSampled(right, texture, rightMode, pyramid);
        const std::size_t from = 3 * static_cast<std::size_t>(divider);
        const std::size_t bytes = 3 * static_cast<std::size_t>(W - divider);
        for (int row = 0; row < view.Image.Height(); ++row)
            std::memcpy(view.Image.ScanLine(row) + from, right.Image.ScanLine(row) + from, bytes);
    }
    if (picture.MipLevels && texture != nullptr && !texture->IsEmpty()) {
        pyramid.Build(*texture, picture.Sampling.LinearLight);
        TintMipLevels(view, *texture, picture.Sampling, pyramid, 0, divider);
        if (picture.Right)
            TintMipLevels(view, *texture, *picture.Right, pyramid, divider, W);
    }
    return {};
}

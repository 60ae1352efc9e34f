#include "SamplingPictures.h"

#include "FineSupersample.h"
#include "PixelLine.h"
#include "RenderFast.h"
#include "RepeatPass.h"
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

namespace {
// Coverage on the tiled plane, stated directly: a pixel of the k x k
// supersampled pass (nearest for k = 1) is covered exactly when one of its
// samples meets the plane in front of the eye with a finite texel point,
// for then that sample reads a texel (RepeatSampler). Each sample is
// evaluated by the pass's own formulas until one of the pixel's hits, so a
// row on the ground mostly costs one sample a pixel. A row of samples with
// neither end in front of the eye is skipped whole: along a row Sz =
// (x Az + y Bz) + Cz, each operation rounded, is a monotone function of x,
// and so is E.z Sz, and the samples' x follow the columns' order.
class RepeatCoverage {
public:
    RepeatCoverage(const ViewState &view, int k)
        : K(k)
        , W(view.Image.Width())
        , Line(view)
        , Xs(static_cast<std::size_t>(k) * static_cast<std::size_t>(W))
    {
        for (int c = 0; c < W; ++c)
            for (int i = 0; i < k; ++i)
                Xs[static_cast<std::size_t>(c) * k + i] = Line.ToX((c + (i + 0.5) / k) - 0.5);
    }

    // Sets covered[c] for the covered pixels of picture row `row` (W flags),
    // leaving the others as they are.
    void Row(int row, std::uint8_t *covered, int Wt, int Ht) const
    {
        if (W <= 0)
            return;
        const int fineW = K * W;
        for (int j = 0; j < K; ++j) {
            const double y = Line.ToY((row + (j + 0.5) / K) - 0.5);
            if (!InFront(Line, Line.Direction(Xs[0], y).z) && !InFront(Line, Line.Direction(Xs[fineW - 1], y).z))
                continue;
            for (int c = 0; c < W; ++c) {
                if (covered[c])
                    continue;
                for (int i = 0; i < K; ++i) {
                    double u = 0, v = 0;
                    const Vector S = Line.Direction(Xs[static_cast<std::size_t>(c) * K + i], y);
                    if (TexelPointInFront(Line, S, Wt, Ht, u, v) && std::isfinite(u) && std::isfinite(v)) {
                        covered[c] = 1;
                        break;
                    }
                }
            }
        }
    }

    // Whether `mode` (with its filters standing in by nearest) has its
    // coverage stated here, and with how many samples across.
    static int SamplesOf(const SamplingOptions &mode)
    {
        if (!mode.Repeat)
            return 0;
        if (mode.Mode == SamplingMode::Nearest)
            return 1;
        return mode.Mode == SamplingMode::Supersampled ? mode.Samples : 0;
    }

private:
    int K, W;
    PixelLine Line;
    std::vector<double> Xs;
};
} // namespace

namespace {
// The mode whose pass finds the pixels that `mode` covers: the filters of one
// sample point cover what the render pass covers (the same test on the same
// texel point), so its pass stands in for them, without their pyramid and
// lookups.
SamplingOptions CoveringMode(SamplingOptions mode)
{
    if (ModeRow(mode.Mode).CoversAsRenderPass)
        mode.Mode = SamplingMode::Nearest;
    return mode;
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
        mode = CoveringMode(mode);
        if (const int k = RepeatCoverage::SamplesOf(mode)) {
            ViewState prepared = view;
            prepared.PreparePass();
            const RepeatCoverage coverage(prepared, k);
            for (int row = 0; row < H; ++row) {
                std::vector<std::uint8_t> flags(static_cast<std::size_t>(W), 0);
                coverage.Row(row, flags.data(), Wt, Ht);
                std::copy(flags.begin() + first, flags.begin() + end,
                          covered.begin() + static_cast<std::size_t>(row) * W + first);
            }
            return;
        }
        // Coverage is the geometry's: in linear light a pixel with a few
        // black samples among white ones could round to white.
        mode.LinearLight = false;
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
    const int W = view.Image.Width(), H = view.Image.Height();
    SamplingOptions truthMode{SamplingMode::Supersampled, 8, GroundTruthSamples};
    truthMode.LinearLight = picture.Sampling.LinearLight;
    truthMode.Repeat = picture.Sampling.Repeat;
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

namespace {
// Rows of one mode's picture, band by band: the render pass and the filters
// a row at a time, supersampling through FineSupersampler (on the tiled
// plane too, through their tiled rows); the affine and
// forward passes work on the whole picture, which is then rendered once and
// its rows copied.
class ModeRows {
public:
    ModeRows(const ViewState &view, const Bitmap &texture, const SamplingOptions &options, MipPyramid &pyramid)
        : View(view)
        , Options(options)
        , Pyramid(pyramid)
    {
        const int W = view.Image.Width();
        if (options.Repeat && options.Mode == SamplingMode::Nearest) {
            Nearest = std::make_unique<FastRowPass>(view, texture, W, std::vector<double>{}, 0.0, true);
            return;
        }
        if (options.Repeat && options.Mode == SamplingMode::Supersampled) {
            Supersampled =
                std::make_unique<FineSupersampler>(view, texture, options.Samples, options.LinearLight, true);
            return;
        }
        switch (options.Mode) {
        case SamplingMode::Nearest:
            Nearest = std::make_unique<FastRowPass>(view, texture, W);
            break;
        case SamplingMode::Bilinear:
        case SamplingMode::Mipmap:
        case SamplingMode::Anisotropic:
        case SamplingMode::Ewa:
            pyramid.Build(texture, options.LinearLight);
            break;
        case SamplingMode::Supersampled:
            Supersampled = std::make_unique<FineSupersampler>(view, texture, options.Samples, options.LinearLight);
            break;
        default:
            Whole = std::make_unique<ViewState>();
            Whole->AlfaView = view.AlfaView;
            Whole->BetaView = view.BetaView;
            Whole->CenterDist = view.CenterDist;
            Whole->X1 = view.X1;
            Whole->X2 = view.X2;
            Whole->Y1 = view.Y1;
            Whole->Y2 = view.Y2;
            Whole->Image.ResizeForOverwrite(W, view.Image.Height());
            RenderSampled(*Whole, &texture, options, pyramid);
            break;
        }
    }

    // Rows [firstRow, endRow) into `band`, on the calling thread.
    void Draw(int firstRow, int endRow, Bitmap &band) const
    {
        const std::size_t bytes = 3 * static_cast<std::size_t>(View.Image.Width());
        if (Nearest) {
            for (int row = firstRow; row < endRow; ++row)
                Nearest->Row(View.PixelToY(row), band.ScanLine(row - firstRow));
        } else if (Supersampled) {
            Supersampled->Draw(firstRow, endRow, band, firstRow);
        } else if (Whole) {
            for (int row = firstRow; row < endRow; ++row)
                std::memcpy(band.ScanLine(row - firstRow), Whole->Image.ScanLine(row), bytes);
        } else {
            for (int row = firstRow; row < endRow; ++row)
                std::memset(band.ScanLine(row - firstRow), 255, bytes);
            RenderFilteredRows(View, Options, Pyramid, firstRow, endRow, band, firstRow);
        }
    }

private:
    const ViewState &View;
    SamplingOptions Options;
    MipPyramid &Pyramid;
    std::unique_ptr<FastRowPass> Nearest;
    std::unique_ptr<FineSupersampler> Supersampled;
    std::unique_ptr<ViewState> Whole;
};
} // namespace

LabPictureFacts RenderErrorPictureInBands(ViewState &view, const Bitmap *texture, const SamplingOptions &options,
                                          MipPyramid &pyramid)
{
    view.PreparePass();
    if (texture == nullptr || texture->IsEmpty()) {
        view.FillImage(HeatOutsideColour.Red, HeatOutsideColour.Green, HeatOutsideColour.Blue);
        return ErrorTotals().Facts();
    }
    const int W = view.Image.Width(), H = view.Image.Height();
    SamplingOptions truthMode{SamplingMode::Supersampled, 8, GroundTruthSamples};
    truthMode.LinearLight = options.LinearLight;
    truthMode.Repeat = options.Repeat;
    // Coverage as CoverageOf finds it: each pass over a black texture, the
    // filters' by the render pass's, in the light as stored.
    SamplingOptions coverMode = CoveringMode(options);
    coverMode.LinearLight = false;
    const Bitmap black(texture->Width(), texture->Height());
    MipPyramid blackPyramid;
    const ModeRows picture(view, *texture, options, pyramid);
    SamplingOptions truthCoverMode = truthMode;
    truthCoverMode.LinearLight = false;
    const ModeRows truth(view, *texture, truthMode, pyramid);
    // Each coverage stated directly on the tiled plane, found by a pass over
    // the black texture otherwise.
    const int Wt = texture->Width(), Ht = texture->Height();
    std::optional<RepeatCoverage> pictureStated, truthStated;
    std::optional<ModeRows> pictureCover, truthCover;
    if (const int k = RepeatCoverage::SamplesOf(coverMode))
        pictureStated.emplace(view, k);
    else
        pictureCover.emplace(view, black, coverMode, blackPyramid);
    if (const int k = RepeatCoverage::SamplesOf(truthCoverMode))
        truthStated.emplace(view, k);
    else
        truthCover.emplace(view, black, truthCoverMode, blackPyramid);

    std::mutex totalsLock;
    ErrorTotals totals;
    const double rowCost = RowCost(options, W) + (pictureCover ? RowCost(coverMode, W) : 0)
                           + (truthCover ? 2 : 1) * RowCost(truthMode, W);
    // A band's rows a few at a time, however large the band: four bitmaps of
    // about a megabyte each at most.
    const int step = std::max(1, (1 << 20) / (3 * std::max(W, 1)));
    ForEachRowBand(H, rowCost, [&](int bandFirst, int bandEnd) {
        ErrorTotals band;
        std::vector<std::uint8_t> covered(static_cast<std::size_t>(W));
        for (int firstRow = bandFirst; firstRow < bandEnd; firstRow += step) {
            const int endRow = std::min(bandEnd, firstRow + step), rows = endRow - firstRow;
            Bitmap modeBand(W, rows), truthBand(W, rows), modeCover, truthCovered;
            picture.Draw(firstRow, endRow, modeBand);
            truth.Draw(firstRow, endRow, truthBand);
            if (pictureCover) {
                modeCover.ResizeForOverwrite(W, rows);
                pictureCover->Draw(firstRow, endRow, modeCover);
            }
            if (truthCover) {
                truthCovered.ResizeForOverwrite(W, rows);
                truthCover->Draw(firstRow, endRow, truthCovered);
            }
            // A pixel is covered when a pass over the black texture leaves it
            // other than white.
            const auto markDrawn = [&](const Bitmap &pass, int row) {
                const std::uint8_t *a = pass.ScanLine(row);
                for (int column = 0; column < W; ++column, a += 3)
                    covered[static_cast<std::size_t>(column)] |= (a[0] & a[1] & a[2]) != 255;
            };
            for (int row = 0; row < rows; ++row) {
                std::fill(covered.begin(), covered.end(), 0);
                if (pictureStated)
                    pictureStated->Row(firstRow + row, covered.data(), Wt, Ht);
                else
                    markDrawn(modeCover, row);
                if (truthStated)
                    truthStated->Row(firstRow + row, covered.data(), Wt, Ht);
                else
                    markDrawn(truthCovered, row);
                HeatRow(view.Image.ScanLine(firstRow + row), modeBand.ScanLine(row), truthBand.ScanLine(row),
                        covered.data(), W, W, band);
            }
        }
        const std::lock_guard lock(totalsLock);
        totals.Add(band);
    });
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
        // Both sides in one light, the left side's.
        SamplingOptions rightMode = *picture.Right;
        rightMode.LinearLight = picture.Sampling.LinearLight;
        RenderSampled(right, texture, rightMode, pyramid);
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
        pyramid.Build(*texture, picture.Sampling.LinearLight);
        TintMipLevels(view, *texture, picture.Sampling, pyramid, 0, divider);
        if (picture.Right)
            TintMipLevels(view, *texture, *picture.Right, pyramid, divider, W);
    }
    return {};
}

#include "PictureRows.h"

#include "BlendedTruth.h"
#include "FineSupersample.h"
#include "PixelLine.h"
#include "RenderFast.h"
#include "Sampling.h"
#include "ViewParameters.h"
#include "SamplingPasses.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>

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

namespace {
// Rows of one mode's picture, band by band: the render pass and the filters
// a row at a time, supersampling through FineSupersampler (on the tiled
// plane too, through their tiled rows); the affine and
// forward passes work on the whole picture, which is then rendered once and
// its rows copied. With `blended`, the supersampled mode's samples read the
// bilinear blend instead (BlendedSupersampler): the blended ground truth.
class ModeRows {
public:
    ModeRows(const ViewState &view, const Bitmap &texture, const SamplingOptions &options, MipPyramid &pyramid,
             bool blended = false)
        : View(view)
        , Options(options)
        , Pyramid(pyramid)
    {
        const int W = view.Image.Width();
        if (blended) {
            Blended = std::make_unique<BlendedSupersampler>(view, texture, options.Samples, options.LinearLight,
                                                            options.Repeat);
            return;
        }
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
            SetViewParameters(*Whole, ViewParametersOf(view));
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
        } else if (Blended) {
            Blended->Draw(firstRow, endRow, band, firstRow);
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
    std::unique_ptr<BlendedSupersampler> Blended;
    std::unique_ptr<ViewState> Whole;
};
} // namespace

namespace {
// Which pixels of columns [First, End) a pass of one mode covers, row by row:
// stated directly on the tiled plane for nearest and supersampled, found
// elsewhere by the mode's covering pass over a black texture of the
// texture's size (a pixel is covered when that pass leaves it other than
// white), in the light as stored, since coverage is the geometry's: in
// linear light a pixel with a few black samples among white ones could
// round to white.
class SideCoverage {
public:
    SideCoverage(const ViewState &view, const Bitmap &black, SamplingOptions options, MipPyramid &blackPyramid,
                 int first, int end)
        : First(first)
        , End(end)
        , Wt(black.Width())
        , Ht(black.Height())
    {
        options = CoveringMode(options);
        options.LinearLight = false;
        if (const int k = RepeatCoverage::SamplesOf(options))
            Stated.emplace(view, k);
        else
            Pass.emplace(view, black, options, blackPyramid);
        Cost = Pass ? RowCost(options, view.Image.Width()) : 0;
    }

    // Marks the covered pixels of rows [firstRow, endRow) in `covered` (W
    // flags a row, from firstRow on), leaving the others as they are;
    // `scratch` holds the covering pass's rows.
    void Mark(int firstRow, int endRow, std::uint8_t *covered, Bitmap &scratch, std::vector<std::uint8_t> &flags) const
    {
        const int W = scratch.Width();
        if (Pass)
            Pass->Draw(firstRow, endRow, scratch);
        for (int row = 0; row < endRow - firstRow; ++row, covered += W) {
            if (Stated) {
                std::fill(flags.begin(), flags.end(), 0);
                Stated->Row(firstRow + row, flags.data(), Wt, Ht);
                for (int column = First; column < End; ++column)
                    covered[column] |= flags[static_cast<std::size_t>(column)];
                continue;
            }
            const std::uint8_t *pixel = scratch.ScanLine(row) + 3 * First;
            for (int column = First; column < End; ++column, pixel += 3)
                covered[column] |= (pixel[0] & pixel[1] & pixel[2]) != 255;
        }
    }

    double Cost = 0; // of a row, ns

private:
    int First, End, Wt, Ht;
    std::optional<RepeatCoverage> Stated;
    std::optional<ModeRows> Pass;
};

// The modes of a picture side by side: the left one's columns up to the
// divider, the right one's from it (in the left one's light), and the
// pixels that either side covers. With `blended` the left side is the
// blended ground truth at the samples of its supersampled mode, which
// covers what that mode covers.
class SideBySide {
public:
    SideBySide(const ViewState &view, const Bitmap &texture, const SamplingOptions &left,
               const std::optional<SamplingOptions> &rightMode, int divider, MipPyramid &pyramid, const Bitmap &black,
               MipPyramid &blackPyramid, bool blended = false)
        : W(view.Image.Width())
        , Divider(rightMode ? std::clamp(divider, 0, W) : W)
    {
        Sides.emplace_back(view, texture, left, pyramid, blended);
        Covers.emplace_back(view, black, left, blackPyramid, 0, Divider);
        Cost = (blended ? BlendedTruthRowCost(left.Samples, W) : RowCost(left, W)) + Covers.back().Cost;
        if (rightMode) {
            SamplingOptions right = *rightMode;
            right.LinearLight = left.LinearLight;
            Sides.emplace_back(view, texture, right, pyramid);
            Covers.emplace_back(view, black, *rightMode, blackPyramid, Divider, W);
            Cost += RowCost(right, W) + Covers.back().Cost;
        }
    }

    // Rows [firstRow, endRow) into `band`, their coverage ORed into `covered`.
    void Draw(int firstRow, int endRow, Bitmap &band, std::uint8_t *covered, Bitmap &scratch,
              std::vector<std::uint8_t> &flags) const
    {
        Sides.front().Draw(firstRow, endRow, band);
        if (Sides.size() > 1) {
            Sides.back().Draw(firstRow, endRow, scratch);
            const std::size_t from = 3 * static_cast<std::size_t>(Divider), bytes = 3 * static_cast<std::size_t>(W - Divider);
            for (int row = 0; row < endRow - firstRow; ++row)
                std::memcpy(band.ScanLine(row) + from, scratch.ScanLine(row) + from, bytes);
        }
        for (const SideCoverage &cover : Covers)
            cover.Mark(firstRow, endRow, covered, scratch, flags);
    }

    int W, Divider;
    double Cost = 0; // of a row, ns

private:
    std::vector<ModeRows> Sides;
    std::vector<SideCoverage> Covers;
};
} // namespace

struct PictureRows::Parts {
    std::optional<SideBySide> Rows;
};

PictureRows::PictureRows(const ViewState &view, const Bitmap &texture, const SamplingOptions &left,
                         const std::optional<SamplingOptions> &right, int divider, MipPyramid &pyramid,
                         const Bitmap &black, MipPyramid &blackPyramid)
    : P(std::make_unique<Parts>())
{
    P->Rows.emplace(view, texture, left, right, divider, pyramid, black, blackPyramid);
}

PictureRows::PictureRows(const ViewState &view, const Bitmap &texture, GroundTruth truth,
                         const SamplingOptions &options, MipPyramid &pyramid, const Bitmap &black,
                         MipPyramid &blackPyramid)
    : P(std::make_unique<Parts>())
{
    P->Rows.emplace(view, texture, GroundTruthOf(options), std::nullopt, 0, pyramid, black, blackPyramid,
                    truth == GroundTruth::Blended);
}

PictureRows::~PictureRows() = default;

void PictureRows::Draw(int firstRow, int endRow, Bitmap &band, std::uint8_t *covered, Bitmap &scratch,
                       std::vector<std::uint8_t> &flags) const
{
    P->Rows->Draw(firstRow, endRow, band, covered, scratch, flags);
}

int PictureRows::Divider() const
{
    return P->Rows->Divider;
}

double PictureRows::RowCost() const
{
    return P->Rows->Cost;
}

SamplingOptions GroundTruthOf(const SamplingOptions &options)
{
    SamplingOptions truth{SamplingMode::Supersampled, 16, GroundTruthSamples};
    truth.LinearLight = options.LinearLight;
    truth.Repeat = options.Repeat;
    return truth;
}

std::vector<std::uint8_t> CoverageOf(const ViewState &view, int Wt, int Ht, const SamplingOptions &options,
                                     const std::optional<SamplingOptions> &right, int divider)
{
    const int W = view.Image.Width(), H = view.Image.Height();
    std::vector<std::uint8_t> covered(static_cast<std::size_t>(W) * static_cast<std::size_t>(H), 0);
    if (Wt <= 0 || Ht <= 0 || W <= 0 || H <= 0)
        return covered;
    ViewState prepared = view;
    prepared.PreparePass();
    const Bitmap black(Wt, Ht); // every byte 0
    MipPyramid pyramid;
    const int split = right ? std::clamp(divider, 0, W) : W;
    Bitmap scratch(W, H);
    std::vector<std::uint8_t> flags(static_cast<std::size_t>(W));
    SideCoverage(prepared, black, options, pyramid, 0, split).Mark(0, H, covered.data(), scratch, flags);
    if (right)
        SideCoverage(prepared, black, *right, pyramid, split, W).Mark(0, H, covered.data(), scratch, flags);
    return covered;
}

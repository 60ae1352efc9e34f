#include "FineSupersample.h"

#include "Filter.h"
#include "LinearLight.h"
#include "RowBands.h"
#include "SamplingPasses.h"
#include "VectorUnit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {
// The k columns of each pixel added up across into `across` (3 W sums).
template <int K>
[[gnu::always_inline]] inline void AddAcrossBy(const std::uint16_t *__restrict down, int W,
                                               std::uint16_t *__restrict across)
{
    for (int c = 0; c < W; ++c, down += 3 * K, across += 3) {
        unsigned blue = 0, green = 0, red = 0;
        for (int i = 0; i < K; ++i) {
            blue += down[3 * i];
            green += down[3 * i + 1];
            red += down[3 * i + 2];
        }
        across[0] = static_cast<std::uint16_t>(blue);
        across[1] = static_cast<std::uint16_t>(green);
        across[2] = static_cast<std::uint16_t>(red);
    }
}

[[gnu::always_inline]] inline void AddAcross(const std::uint16_t *__restrict down, int k, int W,
                                             std::uint16_t *__restrict across)
{
    switch (k) {
    case 2:
        return AddAcrossBy<2>(down, W, across);
    case 3:
        return AddAcrossBy<3>(down, W, across);
    case 4:
        return AddAcrossBy<4>(down, W, across);
    default:
        break;
    }
    for (int c = 0; c < W; ++c, across += 3) {
        unsigned blue = 0, green = 0, red = 0;
        for (int i = 0; i < k; ++i, down += 3) {
            blue += down[0];
            green += down[1];
            red += down[2];
        }
        across[0] = static_cast<std::uint16_t>(blue);
        across[1] = static_cast<std::uint16_t>(green);
        across[2] = static_cast<std::uint16_t>(red);
    }
}

// One picture row as the averages of the k x k blocks of `fine` (k rows of
// k W pixels): the k rows added up down, then the k columns of each pixel
// across (a block's sum is at most 256 * 255, which 16 bits hold), then every
// sum averaged, in separate loops that the compiler runs many at a time.
// `sums` has room for 3 (k + 1) W numbers. Compiled for each vector unit.
[[gnu::always_inline]] inline void AverageRowBody(const Bitmap &fine, int k, int W, const WholeAverage &average,
                                                  std::uint16_t *sums, std::uint8_t *line)
{
    const std::size_t count = static_cast<std::size_t>(3) * k * W, pixels = static_cast<std::size_t>(3) * W;
    std::uint16_t *__restrict down = sums;
    std::uint16_t *__restrict across = sums + count;
    const std::uint8_t *first = fine.ScanLine(0);
    for (std::size_t at = 0; at < count; ++at)
        down[at] = first[at];
    for (int j = 1; j < k; ++j) {
        const std::uint8_t *from = fine.ScanLine(j);
        for (std::size_t at = 0; at < count; ++at)
            down[at] = static_cast<std::uint16_t>(down[at] + from[at]);
    }
    AddAcross(down, k, W, across);
    for (std::size_t at = 0; at < pixels; ++at)
        line[at] = average(across[at]);
}

void AverageRowBaseline(const Bitmap &fine, int k, int W, const WholeAverage &average, std::uint16_t *down,
                        std::uint8_t *line)
{
    AverageRowBody(fine, k, W, average, down, line);
}

__attribute__((target("avx2"))) void AverageRowAvx2(const Bitmap &fine, int k, int W, const WholeAverage &average,
                                                     std::uint16_t *down, std::uint8_t *line)
{
    AverageRowBody(fine, k, W, average, down, line);
}

// The same in linear light: each channel's light added up in `sums` (3 W
// numbers), the k rows one after another, each row's k samples of a pixel
// from the left, then the mean encoded and rounded.
void AverageRowLinear(const Bitmap &fine, int k, int W, std::vector<double> &sums, std::uint8_t *line)
{
    const double *light = DecodedBytes();
    sums.assign(static_cast<std::size_t>(3) * W, 0.0);
    for (int j = 0; j < k; ++j) {
        const std::uint8_t *sample = fine.ScanLine(j);
        // Each pixel's three sums held apart from the samples (which a store
        // into the sums could otherwise alias), added to in the same order.
        for (int c = 0; c < W; ++c) {
            double *sum = sums.data() + 3 * static_cast<std::size_t>(c);
            double blue = sum[0], green = sum[1], red = sum[2];
            for (int i = 0; i < k; ++i, sample += 3) {
                blue += light[sample[0]];
                green += light[sample[1]];
                red += light[sample[2]];
            }
            sum[0] = blue;
            sum[1] = green;
            sum[2] = red;
        }
    }
    const double count = k * k;
    for (std::size_t at = 0; at < sums.size(); ++at)
        line[at] = EncodedByte(sums[at] / count);
}
} // namespace

FineSupersampler::FineSupersampler(const ViewState &view, const Bitmap &texture, int k, bool linearLight,
                                   bool repeat)
    : K(k)
    , W(view.Image.Width())
    , Linear(linearLight)
    , Line(view)
{
    const int fineW = k * W;
    // Every sample's x, as the samples are defined.
    std::vector<double> xs(static_cast<std::size_t>(fineW));
    double xMax = 0;
    for (int c = 0; c < W; ++c)
        for (int i = 0; i < k; ++i) {
            const double x = Line.ToX((c + (i + 0.5) / k) - 0.5);
            xs[static_cast<std::size_t>(c) * k + i] = x;
            xMax = std::max(xMax, std::fabs(x));
        }

    // The finer mapping: column k c + i at (k c + i - shift) / scale, which
    // in exact arithmetic with scale = k ScaleX and shift = k ShiftX +
    // (k - 1) / 2 is the exact sample point x° = (c + (i + 1/2) / k - 1/2 -
    // ShiftX) / ScaleX. With u the unit roundoff, the sample's x lies within
    // u (3 W + 1 + |ShiftX|) / |ScaleX| + u |x| of x° (the quotient (i + 1/2)
    // / k, the sum with c, the half and ShiftX each rounded, then the
    // division), and the rounded scale and shift move the mapping from x° by
    // at most u (k |ShiftX| + |shift|) / |scale| + 1.01 u |x°|.
    const double scale = k * view.ScaleX, shift = k * view.ShiftX + 0.5 * (k - 1);
    constexpr double u = 0x1p-53;
    const double xError = 1.1 * u
                          * ((3.0 * W + 1 + std::fabs(view.ShiftX)) / std::fabs(view.ScaleX)
                             + (k * std::fabs(view.ShiftX) + std::fabs(shift)) / std::fabs(scale) + 2.1 * xMax);
    ViewState fine;
    fine.Eye = view.Eye;
    fine.ViewDir = view.ViewDir;
    fine.AxisU = view.AxisU;
    fine.AxisV = view.AxisV;
    fine.TexX1 = view.TexX1;
    fine.TexX2 = view.TexX2;
    fine.TexY1 = view.TexY1;
    fine.TexY2 = view.TexY2;
    fine.ScaleY = view.ScaleY;
    fine.ShiftY = view.ShiftY;
    if (std::isfinite(scale) && std::isfinite(shift) && std::isfinite(xError) && scale != 0) {
        fine.ScaleX = scale;
        fine.ShiftX = shift;
        Finer = std::make_unique<FastRowPass>(fine, texture, fineW, std::move(xs), xError, repeat);
    } else {
        // No finer mapping: every sample on its own.
        fine.ScaleX = view.ScaleX;
        fine.ShiftX = view.ShiftX;
        Finer = std::make_unique<FastRowPass>(fine, texture, fineW, std::move(xs), INFINITY, repeat);
    }
}

void FineSupersampler::Draw(int firstRow, int endRow, Bitmap &out, int outFirstRow) const
{
    if (firstRow >= endRow)
        return;
    const int k = K, fineW = k * W;
    // k finer rows, kept between bands of a thread.
    static thread_local Bitmap band;
    if (band.Width() != fineW || band.Height() != k)
        band.ResizeForOverwrite(fineW, k);
    std::vector<std::uint16_t> down(Linear ? 0 : static_cast<std::size_t>(fineW + W) * 3);
    std::vector<double> sums; // of the light, in linear light
    const WholeAverage average(k * k);
    const auto averageRow = ActiveVectorUnit() == VectorUnit::Avx2 ? AverageRowAvx2 : AverageRowBaseline;
    for (int row = firstRow; row < endRow; ++row) {
        CheckRowBandStop();
        bool drawn = false;
        for (int j = 0; j < k; ++j)
            drawn |= Finer->Row(Line.ToY((row + (j + 0.5) / k) - 0.5), band.ScanLine(j));
        // Rows of sky, or of ground off the texture, are white, and so is
        // their average.
        if (drawn && Linear)
            AverageRowLinear(band, k, W, sums, out.ScanLine(row - outFirstRow));
        else if (drawn)
            averageRow(band, k, W, average, down.data(), out.ScanLine(row - outFirstRow));
        else
            std::memset(out.ScanLine(row - outFirstRow), 0xff, 3 * static_cast<std::size_t>(W));
    }
}

void RenderSupersampledByFinePass(ViewState &view, const Bitmap &texture, int k, bool linearLight, bool repeat)
{
    if (k == 1) {
        // One sample a pixel, at ((c + 1/2) - 1/2 - ShiftX) / ScaleX, which
        // is PixelToX(c) to the bit (c + 1/2 - 1/2 is exact), rows likewise:
        // the render pass's rows, each its own average.
        const FastRowPass pass(view, texture, view.Image.Width(), {}, 0, repeat);
        ForEachRowBand(view.Image.Height(), view.Image.Width() * 1.0, [&](int firstRow, int endRow) {
            for (int row = firstRow; row < endRow; ++row)
                pass.Row(view.PixelToY(row), view.Image.ScanLine(row));
        });
        return;
    }
    const FineSupersampler sampler(view, texture, k, linearLight, repeat);
    ForEachRowBand(view.Image.Height(), 1.5 * k * k * view.Image.Width(),
                   [&](int firstRow, int endRow) { sampler.Draw(firstRow, endRow, view.Image, 0); });
}

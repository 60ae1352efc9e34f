#include "FineSupersample.h"

#include "RowBands.h"
#include "VectorUnit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {
// The finer image's own buffer, kept between passes of a thread so that a
// drag does not allocate it anew each step.
ViewState &FineView()
{
    static thread_local ViewState fine;
    return fine;
}

// The largest finer image worth a buffer of its own, bytes: supersampled
// 4 x 4 of a 1000 x 1000 view. Larger ones evaluate their samples directly.
constexpr double MostFineBytes = 48e6;

// A window low..high of `pixels` pixels whose mapping has exactly the given
// scale and, through `shift(low, high, scale)`, the given shift; tries the
// neighbours of the first guess a few ulps either way. False when none fits.
template <class Shift>
bool WindowFor(int pixels, double scale, double shift, double low, Shift shiftOf, double &low1, double &high1)
{
    const double span = pixels / scale;
    double a = low;
    for (int i = 0; i < 3; ++i)
        a = std::nextafter(a, -INFINITY);
    for (int i = 0; i < 7; ++i, a = std::nextafter(a, INFINITY)) {
        double b = a + span;
        for (int j = 0; j < 3; ++j)
            b = std::nextafter(b, -INFINITY);
        for (int j = 0; j < 7; ++j, b = std::nextafter(b, INFINITY)) {
            const double extent = b - a;
            if (!(extent != 0) || !std::isfinite(extent))
                continue;
            const double got = pixels / extent;
            if (got == scale && shiftOf(a, b, got) == shift) {
                low1 = a;
                high1 = b;
                return true;
            }
        }
    }
    return false;
}

// The k columns of each pixel added up across, averaged and stored.
template <int K> [[gnu::always_inline]] inline void AddAcrossBy(const std::uint16_t *down, int W, const WholeAverage &average, std::uint8_t *line)
{
    for (int c = 0; c < W; ++c, down += 3 * K, line += 3) {
        unsigned blue = 0, green = 0, red = 0;
        for (int i = 0; i < K; ++i) {
            blue += down[3 * i];
            green += down[3 * i + 1];
            red += down[3 * i + 2];
        }
        line[0] = average(blue);
        line[1] = average(green);
        line[2] = average(red);
    }
}

[[gnu::always_inline]] inline void AddAcross(const std::uint16_t *down, int k, int W, const WholeAverage &average,
                                             std::uint8_t *line)
{
    switch (k) {
    case 2:
        return AddAcrossBy<2>(down, W, average, line);
    case 3:
        return AddAcrossBy<3>(down, W, average, line);
    case 4:
        return AddAcrossBy<4>(down, W, average, line);
    default:
        break;
    }
    for (int c = 0; c < W; ++c, line += 3) {
        unsigned blue = 0, green = 0, red = 0;
        for (int i = 0; i < k; ++i, down += 3) {
            blue += down[0];
            green += down[1];
            red += down[2];
        }
        line[0] = average(blue);
        line[1] = average(green);
        line[2] = average(red);
    }
}

// Rows [firstRow, endRow) of the view as the averages of the finer image's
// k x k blocks; compiled for each vector unit.
[[gnu::always_inline]] inline void AverageBlocksBody(const Bitmap &fineImage, Bitmap &image, int k,
                                                     const WholeAverage &average, int firstRow, int endRow)
{
    const int W = image.Width();
    const int fineW = fineImage.Width();
    // Each fine column's k samples down the pixel row, channel by channel.
    std::vector<std::uint16_t> down(static_cast<std::size_t>(fineW) * 3);
    for (int row = firstRow; row < endRow; ++row) {
        // Rows of sky (or of ground off the square) are white throughout,
        // and so is their average: checked without an early exit, which
        // the compiler runs many bytes at a time.
        std::uint8_t all = 0xff;
        for (int j = 0; j < k; ++j) {
            const std::uint8_t *from = fineImage.ScanLine(k * row + j);
            for (std::size_t at = 0; at < down.size(); ++at)
                all &= from[at];
        }
        if (all == 0xff) {
            std::memset(image.ScanLine(row), 0xff, down.size() / static_cast<std::size_t>(k));
            continue;
        }
        std::fill(down.begin(), down.end(), std::uint16_t{0});
        for (int j = 0; j < k; ++j) {
            const std::uint8_t *from = fineImage.ScanLine(k * row + j);
            for (std::size_t at = 0; at < down.size(); ++at)
                down[at] = static_cast<std::uint16_t>(down[at] + from[at]);
        }
        AddAcross(down.data(), k, W, average, image.ScanLine(row));
    }
}

void AverageBlocksBaseline(const Bitmap &fineImage, Bitmap &image, int k, const WholeAverage &average, int firstRow,
                           int endRow)
{
    AverageBlocksBody(fineImage, image, k, average, firstRow, endRow);
}

__attribute__((target("avx2"))) void AverageBlocksAvx2(const Bitmap &fineImage, Bitmap &image, int k,
                                                       const WholeAverage &average, int firstRow, int endRow)
{
    AverageBlocksBody(fineImage, image, k, average, firstRow, endRow);
}
} // namespace

bool RenderSupersampledByFinePass(ViewState &view, const Bitmap &texture, int k)
{
    const int W = view.Image.Width(), H = view.Image.Height();
    if (k < 1 || k > 16 || W <= 0 || H <= 0 || 3.0 * k * W * k * H > MostFineBytes)
        return false;
    const int fineW = k * W, fineH = k * H;
    // The finer mapping: column k c + i at ((k c + i) - (k ShiftX + (k - 1) / 2))
    // / (k ScaleX), which is (c + (i + 1/2) / k - 1/2 - ShiftX) / ScaleX in
    // exact arithmetic; whether the rounded values agree is checked below.
    const double scaleX = k * view.ScaleX, shiftX = k * view.ShiftX + 0.5 * (k - 1);
    const double scaleY = k * view.ScaleY, shiftY = k * view.ShiftY + 0.5 * (k - 1);
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    // ShiftX = -x1 ScaleX, ShiftY = y2 ScaleY, as SetWindow has them.
    if (!WindowFor(fineW, scaleX, shiftX, -shiftX / scaleX,
                   [](double low, double, double s) { return -low * s; }, x1, x2))
        return false;
    if (!WindowFor(fineH, scaleY, shiftY, shiftY / scaleY - fineH / scaleY,
                   [](double, double high, double s) { return high * s; }, y1, y2))
        return false;

    ViewState &fine = FineView();
    if (fine.Image.Width() != fineW || fine.Image.Height() != fineH)
        fine.Image.ResizeForOverwrite(fineW, fineH);
    fine.X1 = x1;
    fine.X2 = x2;
    fine.Y1 = y1;
    fine.Y2 = y2;
    fine.AlfaView = view.AlfaView;
    fine.BetaView = view.BetaView;
    fine.CenterDist = view.CenterDist;
    fine.Eye = view.Eye;
    try {
        fine.SetWindow(x1, x2, y1, y2);
    } catch (...) {
        return false;
    }
    // Every sample's screen point, as the direct evaluation works it out.
    for (int c = 0; c < W; ++c)
        for (int i = 0; i < k; ++i)
            if (fine.PixelToX(k * c + i) != (((c + (i + 0.5) / k) - 0.5) - view.ShiftX) / view.ScaleX)
                return false;
    for (int r = 0; r < H; ++r)
        for (int j = 0; j < k; ++j)
            if (fine.PixelToY(k * r + j) != (((r + (j + 0.5) / k) - 0.5) - view.ShiftY) / view.ScaleY)
                return false;
    try {
        fine.RenderPlane(&texture);
    } catch (...) {
        return false;
    }

    const WholeAverage average(k * k);
    const auto averageBlocks = ActiveVectorUnit() == VectorUnit::Avx2 ? AverageBlocksAvx2 : AverageBlocksBaseline;
    // About a nanosecond a fine pixel to add up.
    ForEachRowBand(H, 1.0 * fineW * k, [&](int firstRow, int endRow) {
        averageBlocks(fine.Image, view.Image, k, average, firstRow, endRow);
    });
    return true;
}

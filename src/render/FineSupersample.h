#pragma once

#include "Bitmap.h"
#include "PixelLine.h"
#include "RenderFast.h"
#include "ViewState.h"

#include <cstdint>
#include <memory>
#include <vector>

// The supersampled k x k picture (SamplingPasses.h), drawn band by band
// through the fast render pass over a k-times finer grid of sample points.
//
// Sample (i, j) of pixel (c, r) lies at screen point
//   x = ((c + (i + 1/2) / k) - 1/2 - ShiftX) / ScaleX, y likewise with r, j,
// each operation rounded as written. The finer grid's rows are drawn at
// these y, and its columns at these x (FastRowPass takes both as given), so
// every sample has its very bits, for every k and window. The fast pass
// steps along a row by the finer mapping, column k c + i at
// (k c + i - (k ShiftX + (k - 1) / 2)) / (k ScaleX), which is the sample's x
// in exact arithmetic; its bound allows for how far the rounded samples lie
// from it. Each k x k block is then averaged, each channel
// (2 s + k^2) / (2 k^2) in whole numbers; in linear light the block's light
// is added up in double, row by row from the top and each row from the left,
// one running sum, and the sum / k^2 encoded and rounded half up.
//
// With `repeat` the texture tiles the plane, each sample as RepeatSampler
// (RepeatPass.h) defines it, and the finer rows are drawn by the fast pass's
// tiled rows (FastRowPass).
//
// Memory: the finer grid is never held whole; a thread drawing a band holds
// k finer rows (3 k^2 W bytes) at a time.
class FineSupersampler {
public:
    // `view` has been prepared for the pass (window mapping, geometry);
    // 1 <= k <= 16.
    FineSupersampler(const ViewState &view, const Bitmap &texture, int k, bool linearLight = false,
                     bool repeat = false);

    // Rows [firstRow, endRow) of the picture into `out` (the view's width),
    // picture row r into out's row r - outFirstRow. Bands may be drawn from
    // several threads at once.
    void Draw(int firstRow, int endRow, Bitmap &out, int outFirstRow) const;

private:
    int K, W;
    bool Linear;
    PixelLine Line;
    std::unique_ptr<FastRowPass> Finer; // the finer grid's rows
};

// Draws view.Image's whole supersampled picture through FineSupersampler, in
// bands over the machine's cores; 1 x 1, whose one sample a pixel is the
// pixel's own point to the bit, by the render pass's rows (in linear light
// too: each byte encodes back to itself).
void RenderSupersampledByFinePass(ViewState &view, const Bitmap &texture, int k, bool linearLight = false,
                                  bool repeat = false);

// (2 sum + count) / (2 count) in whole numbers, by one multiplication: exact
// for count up to 256 and sum up to 255 count.
class WholeAverage {
public:
    explicit WholeAverage(int count)
        : Count(static_cast<std::uint32_t>(count))
        , Multiplier(static_cast<std::uint32_t>((std::uint64_t{1} << 32) / (2 * Count) + 1))
    {
    }
    // The multiplier exceeds 2^32 / d (d = 2 count <= 512) by at most 1 and
    // 2 sum + count < 2^17, so the product over 2^32 exceeds the quotient by
    // less than 2^-15 < 1 / d: never up to the next whole number. Both
    // factors fit 32 bits (the multiplier is at most 2^31 + 1), so the
    // product is one 32 x 32 -> 64-bit multiplication.
    std::uint8_t operator()(std::uint32_t sum) const
    {
        return static_cast<std::uint8_t>((std::uint64_t{2 * sum + Count} * Multiplier) >> 32);
    }

private:
    std::uint32_t Count;
    std::uint32_t Multiplier;
};

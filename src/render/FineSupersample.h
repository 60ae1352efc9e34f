#pragma once

#include "Bitmap.h"
#include "ViewState.h"

#include <cstdint>

// The supersampled picture through the fast render pass: sample (i, j) of
// pixel (c, r), at (c + (i + 1/2) / k - 1/2, r + (j + 1/2) / k - 1/2) (the
// pixel's area is the unit square centred on its sample point), is the corner
// of pixel (k c + i, k r + j) of a k-times finer image of the same view when
// that image's window mapping, ScaleX' = k ScaleX and ShiftX' = k ShiftX +
// (k - 1) / 2 (rows likewise), gives every sample's screen point with the very
// bits that ((c + (i + 1/2) / k) - 1/2 - ShiftX) / ScaleX has. The finer image is rendered by
// RenderPlane (the same bytes as evaluating each sample on its own) and each
// k x k block averaged, each channel (2s + k^2) / (2k^2) in whole numbers.
// Every screen point is compared before the pass; returns false, and draws
// nothing, where one differs, where the finer image would be too large, or
// where its window cannot be set: the caller then evaluates the samples
// itself. `view` has been prepared for the pass (window mapping, geometry,
// white image).
bool RenderSupersampledByFinePass(ViewState &view, const Bitmap &texture, int k);

// (2 sum + count) / (2 count) in whole numbers, by one multiplication: exact
// for count up to 256 and sum up to 255 count.
class WholeAverage {
public:
    explicit WholeAverage(int count)
        : Count(static_cast<unsigned>(count))
        , Multiplier((std::uint64_t{1} << 32) / (2 * Count) + 1)
    {
    }
    // The multiplier exceeds 2^32 / d (d = 2 count <= 512) by at most 1 and
    // 2 sum + count < 2^17, so the product over 2^32 exceeds the quotient by
    // less than 2^-15 < 1 / d: never up to the next whole number.
    std::uint8_t operator()(unsigned sum) const
    {
        return static_cast<std::uint8_t>(((2 * sum + Count) * Multiplier) >> 32);
    }

private:
    unsigned Count;
    std::uint64_t Multiplier;
};

#pragma once

#include <cstdint>

// The one rounding of every average: the filters, the pyramid's levels and
// the supersampled passes add their texels in double and round half up
// once, at the end.

// An unrounded colour, blue, green, red, 0 to 255 each.
struct Colour {
    double Blue = 0, Green = 0, Red = 0;
};

// round half up: floor(value + 1/2), for values from 0 to 255.
inline std::uint8_t RoundHalfUp(double value)
{
    // floor(value + 1/2); truncation is the same for value + 1/2 >= 0, and
    // anything below clamps to 0 either way.
    const double half = value + 0.5;
    if (!(half < 256))
        return 255;
    return half > 0 ? static_cast<std::uint8_t>(static_cast<int>(half)) : 0;
}

// The colour rounded into a pixel's blue, green and red bytes.
inline void StoreRounded(std::uint8_t *pixel, const Colour &colour)
{
    pixel[0] = RoundHalfUp(colour.Blue);
    pixel[1] = RoundHalfUp(colour.Green);
    pixel[2] = RoundHalfUp(colour.Red);
}

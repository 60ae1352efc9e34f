#pragma once

#include <cstdint>

// Linear light: 8-bit texels taken as sRGB-encoded values, decoded to the
// light they stand for before any average and encoded once after it. All of
// it in double, with the standard sRGB transfer functions.

// The light of an encoded value e from 0 to 1: e / 12.92 up to e = 0.04045,
// beyond it ((e + 0.055) / 1.055)^2.4.
double SrgbToLinear(double encoded);

// The encoded value of light l from 0 to 1: 12.92 l up to l = 0.0031308,
// beyond it 1.055 l^(1 / 2.4) - 0.055.
double LinearToSrgb(double light);

// The light of each byte: SrgbToLinear(x / 255.0) for x = 0 to 255.
const double *DecodedBytes();

// The encoded value of light l on the bytes' scale, unrounded:
// LinearToSrgb(l) * 255.
inline double EncodedOnByteScale(double light)
{
    return LinearToSrgb(light) * 255;
}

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

// The byte that light l encodes to, RoundHalfUp(EncodedOnByteScale(l)), by
// those very operations.
std::uint8_t EncodedByteExactly(double light);

// The table that finds the same byte without the transfer function wherever
// it is not needed (why it gives the same byte is in LinearLight.cpp). The
// lights [0, 1] fall into Buckets buckets, l * Buckets; each holds at most
// one threshold (the least light that encodes to the next byte), about
// which lies a zone where the byte is found by the definition.
struct EncodingTable {
    static constexpr int Buckets = 4096;
    // The zone of a bucket's threshold T, T as a float s, is s (1 - ZoneOfSplit)
    // to s (1 + ZoneOfSplit): wider than the float's rounding and the
    // zone of T · 1e-9 either side that the argument asks for.
    static constexpr double ZoneOfSplit = 2e-7;
    struct Entry {
        float Split;        // the bucket's threshold as a float; +inf where it has none
        std::uint32_t Byte; // the byte at the bucket's first light; AllExact: the definition throughout
    };
    static constexpr std::uint32_t AllExact = 0x100;
    Entry Entries[Buckets + 1];
    EncodingTable();
};
extern const EncodingTable TheEncodingTable;

// EncodedByteExactly(l) for every double l: from l's bucket, its first byte,
// or the next one past its threshold's zone; in the zone, in a bucket that
// a zone reaches from outside, or outside [0, 1], the definition. The one
// encoding of a pixel's mean light.
inline std::uint8_t EncodedByte(double light)
{
    if (!(light >= 0 && light <= 1))
        return EncodedByteExactly(light);
    const EncodingTable::Entry entry = TheEncodingTable.Entries[static_cast<int>(light * EncodingTable::Buckets)];
    const double split = entry.Split;
    const double low = split * (1 - EncodingTable::ZoneOfSplit), high = split * (1 + EncodingTable::ZoneOfSplit);
    if (entry.Byte == EncodingTable::AllExact || (light >= low && light <= high))
        return EncodedByteExactly(light);
    return static_cast<std::uint8_t>(entry.Byte + (light > high));
}

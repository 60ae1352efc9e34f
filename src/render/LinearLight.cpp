#include "LinearLight.h"

#include "Rounding.h"

#include <cmath>
#include <cstring>
#include <limits>

double SrgbToLinear(double encoded)
{
    if (encoded <= 0.04045)
        return encoded / 12.92;
    return std::pow((encoded + 0.055) / 1.055, 2.4);
}

double LinearToSrgb(double light)
{
    if (light <= 0.0031308)
        return 12.92 * light;
    return 1.055 * std::pow(light, 1 / 2.4) - 0.055;
}

namespace {
struct DecodedTable {
    double Light[256];
    DecodedTable()
    {
        for (int x = 0; x < 256; ++x)
            Light[x] = SrgbToLinear(x / 255.0);
    }
};
} // namespace

const double *DecodedBytes()
{
    static const DecodedTable table;
    return table.Light;
}

std::uint8_t EncodedByteExactly(double light)
{
    return RoundHalfUp(EncodedOnByteScale(light));
}

namespace {
// The light where the encoded byte becomes b, for b = 1 to 255: the least
// double l in [0, 1] with EncodedByteExactly(l) >= b, found by halving the
// interval of the doubles' bit patterns (which order the positive doubles).
double ThresholdOf(int b)
{
    std::uint64_t low = 0, high; // EncodedByteExactly(low) < b <= EncodedByteExactly(high)
    const double one = 1;
    std::memcpy(&high, &one, sizeof high);
    while (high - low > 1) {
        const std::uint64_t middle = low + (high - low) / 2;
        double l;
        std::memcpy(&l, &middle, sizeof l);
        (EncodedByteExactly(l) >= b ? high : low) = middle;
    }
    double l;
    std::memcpy(&l, &high, sizeof l);
    return l;
}

// Why the table gives the definition's byte. The encoding as computed, each
// step rounded once (pow within an ulp, the product, the difference and
// the product by 255), lies within about ten ulps of the exact sRGB curve
// times 255, on either side of 0.0031308 (where the two pieces meet at
// 10.31 on the bytes' scale, far from a half); the curve rises at least as
// steeply as l^(1/2.4) does, so at a light l the computed byte can differ
// from the exact curve's only within 2.4 · 10 ulps of l of the point where
// the curve crosses a half. So outside a zone of T · 1e-9 either side of
// each threshold T (found below from the computed encoding itself), more
// than ten thousand times that, the computed byte is the number of
// thresholds at or below l. Each bucket [k, k + 1) / Buckets holds at most
// one threshold: no two lie closer than 1 / 3294 (the curve's steepest
// slope on the bytes' scale is 12.92 · 255), wider than a bucket, 1 / 4096.
// A bucket whose threshold's zone, or another's, reaches past its ends is
// marked AllExact.
constexpr double Zone = 1e-9;
} // namespace

EncodingTable::EncodingTable()
{
    double threshold[257];
    for (int b = 1; b < 256; ++b)
        threshold[b] = ThresholdOf(b);
    threshold[256] = std::numeric_limits<double>::infinity();
    int b = 0; // thresholds at or below the bucket's first light
    for (int k = 0; k <= Buckets; ++k) {
        const double start = static_cast<double>(k) / Buckets, end = static_cast<double>(k + 1) / Buckets;
        while (b < 255 && threshold[b + 1] <= start)
            ++b;
        Entry &entry = Entries[k];
        entry.Byte = static_cast<std::uint32_t>(b);
        entry.Split = std::numeric_limits<float>::infinity();
        const double next = threshold[b + 1];
        if (next < end) {
            entry.Split = static_cast<float>(next);
            if (threshold[b + 2] < end)
                entry.Byte = AllExact;
        }
        // The zones that reach into the bucket: its own as the lanes
        // compute it, and the ones of the thresholds on either side.
        const double split = entry.Split;
        const bool ownInside = !(next < end) || (split * (1 - ZoneOfSplit) > start && split * (1 + ZoneOfSplit) < end);
        const bool ownWide = next < end && (split * (1 - ZoneOfSplit) > next * (1 - Zone) ||
                                            split * (1 + ZoneOfSplit) < next * (1 + Zone));
        const bool before = b > 0 && threshold[b] * (1 + Zone) >= start;
        const bool after = next >= end && next * (1 - Zone) < end;
        if (!ownInside || ownWide || before || after)
            entry.Byte = AllExact;
    }
}

const EncodingTable TheEncodingTable;

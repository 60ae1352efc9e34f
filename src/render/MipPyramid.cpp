#include "MipPyramid.h"

#include "Rounding.h"
#include "LinearLight.h"

#include <algorithm>

namespace {
// Calls average(a, b, c, d) for every texel of the level above `level` with
// the four bytes it averages: (2i, 2j), (2i + 1, 2j), (2i, 2j + 1),
// (2i + 1, 2j + 1) of one channel, and stores the byte it returns.
template <class Average>
Bitmap Halve(const Bitmap &level, Average average)
{
    const int W = level.Width();
    const int H = level.Height();
    Bitmap half((W + 1) / 2, (H + 1) / 2);
    for (int j = 0; j < half.Height(); ++j) {
        // An odd last row or column is its own partner.
        const std::uint8_t *top = level.ScanLine(2 * j);
        const std::uint8_t *bottom = level.ScanLine(std::min(2 * j + 1, H - 1));
        std::uint8_t *to = half.ScanLine(j);
        for (int i = 0; i < half.Width(); ++i) {
            const int left = 3 * (2 * i);
            const int right = 3 * std::min(2 * i + 1, W - 1);
            for (int channel = 0; channel < 3; ++channel)
                to[3 * i + channel] = average(top[left + channel], top[right + channel], bottom[left + channel],
                                              bottom[right + channel]);
        }
    }
    return half;
}
} // namespace

Bitmap HalveBox(const Bitmap &level)
{
    return Halve(level, [](int a, int b, int c, int d) {
        return static_cast<std::uint8_t>((a + b + c + d + 2) / 4); // round half up
    });
}

Bitmap HalveBoxLinear(const Bitmap &level)
{
    const double *light = DecodedBytes();
    return Halve(level, [light](std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) {
        return EncodedByte((light[a] + light[b] + light[c] + light[d]) / 4);
    });
}

void MipPyramid::Build(const Bitmap &texture, bool linearLight)
{
    if (!Level.empty() && Linear == linearLight && Level.front() == texture)
        return;
    Level.clear();
    Linear = linearLight;
    if (texture.IsEmpty())
        return;
    Level.push_back(texture);
    while (Level.back().Width() > 1 || Level.back().Height() > 1)
        Level.push_back(linearLight ? HalveBoxLinear(Level.back()) : HalveBox(Level.back()));
}

std::size_t MipPyramid::Bytes() const
{
    std::size_t bytes = 0;
    for (const Bitmap &level : Level)
        bytes += static_cast<std::size_t>(level.BytesPerLine()) * static_cast<std::size_t>(level.Height()) + 1;
    return bytes;
}

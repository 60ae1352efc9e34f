#include "MipPyramid.h"

#include <algorithm>

Bitmap HalveBox(const Bitmap &level)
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
            for (int channel = 0; channel < 3; ++channel) {
                const int sum = top[left + channel] + top[right + channel] + bottom[left + channel] +
                                bottom[right + channel];
                to[3 * i + channel] = static_cast<std::uint8_t>((sum + 2) / 4); // round half up
            }
        }
    }
    return half;
}

void MipPyramid::Build(const Bitmap &texture)
{
    if (!Level.empty() && Level.front() == texture)
        return;
    Level.clear();
    if (texture.IsEmpty())
        return;
    Level.push_back(texture);
    while (Level.back().Width() > 1 || Level.back().Height() > 1)
        Level.push_back(HalveBox(Level.back()));
}

std::size_t MipPyramid::Bytes() const
{
    std::size_t bytes = 0;
    for (const Bitmap &level : Level)
        bytes += static_cast<std::size_t>(level.BytesPerLine()) * static_cast<std::size_t>(level.Height()) + 1;
    return bytes;
}

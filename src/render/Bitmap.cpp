#include "Bitmap.h"

#include <algorithm>
#include <bit>
#include <cstring>

void Bitmap::Resize(int width, int height)
{
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    stride_ = (static_cast<std::ptrdiff_t>(width_) * 3 + 3) / 4 * 4;
    bytes_.assign(static_cast<std::size_t>(stride_) * height_, 0);
}

bool operator==(const Bitmap &a, const Bitmap &b)
{
    if (a.width_ != b.width_ || a.height_ != b.height_)
        return false;
    const std::size_t rowBytes = static_cast<std::size_t>(a.width_) * 3;
    for (int row = 0; row < a.height_; ++row)
        if (std::memcmp(a.ScanLine(row), b.ScanLine(row), rowBytes) != 0)
            return false;
    return true;
}

static_assert(std::endian::native == std::endian::little, "BgrRowToXrgb reads bytes as little-endian words");

void BgrRowToXrgb(const std::uint8_t *bgr, std::uint32_t *xrgb, int width)
{
    // Four pixels from three little-endian words: 12 bytes B G R B | G R B G | R B G R.
    int column = 0;
    for (; column + 4 <= width; column += 4, bgr += 12, xrgb += 4) {
        std::uint32_t a, b, c;
        std::memcpy(&a, bgr, 4);
        std::memcpy(&b, bgr + 4, 4);
        std::memcpy(&c, bgr + 8, 4);
        xrgb[0] = 0xff000000u | a;
        xrgb[1] = 0xff000000u | (a >> 24) | (b << 8);
        xrgb[2] = 0xff000000u | (b >> 16) | (c << 16);
        xrgb[3] = 0xff000000u | (c >> 8);
    }
    for (; column < width; ++column, bgr += 3, ++xrgb)
        *xrgb = 0xff000000u | std::uint32_t(bgr[2]) << 16 | std::uint32_t(bgr[1]) << 8 | bgr[0];
}

#include "Bitmap.h"

#include <algorithm>
#include <cstring>

void Bitmap::Resize(int width, int height)
{
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    stride_ = (static_cast<std::ptrdiff_t>(width_) * 3 + 3) / 4 * 4;
    // One spare byte after the last row lets any pixel be read as 4 bytes.
    bytes_.assign(static_cast<std::size_t>(stride_) * height_ + 1, 0);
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

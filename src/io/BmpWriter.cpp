#include "BmpWriter.h"

#include <QIODevice>

#include <array>
#include <cstdint>
#include <limits>

namespace {
// Little-endian fields, as the format stores them.
template <std::size_t N> void Put(std::array<char, N> &to, std::size_t at, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        to[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xff);
}
} // namespace

bool WriteBmp(const Bitmap &bitmap, QIODevice &device)
{
    const int width = bitmap.Width(), height = bitmap.Height();
    const std::uint64_t pixelBytes = 3 * static_cast<std::uint64_t>(width);
    const std::uint64_t rowBytes = (pixelBytes + 3) / 4 * 4;
    constexpr std::uint32_t HeaderBytes = 14 + 40;
    const std::uint64_t fileBytes = HeaderBytes + rowBytes * static_cast<std::uint64_t>(height);
    if (bitmap.IsEmpty() || fileBytes > std::numeric_limits<std::uint32_t>::max())
        return false;

    std::array<char, HeaderBytes> header{};
    header[0] = 'B';
    header[1] = 'M';
    Put(header, 2, static_cast<std::uint32_t>(fileBytes), 4);
    Put(header, 10, HeaderBytes, 4);   // where the rows begin
    Put(header, 14, 40, 4);            // BITMAPINFOHEADER
    Put(header, 18, static_cast<std::uint32_t>(width), 4);
    Put(header, 22, static_cast<std::uint32_t>(height), 4); // positive: bottom row first
    Put(header, 26, 1, 2);             // planes
    Put(header, 28, 24, 2);            // bits a pixel
    Put(header, 30, 0, 4);             // no compression
    Put(header, 34, static_cast<std::uint32_t>(rowBytes * static_cast<std::uint64_t>(height)), 4);
    Put(header, 38, 2835, 4);          // 72 dots an inch, in dots a metre
    Put(header, 42, 2835, 4);
    if (device.write(header.data(), HeaderBytes) != HeaderBytes)
        return false;

    // The bitmap keeps its rows top first in blue, green, red order: the
    // file's own order of bytes within a row.
    const std::array<char, 3> padding{};
    const qint64 pad = static_cast<qint64>(rowBytes - pixelBytes);
    for (int row = height - 1; row >= 0; --row) {
        const char *bytes = reinterpret_cast<const char *>(bitmap.ScanLine(row));
        if (device.write(bytes, static_cast<qint64>(pixelBytes)) != static_cast<qint64>(pixelBytes))
            return false;
        if (pad > 0 && device.write(padding.data(), pad) != pad)
            return false;
    }
    return true;
}

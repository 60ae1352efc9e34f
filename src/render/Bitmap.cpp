/*
 * Provides the storage, sizing, comparison and 32-bit conversion of pictures held as 3-byte pixels
 * in rows padded to a multiple of 4 bytes. Large pictures get memory aligned for huge pages on
 * Linux, and allocation and release choose their path by the same size threshold. Both ways of
 * sizing keep one spare byte at the end of the buffer.
 */
#include "Bitmap.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace {
constexpr std::size_t HugePage = std::size_t{2} << 20;
// Below this a picture takes ordinary pages: 600 x 600 is about 1 MB.
constexpr std::size_t HugeFrom = 8 * HugePage;
} // namespace

void *AllocatePicture(std::size_t bytes)
{
#ifdef __linux__
    if (bytes >= HugeFrom) {
        // Rounded up because aligned_alloc wants a multiple of the alignment: 17 MiB becomes 18
        // MiB.
        const std::size_t size = (bytes + HugePage - 1) / HugePage * HugePage;
        if (void *storage = std::aligned_alloc(HugePage, size)) {
            madvise(storage, size, MADV_HUGEPAGE); // a hint: ordinary pages if refused
            return storage;
        }
        throw std::bad_alloc();
    }
#endif
    return ::operator new(bytes);
}

void FreePicture(void *storage, std::size_t bytes) noexcept
{
#ifdef __linux__
    // `bytes` must be the count given to AllocatePicture, since it alone tells which allocator the
    // storage came from; mixing free and operator delete is undefined.
    if (bytes >= HugeFrom) {
        std::free(storage);
        return;
    }
#endif
    ::operator delete(storage);
}

void Bitmap::Resize(int width, int height)
{
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    // A width of 5 needs 15 bytes and gets 16; a width of 4 needs 12 and gets no padding.
    stride_ = (static_cast<std::ptrdiff_t>(width_) * 3 + 3) / 4 * 4;
    // One spare byte after the last row lets any pixel be read as 4 bytes.
    bytes_.assign(static_cast<std::size_t>(stride_) * height_ + 1, 0);
}

// Unlike Resize(), sets only the padding and the spare byte explicitly; the caller is to write
// every pixel.
void Bitmap::ResizeForOverwrite(int width, int height)
{
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    stride_ = (static_cast<std::ptrdiff_t>(width_) * 3 + 3) / 4 * 4;
    // Clearing and shrinking first asks for the old storage to be released before the new is
    // taken, so that a large picture need not exist twice and no old bytes are copied.
    bytes_.clear();
    bytes_.shrink_to_fit();
    bytes_.resize(static_cast<std::size_t>(stride_) * height_ + 1);
    const std::ptrdiff_t pixelBytes = static_cast<std::ptrdiff_t>(width_) * 3;
    if (stride_ > pixelBytes)
        for (int row = 0; row < height_; ++row)
            std::memset(ScanLine(row) + pixelBytes, 0, static_cast<std::size_t>(stride_ - pixelBytes));
    bytes_.back() = 0;
}

bool operator==(const Bitmap &a, const Bitmap &b)
{
    if (a.width_ != b.width_ || a.height_ != b.height_)
        return false;
    // Only the pixels are compared; the padding at the end of a row has no say.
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
    // memcpy allows any alignment of the source. A stray top byte, such as the next pixel's blue
    // in `a`, is covered by the 0xff of the unused channel; `a >> 24` then fetches that blue for
    // the second pixel.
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
    // The last 0 to 3 pixels go byte by byte, so nothing beyond the row's pixels is read: a width
    // of 10 takes two rounds above and two pixels here.
    for (; column < width; ++column, bgr += 3, ++xrgb)
        *xrgb = 0xff000000u | std::uint32_t(bgr[2]) << 16 | std::uint32_t(bgr[1]) << 8 | bgr[0];
}

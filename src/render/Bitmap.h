#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

// Storage for the bytes of a picture. Large pictures are asked for in huge
// pages, so that touching them the first time costs a page fault every 2 MB
// rather than every 4 KB.
void *AllocatePicture(std::size_t bytes);
void FreePicture(void *storage, std::size_t bytes) noexcept;

// The allocator of a picture's bytes: growing the storage leaves new bytes as
// the memory comes unless a value is given (see Bitmap::ResizeForOverwrite).
template <class T> struct PictureAllocator {
    using value_type = T;
    PictureAllocator() = default;
    template <class U> PictureAllocator(const PictureAllocator<U> &) noexcept {}
    T *allocate(std::size_t count) { return static_cast<T *>(AllocatePicture(count * sizeof(T))); }
    void deallocate(T *storage, std::size_t count) noexcept { FreePicture(storage, count * sizeof(T)); }
    template <class U> void construct(U *at) noexcept { ::new (static_cast<void *>(at)) U; }
    template <class U, class... Arguments> void construct(U *at, Arguments &&...arguments)
    {
        ::new (static_cast<void *>(at)) U(std::forward<Arguments>(arguments)...);
    }
    template <class U> bool operator==(const PictureAllocator<U> &) const noexcept { return true; }
};

// A 24-bit picture kept as rows of 3 bytes a pixel in blue, green, red order.
// Row 0 is the top row; the pixel of column c starts at byte 3 * c of its row.
// Rows are padded to a multiple of 4 bytes. One spare byte follows the last
// row, so that any pixel can be read as 4 bytes.
class Bitmap {
public:
    Bitmap() = default;
    Bitmap(int width, int height) { Resize(width, height); }

    // Gives the picture a new size; the contents are undefined afterwards
    // (all bytes are 0, in fact). Negative sizes count as 0.
    void Resize(int width, int height);
    // The same for a caller that writes every pixel next: the pixels' bytes
    // are left as the memory comes, only the row padding and the spare byte
    // are zeroed. Saves a pass over a large picture.
    void ResizeForOverwrite(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool IsEmpty() const { return width_ <= 0 || height_ <= 0; }
    std::ptrdiff_t BytesPerLine() const { return stride_; }

    // Address of the first byte of a row; the caller keeps 0 <= row < Height().
    std::uint8_t *ScanLine(int row) { return bytes_.data() + row * stride_; }
    const std::uint8_t *ScanLine(int row) const { return bytes_.data() + row * stride_; }

    std::uint8_t *Bits() { return bytes_.data(); }
    const std::uint8_t *Bits() const { return bytes_.data(); }

    friend bool operator==(const Bitmap &a, const Bitmap &b);

private:
    int width_ = 0;
    int height_ = 0;
    std::ptrdiff_t stride_ = 0;
    std::vector<std::uint8_t, PictureAllocator<std::uint8_t>> bytes_;
};

// One row of `width` pixels of a Bitmap as 32-bit words 0xffRRGGBB, the
// layout of a window's backing store: blue, green, red 10, 20, 30 becomes
// 0xff1e140a. `bgr` holds 3 * width bytes, `xrgb` width words.
void BgrRowToXrgb(const std::uint8_t *bgr, std::uint32_t *xrgb, int width);

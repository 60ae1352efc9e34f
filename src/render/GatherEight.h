#pragma once

// The AVX2 step that the render pass's stepped rows share, on the square and
// on the tiled plane alike: eight pixels' stepped texel indices, held as
// 64-bit lanes (pixels 0, 1, 4, 5 in one register and 2, 3, 6, 7 in
// another, so that the high 32-bit halves of both are the integer parts in
// pixel order and the low halves their fractions), checked to lie clear of
// a texel's edge, then their texels gathered as 4-byte words (the texture
// keeps a spare byte after its last row), packed to 24 bytes and stored
// under a mask, never past the eighth pixel.

#include <cstdint>

#include <immintrin.h>

namespace fastpass {

// The low (or high) 32-bit halves of the eight 64-bit lanes of two registers,
// lane by lane within each 128-bit half: low 0, 1, high 0, 1 | low 2, 3, high 2, 3.
__attribute__((target("avx2"))) inline __m256i LowHalves(__m256i low, __m256i high)
{
    return _mm256_castps_si256(_mm256_shuffle_ps(_mm256_castsi256_ps(low), _mm256_castsi256_ps(high), 0x88));
}

__attribute__((target("avx2"))) inline __m256i HighHalves(__m256i low, __m256i high)
{
    return _mm256_castps_si256(_mm256_shuffle_ps(_mm256_castsi256_ps(low), _mm256_castsi256_ps(high), 0xdd));
}

// Gathers and stores eight pixels at a time from one texture.
struct GatherEight {
    __m256i Guard, Stride, Pack, Join, SixWords;
    const int *Texels;

    // `guard`: the least fraction that stands clear of a texel's edge;
    // `stride`: the texture's bytes a row; `texels`: its first byte.
    __attribute__((target("avx2"))) GatherEight(std::uint32_t guard, int stride, const std::uint8_t *texels)
        : Guard(_mm256_set1_epi32(static_cast<int>(guard)))
        , Stride(_mm256_set1_epi32(stride))
        // Three bytes of each 4-byte texel, four texels to 12 bytes in each
        // half; then the two halves' 12 bytes side by side.
        , Pack(_mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1, 0, 1, 2, 4, 5, 6, 8, 9, 10,
                                12, 13, 14, -1, -1, -1, -1))
        , Join(_mm256_setr_epi32(0, 1, 2, 4, 5, 6, 7, 7))
        , SixWords(_mm256_setr_epi32(-1, -1, -1, -1, -1, -1, 0, 0))
        , Texels(reinterpret_cast<const int *>(texels))
    {
    }

    // Stores the eight pixels' texels at `pixel` when every fraction of
    // both indices is at least the guard (unsigned); false, storing
    // nothing, when one is not, which the caller then steps exactly.
    __attribute__((target("avx2"), always_inline)) inline bool Store(__m256i colLow, __m256i colHigh, __m256i rowLow,
                                                                      __m256i rowHigh, std::uint8_t *pixel) const
    {
        const __m256i fractions = _mm256_min_epu32(LowHalves(colLow, colHigh), LowHalves(rowLow, rowHigh));
        const __m256i settled = _mm256_cmpeq_epi32(_mm256_max_epu32(fractions, Guard), fractions);
        if (_mm256_movemask_epi8(settled) != -1) [[unlikely]]
            return false;
        const __m256i c = HighHalves(colLow, colHigh), r = HighHalves(rowLow, rowHigh);
        const __m256i offsets = _mm256_add_epi32(_mm256_mullo_epi32(r, Stride), _mm256_add_epi32(_mm256_add_epi32(c, c), c));
        const __m256i words = _mm256_i32gather_epi32(Texels, offsets, 1);
        const __m256i bytes = _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(words, Pack), Join);
        _mm256_maskstore_epi32(reinterpret_cast<int *>(pixel), SixWords, bytes);
        return true;
    }
};

} // namespace fastpass

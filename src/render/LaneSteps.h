#pragma once

#include "FilterLanes.h"
#include "LinearLight.h"
#include "PixelRows.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <immintrin.h>

// Steps that the filters' AVX2 lanes share, each lane computed as the scalar
// step computes it.

struct ColourLanes {
    Doubles4 Blue, Green, Red;
};

__attribute__((target("avx2"))) inline Doubles4 Splat(double value)
{
    return Doubles4{value, value, value, value};
}

// FloorToInt for four lanes, as a double: NaN and anything at or below -1e9
// give -1e9, anything above 1e9 gives 1e9. (max takes its second operand
// where the first is NaN.)
__attribute__((target("avx2"))) inline __m128i FloorLanes(Doubles4 value)
{
    const __m256d low = _mm256_max_pd(static_cast<__m256d>(value), _mm256_set1_pd(-1e9));
    const __m256d both = _mm256_min_pd(low, _mm256_set1_pd(1e9));
    return _mm256_cvtpd_epi32(_mm256_round_pd(both, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC));
}

__attribute__((target("avx2"))) inline __m128i ClampLanes(__m128i value, __m128i last)
{
    return _mm_min_epi32(_mm_max_epi32(value, _mm_setzero_si128()), last);
}

// The wrapped indices of the tiled plane, lane by lane: an index mod the
// level's size (`last` + 1), for indices (floors) below 2^31 in
// magnitude, whose quotient by the size rounds to the right side of every
// whole number, so that floor(i / n) and i - floor(i / n) n are exact.
__attribute__((target("avx2"))) inline __m128i WrapLanes(__m128i index, __m128i last)
{
    const __m256d i = _mm256_cvtepi32_pd(index);
    const __m256d n = _mm256_cvtepi32_pd(_mm_add_epi32(last, _mm_set1_epi32(1)));
    const __m256d q = _mm256_round_pd(_mm256_div_pd(i, n), _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
    return _mm256_cvtpd_epi32(_mm256_sub_pd(i, _mm256_mul_pd(q, n)));
}

// (1 - f) fine + f coarse where f is not 0, fine where it is: TrilinearAt's blend.
__attribute__((target("avx2"))) inline Doubles4 BetweenLevels(Doubles4 fine, Doubles4 coarse, Doubles4 f)
{
    const Doubles4 mixed = (1 - f) * fine + f * coarse;
    const __m256d fineOnly = _mm256_cmp_pd(static_cast<__m256d>(f), _mm256_setzero_pd(), _CMP_EQ_OQ);
    return static_cast<Doubles4>(_mm256_blendv_pd(static_cast<__m256d>(mixed), static_cast<__m256d>(fine), fineOnly));
}

// RoundHalfUp, lane by lane: floor(value + 1/2); 255 from 256 up and for NaN,
// 0 at or below 0.
__attribute__((target("avx2"))) inline __m128i RoundLanes(Doubles4 value)
{
    const __m256d half = static_cast<__m256d>(value + 0.5);
    const __m256d below = _mm256_cmp_pd(half, _mm256_set1_pd(256), _CMP_LT_OQ);
    const __m256d kept = _mm256_blendv_pd(_mm256_set1_pd(255), half, below);
    return _mm256_cvttpd_epi32(_mm256_max_pd(kept, _mm256_setzero_pd()));
}

// The address of row `row` (at least 0) of each lane's level.
__attribute__((target("avx2"))) inline __m256i RowLanes(const LevelLanes &levels, __m128i row)
{
    return _mm256_add_epi64(_mm256_load_si256(reinterpret_cast<const __m256i *>(levels.Base)),
                            _mm256_mul_epu32(_mm256_cvtepi32_epi64(row),
                                             _mm256_load_si256(reinterpret_cast<const __m256i *>(levels.Stride))));
}

// The four bytes at each lane's address `at`, read one lane at a time (a
// gather instruction is slower on many processors), each in a 64-bit lane. A
// level's last texel too: a spare byte follows the last row.
__attribute__((target("avx2"))) inline __m256i TexelsAt(__m256i at)
{
    alignas(32) std::uintptr_t address[4];
    _mm256_store_si256(reinterpret_cast<__m256i *>(address), at);
    std::uint32_t texel[4];
    for (int lane = 0; lane < 4; ++lane)
        std::memcpy(&texel[lane], reinterpret_cast<const std::uint8_t *>(address[lane]), 4);
    return _mm256_set_epi64x(texel[3], texel[2], texel[1], texel[0]);
}

// The four bytes at column `column` (at least 0) of each lane's row `rowAt`.
__attribute__((target("avx2"))) inline __m256i TexelLanes(__m256i rowAt, __m128i column)
{
    const __m128i offset = _mm_add_epi32(column, _mm_add_epi32(column, column));
    return TexelsAt(_mm256_add_epi64(rowAt, _mm256_cvtepi32_epi64(offset)));
}

// One channel of four texels as doubles, exactly: the byte x under the
// exponent of 2^52 is the double 2^52 + x.
__attribute__((target("avx2"))) inline Doubles4 ChannelLanes(__m256i texels, int shift)
{
    const __m256i channel = _mm256_and_si256(_mm256_srli_epi64(texels, shift), _mm256_set1_epi64x(0xff));
    const __m256d biased = _mm256_castsi256_pd(_mm256_or_si256(channel, _mm256_set1_epi64x(0x4330000000000000)));
    return static_cast<Doubles4>(_mm256_sub_pd(biased, _mm256_set1_pd(4503599627370496.0)));
}

// A channel of four texels in the light the filters average: the byte
// itself (ChannelLanes), or with `decoded` (linear light) its entry in the
// table of the bytes' light.
__attribute__((target("avx2"))) inline Doubles4 LightLanes(__m256i texels, int shift, const double *decoded)
{
    if (!decoded)
        return ChannelLanes(texels, shift);
    const __m256i channel = _mm256_and_si256(_mm256_srli_epi64(texels, shift), _mm256_set1_epi64x(0xff));
    return static_cast<Doubles4>(_mm256_i64gather_pd(decoded, channel, 8));
}

// EncodedByte in four lanes, each lane's steps those of EncodedByte (a lane
// in a zone, or outside [0, 1], by the definition), and so for each channel:
// linear light's one encoding of each pixel's average, already the byte that
// StoreLanes rounds (a whole number rounds half up to itself).
__attribute__((target("avx2"))) inline Doubles4 EncodedByteLanes(Doubles4 light)
{
    const __m256d l = static_cast<__m256d>(light);
    const __m256d inside = _mm256_and_pd(_mm256_cmp_pd(l, _mm256_setzero_pd(), _CMP_GE_OQ),
                                         _mm256_cmp_pd(l, _mm256_set1_pd(1), _CMP_LE_OQ));
    const __m256d kept = _mm256_and_pd(l, inside); // 0 outside, so that every read stays in the table
    const __m128i bucket = _mm256_cvttpd_epi32(_mm256_mul_pd(kept, _mm256_set1_pd(EncodingTable::Buckets)));
    // Each lane's entry, then the four splits in the low half and the four
    // bytes in the high half.
    const __m256i entries = _mm256_permutevar8x32_epi32(
        _mm256_i32gather_epi64(reinterpret_cast<const long long *>(TheEncodingTable.Entries), bucket, 8),
        _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7));
    const __m256d split = _mm256_cvtps_pd(_mm_castsi128_ps(_mm256_castsi256_si128(entries)));
    const __m128i byte = _mm256_extracti128_si256(entries, 1);
    const __m256d low = _mm256_mul_pd(split, _mm256_set1_pd(1 - EncodingTable::ZoneOfSplit));
    const __m256d high = _mm256_mul_pd(split, _mm256_set1_pd(1 + EncodingTable::ZoneOfSplit));
    const __m256d inZone = _mm256_and_pd(_mm256_cmp_pd(kept, low, _CMP_GE_OQ), _mm256_cmp_pd(kept, high, _CMP_LE_OQ));
    const __m256d allExact = _mm256_castsi256_pd(
        _mm256_cvtepi32_epi64(_mm_cmpeq_epi32(byte, _mm_set1_epi32(static_cast<int>(EncodingTable::AllExact)))));
    const __m256d unsure =
        _mm256_or_pd(_mm256_or_pd(inZone, allExact), _mm256_cmp_pd(inside, _mm256_setzero_pd(), _CMP_EQ_OQ));
    const __m256d past = _mm256_and_pd(_mm256_cmp_pd(kept, high, _CMP_GT_OQ), _mm256_set1_pd(1));
    Doubles4 bytes = static_cast<Doubles4>(_mm256_add_pd(_mm256_cvtepi32_pd(byte), past));
    if (const int lanes = _mm256_movemask_pd(unsure))
        for (int lane = 0; lane < 4; ++lane)
            if (lanes & (1 << lane))
                bytes[lane] = EncodedByteExactly(light[lane]);
    return bytes;
}

__attribute__((target("avx2"))) inline ColourLanes EncodedLanes(ColourLanes light)
{
    return {EncodedByteLanes(light.Blue), EncodedByteLanes(light.Green), EncodedByteLanes(light.Red)};
}

// LevelsRead lane by lane: the levels as whole numbers, the weight of the
// coarser, and 2^-l of both made from its exponent bits (exactly
// LevelScale's quotient).
struct LevelsLanes {
    __m128i Fine, Coarse;
    Doubles4 Weight, FineScale, CoarseScale;
};

__attribute__((target("avx2"))) inline Doubles4 ScaleLanes(__m128i level)
{
    const __m256i exponent = _mm256_sub_epi64(_mm256_set1_epi64x(1023), _mm256_cvtepi32_epi64(level));
    return static_cast<Doubles4>(_mm256_castsi256_pd(_mm256_slli_epi64(exponent, 52)));
}

// A mask of four 64-bit lanes as four 32-bit lanes.
__attribute__((target("avx2"))) inline __m128i NarrowMask(__m256d mask)
{
    const __m256i odd =
        _mm256_permutevar8x32_epi32(_mm256_castpd_si256(mask), _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6));
    return _mm256_castsi256_si128(odd);
}

__attribute__((target("avx2"))) inline LevelsLanes LevelsReadLanes(Doubles4 lambda, int top)
{
    const __m256d l = static_cast<__m256d>(lambda);
    const __m256d above = _mm256_cmp_pd(l, _mm256_setzero_pd(), _CMP_GT_OQ);
    const __m256d atTop = _mm256_and_pd(above, _mm256_cmp_pd(l, _mm256_set1_pd(top), _CMP_GE_OQ));
    const __m256d between = _mm256_andnot_pd(atTop, above);
    // floor(lambda) where lambda lies between 0 and the top level, 0 elsewhere
    const __m256d whole = _mm256_and_pd(_mm256_round_pd(l, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC), between);
    LevelsLanes levels;
    const __m128i topLevel = _mm_and_si128(NarrowMask(atTop), _mm_set1_epi32(top > 0 ? top : 0));
    levels.Fine = _mm_or_si128(_mm256_cvtpd_epi32(whole), topLevel);
    levels.Coarse = _mm_sub_epi32(levels.Fine, NarrowMask(between)); // + 1 in between, where the mask is -1
    levels.Weight = static_cast<Doubles4>(_mm256_and_pd(_mm256_sub_pd(l, whole), between));
    levels.FineScale = ScaleLanes(levels.Fine);
    levels.CoarseScale = ScaleLanes(levels.Coarse);
    return levels;
}

// LevelsOfLength lane by lane: the logarithm one lane at a time, only where
// it is needed.
__attribute__((target("avx2"))) inline LevelsLanes LevelsOfLengthLanes(Doubles4 length, int top, double bias)
{
    Doubles4 lambda = {};
    if (bias != 0) {
        for (int lane = 0; lane < 4; ++lane)
            lambda[lane] = std::log2(length[lane]) + bias;
    } else if (_mm256_movemask_pd(_mm256_cmp_pd(static_cast<__m256d>(length), _mm256_set1_pd(1), _CMP_GT_OQ)) != 0) {
        for (int lane = 0; lane < 4; ++lane)
            lambda[lane] = length[lane] > 1 ? std::log2(length[lane]) : 0;
    }
    return LevelsReadLanes(lambda, top);
}

// The four texels of a bilinear lookup in each lane (a, b the upper row, c,
// d the lower), each channel as doubles, and the cell they came from: the
// texel indices before clamping. Before the first lookup the cell is one
// that no lookup has: FloorLanes holds every floor within -1e9 .. 1e9, and
// a far probe's cell (-1e9, -1e9) must be read, not taken as the one in hand.
struct CellLanes {
    __m128i I0 = _mm_set1_epi32(INT32_MIN), J0 = _mm_set1_epi32(INT32_MIN);
    Doubles4 Texel[3][4] = {};
};

__attribute__((target("avx2"))) inline __m128i NextWrappedLanes(__m128i wrapped, __m128i last)
{
    const __m128i atEnd = _mm_cmpeq_epi32(wrapped, last);
    return _mm_andnot_si128(atEnd, _mm_add_epi32(wrapped, _mm_set1_epi32(1)));
}

// BilinearAt, lane by lane: with Repeat the indices wrapped, with Linear
// the texels' light from `decoded`. With `reuse`, the texels of the cell in
// hand stay where every lane's cell is the same again (the anisotropic
// filter's probes lie close together).
template <bool Repeat, bool Linear>
__attribute__((target("avx2"))) inline ColourLanes BilinearLanes(const LevelLanes &levels, Doubles4 u, Doubles4 v,
                                                                 const double *decoded, CellLanes &cell,
                                                                 bool reuse = false)
{
    const Doubles4 s = u - 0.5, t = v - 0.5;
    const __m128i i0 = FloorLanes(s), j0 = FloorLanes(t);
    const Doubles4 fs = s - static_cast<Doubles4>(_mm256_cvtepi32_pd(i0));
    const Doubles4 ft = t - static_cast<Doubles4>(_mm256_cvtepi32_pd(j0));
    const __m128i same = _mm_and_si128(_mm_cmpeq_epi32(i0, cell.I0), _mm_cmpeq_epi32(j0, cell.J0));
    if (!reuse || _mm_movemask_epi8(same) != 0xffff) {
        const __m128i lastColumn = _mm_load_si128(reinterpret_cast<const __m128i *>(levels.LastColumn));
        const __m128i lastRow = _mm_load_si128(reinterpret_cast<const __m128i *>(levels.LastRow));
        const __m128i one = _mm_set1_epi32(1);
        __m128i c0, c1, r0, r1;
        if constexpr (Repeat) {
            c0 = WrapLanes(i0, lastColumn);
            c1 = NextWrappedLanes(c0, lastColumn);
            r0 = WrapLanes(j0, lastRow);
            r1 = NextWrappedLanes(r0, lastRow);
        } else {
            c0 = ClampLanes(i0, lastColumn);
            c1 = ClampLanes(_mm_add_epi32(i0, one), lastColumn);
            r0 = ClampLanes(j0, lastRow);
            r1 = ClampLanes(_mm_add_epi32(j0, one), lastRow);
        }
        const __m256i top = RowLanes(levels, r0), bottom = RowLanes(levels, r1);
        const __m256i texels[4] = {TexelLanes(top, c0), TexelLanes(top, c1), TexelLanes(bottom, c0),
                                   TexelLanes(bottom, c1)};
        for (int channel = 0; channel < 3; ++channel)
            for (int k = 0; k < 4; ++k)
                cell.Texel[channel][k] = Linear ? LightLanes(texels[k], 8 * channel, decoded)
                                                : ChannelLanes(texels[k], 8 * channel);
        cell.I0 = i0;
        cell.J0 = j0;
    }
    const auto blend = [&](const Doubles4 *texel) __attribute__((target("avx2"))) {
        const Doubles4 upper = (1 - fs) * texel[0] + fs * texel[1];
        const Doubles4 lower = (1 - fs) * texel[2] + fs * texel[3];
        return (1 - ft) * upper + ft * lower;
    };
    return {blend(cell.Texel[0]), blend(cell.Texel[1]), blend(cell.Texel[2])};
}

template <bool Repeat, bool Linear>
__attribute__((target("avx2"))) inline ColourLanes BilinearLanes(const LevelLanes &levels, Doubles4 u, Doubles4 v,
                                                                 const double *decoded)
{
    CellLanes cell;
    return BilinearLanes<Repeat, Linear>(levels, u, v, decoded, cell);
}

// InFront and Covered (with `repeat`, on the tiled plane) for the four points of `points` from `column` on: bit
// `lane` set where the point is covered. (Every comparison fails for NaN, as
// the scalar tests' do.)
__attribute__((target("avx2"))) inline int CoveredLanes(const PixelLine &line, const RowPoints &points, int column,
                                                        int Wt, int Ht, bool repeat = false)
{
    const __m256d sz = _mm256_loadu_pd(points.Sz.data() + column);
    const __m256d u = _mm256_loadu_pd(points.U.data() + column), v = _mm256_loadu_pd(points.V.data() + column);
    const __m256d zero = _mm256_setzero_pd();
    const __m256d inFront = _mm256_cmp_pd(_mm256_mul_pd(_mm256_set1_pd(line.E.z), sz), zero, _CMP_GT_OQ);
    if (repeat) {
        // The tiled plane: both coordinates finite.
        const __m256d magnitude = _mm256_set1_pd(-0.0), infinity = _mm256_set1_pd(__builtin_inf());
        const __m256d finite = _mm256_and_pd(_mm256_cmp_pd(_mm256_andnot_pd(magnitude, u), infinity, _CMP_LT_OQ),
                                             _mm256_cmp_pd(_mm256_andnot_pd(magnitude, v), infinity, _CMP_LT_OQ));
        return _mm256_movemask_pd(_mm256_and_pd(inFront, finite));
    }
    const __m256d across = _mm256_and_pd(_mm256_cmp_pd(u, zero, _CMP_GE_OQ),
                                         _mm256_cmp_pd(u, _mm256_set1_pd(Wt), _CMP_LT_OQ));
    const __m256d down = _mm256_and_pd(_mm256_cmp_pd(v, zero, _CMP_GE_OQ),
                                       _mm256_cmp_pd(v, _mm256_set1_pd(Ht), _CMP_LT_OQ));
    return _mm256_movemask_pd(_mm256_and_pd(inFront, _mm256_and_pd(across, down)));
}

// Where each lane's level `of` lies: the pass's own lanes of that level
// where every lane reads the same one, otherwise `own`, filled lane by lane.
__attribute__((target("avx2"))) inline const LevelLanes &LanesOfLevels(const FilterLanes &setup, __m128i of,
                                                                       LevelLanes &own)
{
    const int first = _mm_cvtsi128_si32(of);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(of, _mm_set1_epi32(first))) == 0xffff)
        return setup.Levels[static_cast<std::size_t>(first)];
    alignas(16) int level[4];
    _mm_store_si128(reinterpret_cast<__m128i *>(level), of);
    for (int lane = 0; lane < 4; ++lane)
        own.Set(lane, setup.Pyramid.At(level[lane]));
    return own;
}

// ReducedCoordinate lane by lane, for lanes below 2^51 in magnitude, `n`
// the period and `reciprocal` 1 / n rounded: the quotient truncated from the
// rounded product is off by at most one, the remainder u - q n is then exact
// (both multiples of u's last place, or within a factor of two of each
// other), and one correction by n brings it to fmod's, which a sum gives
// exactly. (A remainder of 0 may come with the other sign than fmod's: the
// filters subtract 1/2 from it or scale it before anything else.)
__attribute__((target("avx2"))) inline Doubles4 ReducedLanes(Doubles4 u, double n, double reciprocal)
{
    const __m256d x = static_cast<__m256d>(u);
    const __m256d magnitude = _mm256_andnot_pd(_mm256_set1_pd(-0.0), x);
    if (_mm256_movemask_pd(_mm256_cmp_pd(magnitude, _mm256_set1_pd(0x1p51), _CMP_LT_OQ)) != 0xf) {
        Doubles4 reduced;
        for (int lane = 0; lane < 4; ++lane)
            reduced[lane] = ReducedCoordinate(u[lane], static_cast<int>(n));
        return reduced;
    }
    const __m256d N = _mm256_set1_pd(n);
    const __m256d q = _mm256_round_pd(_mm256_mul_pd(x, _mm256_set1_pd(reciprocal)),
                                      _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
    const __m256d r = _mm256_sub_pd(x, _mm256_mul_pd(q, N));
    const __m256d zero = _mm256_setzero_pd();
    const __m256d positive = _mm256_cmp_pd(x, zero, _CMP_GE_OQ);
    // u >= 0: r from -n to 2n, into [0, n); u < 0: r from -2n to n, into (-n, 0].
    const __m256d up = _mm256_blendv_pd(_mm256_cmp_pd(r, _mm256_sub_pd(zero, N), _CMP_LE_OQ),
                                        _mm256_cmp_pd(r, zero, _CMP_LT_OQ), positive);
    const __m256d down = _mm256_blendv_pd(_mm256_cmp_pd(r, zero, _CMP_GT_OQ), _mm256_cmp_pd(r, N, _CMP_GE_OQ),
                                          positive);
    const __m256d shift = _mm256_sub_pd(_mm256_and_pd(up, N), _mm256_and_pd(down, N));
    return static_cast<Doubles4>(_mm256_add_pd(r, shift));
}

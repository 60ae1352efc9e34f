#include "FastRows.h"
#include "RenderFast.h"

#include <algorithm>
#include <immintrin.h>

namespace fastpass {
std::uint8_t *SettleRow(const SweepSetup &s, double y, Span span, std::uint8_t *line)
{
    std::uint8_t *lastDrawn = nullptr;
    for (int column = span.first; column <= span.last; ++column)
        if (DrawExact(s, s.columns->X[column], y, line + 3 * column))
            lastDrawn = line + 3 * column;
    return lastDrawn;
}

namespace {
// The double-precision sweep is written once on GCC's generic vectors of
// Lanes doubles and compiled twice: two lanes (one SSE2 register, which every
// x86-64 processor has) and four under target("avx2"). It is inlined into
// both and never crosses a file boundary, so wide vectors are never passed in
// a call.
#pragma GCC diagnostic ignored "-Wpsabi"
template <int Lanes> struct Vectors;
template <> struct Vectors<2> {
    using Doubles = double __attribute__((vector_size(16)));
    using Masks = long long __attribute__((vector_size(16))); // all ones where true
};
template <> struct Vectors<4> {
    using Doubles = double __attribute__((vector_size(32)));
    using Masks = long long __attribute__((vector_size(32)));
};

using Ints = int __attribute__((vector_size(16)));

// Truncation to 32-bit integers, in the low lanes.
[[gnu::always_inline]] inline Ints ToInts(Vectors<2>::Doubles value)
{
    return reinterpret_cast<Ints>(_mm_cvttpd_epi32(reinterpret_cast<__m128d>(value)));
}

[[gnu::always_inline]] inline Ints ToInts(const Vectors<4>::Doubles &value)
{
    return __builtin_convertvector(value, Ints);
}

// The low two lanes of each.
[[gnu::always_inline]] inline Ints JoinLow(Ints low, Ints high)
{
    return reinterpret_cast<Ints>(_mm_unpacklo_epi64(reinterpret_cast<__m128i>(low), reinterpret_cast<__m128i>(high)));
}

// Lanes of doubles from memory, and their magnitudes.
template <class Doubles> [[gnu::always_inline]] inline Doubles LoadLanes(const double *from)
{
    Doubles value;
    std::memcpy(&value, from, sizeof value);
    return value;
}
template <class Doubles, class Masks> [[gnu::always_inline]] inline Doubles Magnitude(const Doubles &value)
{
    const Masks magnitude = Masks{} + 0x7fffffffffffffffLL;
    return reinterpret_cast<Doubles>(reinterpret_cast<Masks>(value) & magnitude);
}

// Columns first..last of one row, four pixels at a time (one vector of four
// lanes or two of two): the pixels that `settle` gives a texel's byte offset
// copy that texel, every other pixel is drawn as the reference draws it.
// Returns the last pixel drawn, or null.
template <int Lanes, class Settle>
[[gnu::always_inline]] inline std::uint8_t *DrawSettled(const Settle &settle, const SweepSetup &s, const RowJob &job,
                                                        Span span, std::uint8_t *line)
{
    const Columns &cols = *s.columns;
    const std::uint8_t *texels = s.texels;
    std::uint8_t *lastDrawn = nullptr;
    for (int column = span.first; column <= span.last; column += 4) {
        const Ints codes = Lanes == 4 ? settle(column) : JoinLow(settle(column), settle(column + 2));
        int offsets[4];
        std::memcpy(offsets, &codes, sizeof offsets);
        std::uint8_t *pixel = line + 3 * column;
        if (_mm_movemask_ps(reinterpret_cast<__m128>(codes)) == 0 && column + 3 <= span.last) {
            // The common case: all four settled. Four bytes at a time, each
            // overwriting the next pixel's first byte before that pixel is
            // drawn; three for the last.
            std::memcpy(pixel, texels + offsets[0], 4);
            std::memcpy(pixel + 3, texels + offsets[1], 4);
            std::memcpy(pixel + 6, texels + offsets[2], 4);
            std::memcpy(pixel + 9, texels + offsets[3], 3);
            lastDrawn = pixel + 9;
            continue;
        }
        const int count = std::min(4, span.last + 1 - column);
        for (int lane = 0; lane < count; ++lane, pixel += 3) {
            if (offsets[lane] >= 0)
                std::memcpy(pixel, texels + offsets[lane], 3);
            else if (!DrawExact(s, cols.X[column + lane], job.y, pixel))
                continue;
            lastDrawn = pixel;
        }
    }
    return lastDrawn;
}

// Columns first..last of one row, each pixel divided on its own: the pixels
// whose texel the fast indices settle are drawn from them, four at a time;
// every other pixel is evaluated as the reference does (white or its texel).
// Returns the last pixel drawn, or null.
//
// Both fast indices differ from the reference's (plus one half) by less than
// 1/2 - half while nothing overflows or underflows (the caller checks the
// magnitudes). Take n, the integer nearest g clamped to 1..Wt. When g lies
// within half of n, the reference's index lies strictly between n - 1 and n,
// so its floor is n - 1: a texel of the texture. When g lies farther, the
// pixel is not settled here (it may lie outside the texture, below 0 or at
// Wt and beyond, or near a texel's edge).
template <int Lanes>
[[gnu::always_inline]] inline std::uint8_t *SweepRowBody(const RowJob &job, Span span, std::uint8_t *line)
{
    using Doubles = typename Vectors<Lanes>::Doubles;
    using Masks = typename Vectors<Lanes>::Masks;
    const SweepSetup &s = *job.setup;
    const Frame &f = *s.frame;
    const Columns &cols = *s.columns;
    const auto splat = [](double value) { return Doubles{} + value; };
    const auto load = [](const double *from) { return LoadLanes<Doubles>(from); };
    const auto abs = [](const Doubles &value) { return Magnitude<Doubles, Masks>(value); };
    const auto max = [](const Doubles &a, const Doubles &b) { return a > b ? a : b; };
    const auto min = [](const Doubles &a, const Doubles &b) { return a < b ? a : b; };

    const Doubles yx = splat(job.Yx), yy = splat(job.Yy), yz = splat(job.Yz);
    const Doubles cx = splat(f.C.x), cy = splat(f.C.y), cz = splat(s.Cz);
    // g is the index plus one half.
    const Doubles baseX = splat(s.baseX + 0.5), baseY = splat(s.baseY + 0.5);
    const Doubles ezkx = splat(s.ezkx), ezky = splat(s.ezky);
    const Doubles halfX = splat(job.halfX), halfY = splat(job.halfY);
    // Adding and taking off 1.5 * 2^52 rounds to the nearest integer any value
    // of magnitude below 2^51.
    const Doubles magic = splat(0x1.8p52);
    const Doubles one = splat(1), tiny = splat(1e-200);
    const Doubles columns = splat(f.Wt), rows = splat(f.Ht);
    const Doubles stride = splat(s.texelStride), three = splat(3);
    // The arrays as raw pointers: the image's bytes may alias anything.
    const double *xAx = cols.XAx.data(), *xAy = cols.XAy.data(), *xAz = cols.XAz.data();

    // The texel offsets of Lanes pixels from `column` on: the byte offset
    // where the pixel is settled, -1 elsewhere.
    const auto settle = [&](int column) {
        // The line's direction, rounded as the reference rounds it.
        const Doubles Sx = (load(xAx + column) + yx) + cx;
        const Doubles Sy = (load(xAy + column) + yy) + cy;
        const Doubles Sz = (load(xAz + column) + yz) + cz;
        // In front of the eye: E.z * Sz > 0 as the reference has it, since
        // |E.z| > 1e-100 keeps the product from underflowing. A reciprocal of
        // normal size keeps the error bound.
        const Masks usable = Sz > tiny;

        // Both indices plus one half, and the integers nearest them inside
        // the texture.
        const Doubles w = one / Sz;
        const Doubles gc = baseX - (ezkx * Sx) * w;
        const Doubles gr = baseY - (ezky * Sy) * w;
        const Doubles nc = (min(max(gc, one), columns) + magic) - magic;
        const Doubles nr = (min(max(gr, one), rows) + magic) - magic;

        const Masks settled = (abs(gc - nc) < halfX) & (abs(gr - nr) < halfY);
        const Doubles offset = (nr - one) * stride + (nc - one) * three;
        return ToInts((usable & settled) ? offset : -one);
    };

    return DrawSettled<Lanes>(settle, s, job, span, line);
}

std::uint8_t *SweepRowBaseline(const RowJob &job, Span span, std::uint8_t *line)
{
    return SweepRowBody<2>(job, span, line);
}

// AVX2 without FMA: the library is built without contraction anyway.
__attribute__((target("avx2"))) std::uint8_t *SweepRowAvx2(const RowJob &job, Span span, std::uint8_t *line)
{
    return SweepRowBody<4>(job, span, line);
}

} // namespace

SweepFunction Sweeper(VectorUnit unit)
{
    return unit == VectorUnit::Avx2 ? SweepRowAvx2 : SweepRowBaseline;
}

} // namespace fastpass

long long ExactPixelCount()
{
    return fastpass::ExactCount.load(std::memory_order_relaxed);
}

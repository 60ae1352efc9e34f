// The render pass as it runs under the mouse. It draws the same bytes as
// RenderPlaneReference, pixel for pixel:
//  - what a pass or a row holds constant (each column's x and x times the
//    line's coefficients, each row's y times them) is worked out once, with
//    the same operations, so S comes out bit for bit as the reference has it;
//  - per row only the columns whose hit point can lie in the square, in front
//    of the eye, are visited; the bound is conservative, widened by more than
//    every rounding error involved, so the columns left out are white in the
//    reference too;
//  - the two divisions of the hit point become one reciprocal and two products,
//    and the division by the square's width a product; the result is used only
//    when its error bound cannot move a truncated index across an integer.
//    Anywhere else the pixel is evaluated exactly as the reference does;
//  - a row is swept in single precision (8 pixels to an AVX register, 4 to an
//    SSE2 one) where its error bound, worked out per row, is well below a
//    texel, and in double precision elsewhere (far eyes, huge windows).
#include "RenderFast.h"
#include "ViewState.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <emmintrin.h>
#include <limits>
#include <vector>

namespace {
constexpr double Unit = 0x1p-53; // unit roundoff of a double
constexpr double Infinity = std::numeric_limits<double>::infinity();

// True when trunc(value) fits a 32-bit signed integer; false for NaN.
bool TruncatesToInt32(double value)
{
    return value > -2147483649.0 && value < 2147483648.0;
}

// What one pass holds constant. The pixel's line has the direction
// S = x * A + y * B + C, component by component.
struct Frame {
    double Ax, Ay, Az;
    double Bx, By, Bz;
    double Cx, Cy, Cz;
    double Ex, Ey, Ez;
    double TexX1, TexX2, TexY1, TexY2;
    int Wt, Ht;
};

enum class Outcome { Behind, White, Texel };

// One pixel exactly as the reference evaluates it: the same operations in the
// same order. planeX and planeY are set unless the hit lies behind the eye;
// column and row when a texel is drawn.
Outcome EvaluatePixel(const Frame &f, double x, double y, double &planeX, double &planeY, int &column,
                      int &row)
{
    const double z0 = 0;
    const double Sx = x * f.Ax + y * f.Bx + f.Cx;
    const double Sy = x * f.Ay + y * f.By + f.Cy;
    const double Sz = x * f.Az + y * f.Bz + f.Cz;
    if (!(f.Ez * Sz > 0))
        return Outcome::Behind;
    planeX = ((f.Ez - Sz) * Sx + (f.Ex - Sx) * (z0 - Sz)) / (z0 - Sz);
    planeY = ((f.Ez - Sz) * Sy + (f.Ey - Sy) * (z0 - Sz)) / (z0 - Sz);
    const double columnIndex = (planeX - f.TexX1) * f.Wt / (f.TexX2 - f.TexX1);
    const double rowIndex = (planeY - f.TexY1) * f.Ht / (f.TexY2 - f.TexY1);
    if (!TruncatesToInt32(columnIndex) || !TruncatesToInt32(rowIndex))
        return Outcome::White;
    column = static_cast<int>(columnIndex);
    row = static_cast<int>(rowIndex);
    if (column < 0 || column >= f.Wt || row < 0 || row >= f.Ht)
        return Outcome::White;
    return Outcome::Texel;
}

// Per-column values of a pass: x of the column and x times A, also in single
// precision, padded with zeros to whole vectors. XAz and FloatAz carry the
// sign of E.z (see SweepSetup).
struct Columns {
    std::vector<double> X, XAx, XAy, XAz;
    std::vector<float> FloatAx, FloatAy, FloatAz;
};

// Columns first..last of a row; empty when first > last.
struct Span {
    int first = 0;
    int last = -1;
};

// What the column bounds of every row share.
struct SpanSetup {
    double Sign;   // sign of Ez: a hit in front has Sz of this sign
    double XMax;   // largest |x| of any column
    double ScaleX; // the window mapping, as SetWindow left it
    double ShiftX;
    int W;
};

// The columns of the row at y (with y * B already rounded to Yx, Yy, Yz as the
// pixels have it) whose pixels can lie in front of the eye and, unless
// frontOnly, can hit the square or its one-texel margin. Each condition is an
// affine inequality in x for the exact S; the rounding of S, of the hit point
// and of the indices is covered by the slack and the margins, many times over.
Span ColumnSpan(const SpanSetup &p, const Frame &f, double Yx, double Yy, double Yz, bool frontOnly)
{
    // Bounds of |x * A| + |y * B| + |C|: S is within 4 units of them of exact.
    const double Mx = p.XMax * std::fabs(f.Ax) + std::fabs(Yx) + std::fabs(f.Cx);
    const double My = p.XMax * std::fabs(f.Ay) + std::fabs(Yy) + std::fabs(f.Cy);
    const double Mz = p.XMax * std::fabs(f.Az) + std::fabs(Yz) + std::fabs(f.Cz);
    const double Kx = Yx + f.Cx, Ky = Yy + f.Cy, Kz = Yz + f.Cz;

    double low = -Infinity, high = Infinity;
    bool empty = false, unsure = false;
    // Keeps the x where Sign * (L . S(x)) >= -slack, L = (lx, ly, lz).
    const auto keep = [&](double lx, double ly, double lz) {
        const double alpha = p.Sign * (lx * f.Ax + ly * f.Ay + lz * f.Az);
        const double beta = p.Sign * (lx * Kx + ly * Ky + lz * Kz);
        const double slack = 64 * Unit * (std::fabs(lx) * Mx + std::fabs(ly) * My + std::fabs(lz) * Mz);
        if (!std::isfinite(alpha) || !std::isfinite(beta) || !std::isfinite(slack)) {
            unsure = true;
            return;
        }
        if (alpha > 0)
            low = std::max(low, (-slack - beta) / alpha);
        else if (alpha < 0)
            high = std::min(high, (-slack - beta) / alpha);
        else if (beta < -slack)
            empty = true;
    };

    keep(0, 0, 1); // in front of the eye: Ez * Sz > 0
    if (!frontOnly) {
        // The hit point E - Ez * S / Sz within the square, its low-edge margin
        // and a margin for the rounding of the hit point and the indices.
        const double mx = 1e-6 + 64 * Unit * (std::fabs(f.Ex) + Mx + 40);
        const double my = 1e-6 + 64 * Unit * (std::fabs(f.Ey) + My + 40);
        const double loX = f.TexX1 - (f.TexX2 - f.TexX1) / f.Wt - mx, hiX = f.TexX2 + mx;
        const double loY = f.TexY1 - (f.TexY2 - f.TexY1) / f.Ht - my, hiY = f.TexY2 + my;
        keep(-f.Ez, 0, f.Ex - loX);
        keep(f.Ez, 0, hiX - f.Ex);
        keep(0, -f.Ez, f.Ey - loY);
        keep(0, f.Ez, hiY - f.Ey);
    }
    if (unsure)
        return {0, p.W - 1};
    if (empty || low > high)
        return {};

    // Column c shows x = (c - ShiftX) / ScaleX; back to columns, widened for
    // the rounding of that mapping.
    double a = low * p.ScaleX + p.ShiftX, b = high * p.ScaleX + p.ShiftX;
    if (a > b)
        std::swap(a, b);
    const double limit = 1e15;
    if (!(b >= -limit) || !(a <= limit))
        return {};
    a = a < -limit ? -limit : a - (2 + 1e-9 * (std::fabs(a) + std::fabs(p.ShiftX)));
    b = b > limit ? limit : b + (2 + 1e-9 * (std::fabs(b) + std::fabs(p.ShiftX)));
    Span span;
    span.first = static_cast<int>(std::clamp<double>(std::ceil(a), 0, p.W));
    span.last = static_cast<int>(std::clamp<double>(std::floor(b), -1, p.W - 1));
    return span;
}

// The most numbers a sweep reads at once: the column arrays are padded by as
// many zeros.
constexpr int MaxLanes = 8;

// What the sweeps of every row share. The fast index of a texel column is
// (E.x - TexX1) * kx - (E.z * kx) * Sx * (1 / Sz), kx = Wt / (TexX2 - TexX1):
// the reference's index from the same S, with one reciprocal for both
// indices. Rows likewise.
struct SweepSetup {
    const Frame *frame;
    const Columns *columns;
    const std::uint8_t *texels; // the texture's first row
    double texelStride;         // bytes from one texture row to the next
    double baseX, baseY;        // (E.x - TexX1) * kx, likewise for rows
    // The z component of S carries the sign of E.z, and so do these two:
    // negation is exact, so the sweep's indices do not change, and a pixel
    // in front of the eye simply has a positive Sz.
    double Cz;                  // Cz
    double ezkx, ezky;          // E.z * kx, likewise for rows
    double floorX, floorY;      // the error bound's part that does not depend on the row
};

// One row of the double-precision sweep.
struct RowJob {
    const SweepSetup *setup;
    double y, Yx, Yy, Yz; // y of the row, y * B as the reference rounds it (Yz signed)
    double halfX, halfY;  // 1/2 less the error bound of the fast indices
};

// One pixel as the reference evaluates it, drawn into `pixel` when it shows a
// texel; returns whether it did.
[[gnu::noinline]] bool SettlePixel(const SweepSetup &s, double x, double y, std::uint8_t *pixel)
{
    double planeX, planeY;
    int texelColumn, texelRow;
    if (EvaluatePixel(*s.frame, x, y, planeX, planeY, texelColumn, texelRow) != Outcome::Texel)
        return false;
    const std::ptrdiff_t offset = texelRow * static_cast<std::ptrdiff_t>(s.texelStride) + 3 * texelColumn;
    std::memcpy(pixel, s.texels + offset, 3);
    return true;
}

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

// Columns first..last of one row: the pixels whose texel the fast indices
// settle are drawn from them, four at a time; every other pixel is evaluated
// as the reference does. Returns the last pixel drawn, or null.
//
// Both fast indices differ from the reference's (plus one half) by less than
// 1/2 - half while nothing overflows or underflows (the caller checks the
// magnitudes). Take n, the integer nearest g clamped to 0..Wt. When g lies
// within half of n, the reference's index lies strictly between n - 1 and n,
// so it truncates to n - 1, or to 0 when n = 0 (the low-edge margin): a texel
// of the texture. When g lies farther, the pixel is not settled here (it may
// lie outside the texture, or near a texel's edge).
template <int Lanes>
[[gnu::always_inline]] inline std::uint8_t *SweepRowBody(const RowJob &job, Span span, std::uint8_t *line)
{
    using Doubles = typename Vectors<Lanes>::Doubles;
    using Masks = typename Vectors<Lanes>::Masks;
    const SweepSetup &s = *job.setup;
    const Frame &f = *s.frame;
    const Columns &cols = *s.columns;
    const auto splat = [](double value) { return Doubles{} + value; };
    const auto load = [](const double *from) {
        Doubles value;
        std::memcpy(&value, from, sizeof value);
        return value;
    };
    const auto abs = [](const Doubles &value) {
        const Masks magnitude = Masks{} + 0x7fffffffffffffffLL;
        return reinterpret_cast<Doubles>(reinterpret_cast<Masks>(value) & magnitude);
    };
    const auto max = [](const Doubles &a, const Doubles &b) { return a > b ? a : b; };
    const auto min = [](const Doubles &a, const Doubles &b) { return a < b ? a : b; };

    const Doubles yx = splat(job.Yx), yy = splat(job.Yy), yz = splat(job.Yz);
    const Doubles cx = splat(f.Cx), cy = splat(f.Cy), cz = splat(s.Cz);
    // g is the index plus one half.
    const Doubles baseX = splat(s.baseX + 0.5), baseY = splat(s.baseY + 0.5);
    const Doubles ezkx = splat(s.ezkx), ezky = splat(s.ezky);
    const Doubles halfX = splat(job.halfX), halfY = splat(job.halfY);
    // Adding and taking off 1.5 * 2^52 rounds to the nearest integer any value
    // of magnitude below 2^51.
    const Doubles magic = splat(0x1.8p52);
    const Doubles zero = splat(0), one = splat(1), tiny = splat(1e-200);
    const Doubles columns = splat(f.Wt), rows = splat(f.Ht);
    const Doubles stride = splat(s.texelStride), three = splat(3);
    // The arrays as raw pointers: the image's bytes may alias anything.
    const double *xAx = cols.XAx.data(), *xAy = cols.XAy.data(), *xAz = cols.XAz.data();
    const std::uint8_t *texels = s.texels;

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
        const Doubles nc = (min(max(gc, zero), columns) + magic) - magic;
        const Doubles nr = (min(max(gr, zero), rows) + magic) - magic;

        const Masks settled = (abs(gc - nc) < halfX) & (abs(gr - nr) < halfY);
        const Doubles offset = max(nr - one, zero) * stride + max(nc - one, zero) * three;
        return ToInts((usable & settled) ? offset : -one);
    };

    // Four pixels at a time: one vector of four lanes or two of two.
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
            else if (!SettlePixel(s, cols.X[column + lane], job.y, pixel))
                continue;
            lastDrawn = pixel;
        }
    }
    return lastDrawn;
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

// One row of the single-precision sweep.
struct FloatRow {
    const SweepSetup *setup;
    double y;
    float Kx, Ky, Kz;     // y * B + C (Kz signed)
    float threshold;      // pixels with a smaller Sz are not settled here
    float tolX, tolY;     // error bounds of the indices
};

template <int Lanes> struct FloatVectors;
template <> struct FloatVectors<4> {
    using Floats = float __attribute__((vector_size(16)));
    using Ints = int __attribute__((vector_size(16))); // also the masks
    using Unsigned = unsigned __attribute__((vector_size(16)));
};
template <> struct FloatVectors<8> {
    using Floats = float __attribute__((vector_size(32)));
    using Ints = int __attribute__((vector_size(32)));
    using Unsigned = unsigned __attribute__((vector_size(32)));
};

// Truncation to 32-bit integers. SSE2's turns NaN and values out of range
// into -2^31, which the sweep reads as outside the texture; the generic
// conversion for eight lanes has no such rule, so there the indices are
// first clamped to just outside the texture (a tolerance below 1 added
// afterwards keeps them in range).
[[gnu::always_inline]] inline FloatVectors<4>::Floats InRange(FloatVectors<4>::Floats value, FloatVectors<4>::Floats,
                                                             FloatVectors<4>::Floats)
{
    return value;
}

[[gnu::always_inline]] inline FloatVectors<8>::Floats InRange(const FloatVectors<8>::Floats &value,
                                                             const FloatVectors<8>::Floats &low,
                                                             const FloatVectors<8>::Floats &high)
{
    // NaN becomes low.
    const FloatVectors<8>::Floats raised = value > low ? value : low;
    return raised < high ? raised : high;
}

[[gnu::always_inline]] inline FloatVectors<4>::Ints Truncate(FloatVectors<4>::Floats value)
{
    return reinterpret_cast<FloatVectors<4>::Ints>(_mm_cvttps_epi32(reinterpret_cast<__m128>(value)));
}

[[gnu::always_inline]] inline FloatVectors<8>::Ints Truncate(const FloatVectors<8>::Floats &value)
{
    return __builtin_convertvector(value, FloatVectors<8>::Ints);
}

// True when no lane has its sign bit set.
[[gnu::always_inline]] inline bool NoneNegative(FloatVectors<4>::Ints value)
{
    return _mm_movemask_ps(reinterpret_cast<__m128>(value)) == 0;
}

[[gnu::always_inline]] inline bool NoneNegative(const FloatVectors<8>::Ints &value)
{
    return NoneNegative(__builtin_shufflevector(value, value, 0, 1, 2, 3)
                        | __builtin_shufflevector(value, value, 4, 5, 6, 7));
}

// The row as SweepRowBody sweeps it, in single precision: twice the lanes
// to a register. The indices are computed as there, from S rounded to single
// precision, and settled the same way with a tolerance that covers the larger
// roundoff (the caller works it out per row); the decision is taken on 32-bit
// integers.
template <int Lanes>
[[gnu::always_inline]] inline std::uint8_t *FloatSweepBody(const FloatRow &job, Span span, std::uint8_t *line)
{
    using Floats = typename FloatVectors<Lanes>::Floats;
    using Ints = typename FloatVectors<Lanes>::Ints;
    using Unsigned = typename FloatVectors<Lanes>::Unsigned;
    const SweepSetup &s = *job.setup;
    const Frame &f = *s.frame;
    const Columns &cols = *s.columns;
    const auto splat = [](double value) { return Floats{} + static_cast<float>(value); };
    const auto load = [](const float *from) {
        Floats value;
        std::memcpy(&value, from, sizeof value);
        return value;
    };

    const Floats kx = splat(job.Kx), ky = splat(job.Ky), kz = splat(job.Kz);
    const Floats baseX = splat(s.baseX), baseY = splat(s.baseY);
    const Floats ezkx = splat(s.ezkx), ezky = splat(s.ezky);
    const Floats tolX = splat(job.tolX), tolY = splat(job.tolY);
    const Floats one = splat(1), threshold = splat(job.threshold);
    // Just outside the texture, where indices far out may be clamped.
    const Floats below = splat(-2), rightOf = splat(f.Wt + 2.0), beneath = splat(f.Ht + 2.0);
    const Unsigned columns = Unsigned{} + f.Wt, rows = Unsigned{} + f.Ht;
    const Unsigned stride = Unsigned{} + static_cast<unsigned>(s.texelStride);
    const Ints notSettled = Ints{} - 1;
    // The arrays as raw pointers: the image's bytes may alias anything.
    const float *xAx = cols.FloatAx.data(), *xAy = cols.FloatAy.data(), *xAz = cols.FloatAz.data();
    const std::uint8_t *texels = s.texels;

    std::uint8_t *lastDrawn = nullptr;
    for (int column = span.first; column <= span.last; column += Lanes) {
        const Floats Sx = load(xAx + column) + kx;
        const Floats Sy = load(xAy + column) + ky;
        const Floats Sz = load(xAz + column) + kz;
        // Below the threshold the reciprocal becomes NaN: the indices then
        // truncate to outside the texture, and the pixel is left to the exact
        // formula.
        const Ints unusable = Sz <= threshold;
        const Floats w = reinterpret_cast<Floats>(reinterpret_cast<Ints>(one / Sz) | unusable);
        const Floats ci = InRange(baseX - (ezkx * Sx) * w, below, rightOf);
        const Floats ri = InRange(baseY - (ezky * Sy) * w, below, beneath);

        // Settled: both ends of each interval truncate alike, inside the
        // texture (a negative index is a large unsigned one); then the
        // texel's byte offset, else -1.
        const Ints c = Truncate(ci - tolX), r = Truncate(ri - tolY);
        const Ints differ = (c ^ Truncate(ci + tolX)) | (r ^ Truncate(ri + tolY));
        const Unsigned texelColumn = reinterpret_cast<Unsigned>(c), texelRow = reinterpret_cast<Unsigned>(r);
        const Ints inside = (texelColumn < columns) & (texelRow < rows);
        const Unsigned offset = texelRow * stride + texelColumn * 3;
        const Ints codes = ((differ == 0) & inside) ? reinterpret_cast<Ints>(offset) : notSettled;

        // Settled offsets are read as unsigned, so that they extend to 64
        // bits for free.
        const auto texel = [&](int lane) { return texels + static_cast<std::uint32_t>(codes[lane]); };
        std::uint8_t *pixel = line + 3 * column;
        if (NoneNegative(codes) && column + Lanes - 1 <= span.last) {
            // The common case: all settled. Four bytes at a time, each
            // overwriting the next pixel's first byte before that pixel is
            // drawn; three for the last.
#pragma GCC unroll 8
            for (int lane = 0; lane < Lanes - 1; ++lane)
                std::memcpy(pixel + 3 * lane, texel(lane), 4);
            std::memcpy(pixel + 3 * (Lanes - 1), texel(Lanes - 1), 3);
            lastDrawn = pixel + 3 * (Lanes - 1);
            continue;
        }
        const int count = std::min(Lanes, span.last + 1 - column);
        for (int lane = 0; lane < count; ++lane, pixel += 3) {
            if (codes[lane] >= 0)
                std::memcpy(pixel, texel(lane), 3);
            else if (!SettlePixel(s, cols.X[column + lane], job.y, pixel))
                continue;
            lastDrawn = pixel;
        }
    }
    return lastDrawn;
}

std::uint8_t *FloatSweepBaseline(const FloatRow &job, Span span, std::uint8_t *line)
{
    return FloatSweepBody<4>(job, span, line);
}

__attribute__((target("avx2"))) std::uint8_t *FloatSweepAvx2(const FloatRow &job, Span span, std::uint8_t *line)
{
    return FloatSweepBody<8>(job, span, line);
}

using SweepFunction = std::uint8_t *(*)(const RowJob &, Span, std::uint8_t *);
using FloatSweepFunction = std::uint8_t *(*)(const FloatRow &, Span, std::uint8_t *);

SweepFunction Sweeper(VectorUnit unit)
{
    return unit == VectorUnit::Avx2 ? SweepRowAvx2 : SweepRowBaseline;
}

FloatSweepFunction FloatSweeper(VectorUnit unit)
{
    return unit == VectorUnit::Avx2 ? FloatSweepAvx2 : FloatSweepBaseline;
}

// The tolerances of the single-precision sweep for one row, or false when it
// cannot settle enough there (magnitudes out of single range, a line of sight
// nearly parallel to the plane, a bound not well below a texel).
//
// With v the unit roundoff of single precision, S in single precision lies
// within dx = 4 v Mx (and dy, dz likewise) of the reference's S. A pixel with
// Sz above the threshold t has 1 / Sz < 1 / t, so the part E.z k Sx / Sz of
// the index moves by at most (|E.z k| dx + |T| dz) / t, T being that part;
// for a pixel settled inside the texture |T| is at most |base| + Wt + 2 plus
// that movement. The roundoff of the single-precision formula itself, of
// its bounds and the reference's own (the double sweep's tolerance) come on
// top; the tolerance is twice the sum.
bool FloatTolerances(const SweepSetup &s, double zLeast, double Mx, double My, double Mz, double tolX,
                     double tolY, FloatRow &row)
{
    const double v = 0x1p-24, huge = 1e30, small = 1e-30;
    const Frame &f = *s.frame;
    // Half the least Sz of the row: every pixel of the span lies above it.
    const float threshold = static_cast<float>(zLeast / 2);
    const double t = threshold;
    const double dx = 4 * v * Mx + 1e-40, dy = 4 * v * My + 1e-40, dz = 4 * v * Mz + 1e-40;
    const auto moderate = [&](double value) { return std::fabs(value) < huge; };
    if (!(t >= small && t >= 2 * dz) || !moderate(Mx) || !moderate(My) || !moderate(Mz)
        || !moderate(s.baseX) || !moderate(s.baseY) || !(std::fabs(s.ezkx) > small && std::fabs(s.ezkx) < huge)
        || !(std::fabs(s.ezky) > small && std::fabs(s.ezky) < huge))
        return false;
    const auto tolerance = [&](double base, double ezk, double d, int size, double tolDouble) {
        const double most = (std::fabs(base) + size + 2) * (1 + 8 * v);
        const double T = (most + std::fabs(ezk) * d / t) / (1 - dz / t);
        const double sum = 1.1 * v * std::fabs(base) + 4.1 * v * most + (std::fabs(ezk) * d + T * dz) / t
                           + 3 * v * (size + 3) + tolDouble + 1e-12;
        return 2 * sum;
    };
    const double tx = tolerance(s.baseX, s.ezkx, dx, f.Wt, tolX);
    const double ty = tolerance(s.baseY, s.ezky, dy, f.Ht, tolY);
    if (!(tx < 0.25 && ty < 0.25))
        return false;
    // Rounded up to single precision.
    const auto up = [](double value) {
        const float rounded = static_cast<float>(value);
        return rounded >= value ? rounded : std::nextafter(rounded, 1.0f);
    };
    row.threshold = threshold;
    row.tolX = up(tx);
    row.tolY = up(ty);
    return true;
}

VectorUnit &ChosenUnit()
{
    static VectorUnit unit = BestVectorUnit();
    return unit;
}

bool &SinglePrecisionAllowed()
{
    static bool allowed = true;
    return allowed;
}

// Every pixel of columns first..last evaluated as the reference does; returns
// the last pixel drawn, or null.
std::uint8_t *SettleRow(const SweepSetup &s, double y, Span span, std::uint8_t *line)
{
    std::uint8_t *lastDrawn = nullptr;
    for (int column = span.first; column <= span.last; ++column)
        if (SettlePixel(s, s.columns->X[column], y, line + 3 * column))
            lastDrawn = line + 3 * column;
    return lastDrawn;
}
} // namespace

VectorUnit BestVectorUnit()
{
    return __builtin_cpu_supports("avx2") ? VectorUnit::Avx2 : VectorUnit::Baseline;
}

void UseSinglePrecision(bool allowed)
{
    SinglePrecisionAllowed() = allowed;
}

bool UseVectorUnit(VectorUnit unit)
{
    if (unit == VectorUnit::Avx2 && BestVectorUnit() != VectorUnit::Avx2)
        return false;
    ChosenUnit() = unit;
    return true;
}

void ViewState::RenderPlane(const Bitmap *texture)
{
    PreparePass();
    if (texture == nullptr || texture->IsEmpty())
        return;

    const int W = Image.Width();
    const int H = Image.Height();
    const Vector u = AxisU, v = AxisV, n = ViewDir, E = Eye;
    // Nothing lies in front of an eye in the plane.
    if (!(E.z > 0 || E.z < 0) || W <= 0 || H <= 0)
        return;
    // Texel offsets are kept as 32-bit integers.
    if (texture->BytesPerLine() * texture->Height() > std::numeric_limits<int>::max()) {
        RenderPlaneReference(texture);
        return;
    }

    // The reference's coefficients, the same products in the same order.
    Frame f;
    f.Ax = v.y * n.z - v.z * n.y;
    f.Bx = u.z * n.y - u.y * n.z;
    f.Cx = u.y * v.z - u.z * v.y;
    f.Ay = v.z * n.x - v.x * n.z;
    f.By = u.x * n.z - u.z * n.x;
    f.Cy = u.z * v.x - u.x * v.z;
    f.Az = v.x * n.y - v.y * n.x;
    f.Bz = u.y * n.x - u.x * n.y;
    f.Cz = u.x * v.y - u.y * v.x;
    f.Ex = E.x;
    f.Ey = E.y;
    f.Ez = E.z;
    f.TexX1 = TexX1;
    f.TexX2 = TexX2;
    f.TexY1 = TexY1;
    f.TexY2 = TexY2;
    f.Wt = texture->Width();
    f.Ht = texture->Height();

    // x of every column and x * A, once for the pass.
    const double sign = E.z > 0 ? 1 : -1;
    Columns cols;
    const std::size_t padded = static_cast<std::size_t>(W) + MaxLanes;
    cols.X.assign(padded, 0);
    cols.XAx.assign(padded, 0);
    cols.XAy.assign(padded, 0);
    cols.XAz.assign(padded, 0);
    cols.FloatAx.assign(padded, 0);
    cols.FloatAy.assign(padded, 0);
    cols.FloatAz.assign(padded, 0);
    for (int column = 0; column < W; ++column) {
        const double x = PixelToX(column);
        cols.X[column] = x;
        cols.XAx[column] = x * f.Ax;
        cols.XAy[column] = x * f.Ay;
        cols.XAz[column] = sign * (x * f.Az);
        cols.FloatAx[column] = static_cast<float>(cols.XAx[column]);
        cols.FloatAy[column] = static_cast<float>(cols.XAy[column]);
        cols.FloatAz[column] = static_cast<float>(cols.XAz[column]);
    }

    SpanSetup setup;
    setup.Sign = sign;
    setup.XMax = std::max(std::fabs(cols.X[0]), std::fabs(cols.X[W - 1]));
    setup.ScaleX = ScaleX;
    setup.ShiftX = ShiftX;
    setup.W = W;

    // What the sweep of every row shares.
    SweepSetup sweep;
    sweep.frame = &f;
    sweep.columns = &cols;
    sweep.texels = texture->Bits();
    sweep.texelStride = static_cast<double>(texture->BytesPerLine());
    const double kx = f.Wt / (f.TexX2 - f.TexX1), ky = f.Ht / (f.TexY2 - f.TexY1);
    sweep.baseX = (f.Ex - f.TexX1) * kx;
    sweep.baseY = (f.Ey - f.TexY1) * ky;
    sweep.Cz = sign * f.Cz;
    sweep.ezkx = sign * (f.Ez * kx);
    sweep.ezky = sign * (f.Ez * ky);
    // The fast index differs from the reference's (plus one half) by less
    // than 16 units of roundoff of |index| + 1 + kx (|E.x| + |TexX1| + |Sx|),
    // for |index| up to Wt + 2 (the sweep draws below Wt + 1); the bound below
    // is 128 units of a larger sum.
    sweep.floorX = f.Wt + 3 + std::fabs(kx) * (std::fabs(f.Ex) + 2 * std::fabs(f.TexX1) + 1);
    sweep.floorY = f.Ht + 3 + std::fabs(ky) * (std::fabs(f.Ey) + 2 * std::fabs(f.TexY1) + 1);
    const double tolerance = 0x1p-46;

    const SweepFunction sweepRow = Sweeper(ChosenUnit());
    const FloatSweepFunction floatSweepRow = FloatSweeper(ChosenUnit());
    const auto moderate = [](double value) { return std::fabs(value) < 1e100; };
    const bool moderateEye = moderate(E.x) && moderate(E.y) && moderate(E.z) && std::fabs(E.z) > 1e-100
                             && std::fabs(f.TexX2 - f.TexX1) > 1e-100 && std::fabs(f.TexY2 - f.TexY1) > 1e-100
                             && moderate(f.TexX1) && moderate(f.TexY1);
    std::uint8_t *lastDrawn = nullptr;
    for (int row = 0; row < H; ++row) {
        const double y = PixelToY(row);
        RowJob job{&sweep, y, y * f.Bx, y * f.By, sign * (y * f.Bz), 0, 0};
        const Span span = ColumnSpan(setup, f, job.Yx, job.Yy, y * f.Bz, false);
        if (span.first > span.last)
            continue;
        // Bounds of |Sx|, |Sy| and |Sz| over the row.
        const double Mx = (setup.XMax * std::fabs(f.Ax) + std::fabs(job.Yx) + std::fabs(f.Cx)) * (1 + 0x1p-50);
        const double My = (setup.XMax * std::fabs(f.Ay) + std::fabs(job.Yy) + std::fabs(f.Cy)) * (1 + 0x1p-50);
        const double Mz = setup.XMax * std::fabs(f.Az) + std::fabs(y * f.Bz) + std::fabs(f.Cz);
        const double tolX = tolerance * (sweep.floorX + std::fabs(kx) * Mx);
        const double tolY = tolerance * (sweep.floorY + std::fabs(ky) * My);
        job.halfX = 0.5 - tolX;
        job.halfY = 0.5 - tolY;
        // The error bound needs moderate magnitudes (no overflow, no underflow
        // of E.z * kx); anything else is evaluated pixel by pixel. Single
        // precision where its tolerance allows, double where not.
        const double big = 1e100;
        const bool sweepable = moderateEye && Mx < big && My < big && Mz < big;
        // Sz is monotonic along the row: its least value is at an end of the
        // span.
        const double zFirst = (cols.XAz[span.first] + job.Yz) + sweep.Cz;
        const double zLast = (cols.XAz[span.last] + job.Yz) + sweep.Cz;
        FloatRow floatRow{&sweep, y, static_cast<float>(job.Yx + f.Cx), static_cast<float>(job.Yy + f.Cy),
                          static_cast<float>(job.Yz + sweep.Cz), 0, 0, 0};
        std::uint8_t *line = Image.ScanLine(row);
        std::uint8_t *drawn = nullptr;
        if (sweepable && SinglePrecisionAllowed()
            && FloatTolerances(sweep, std::min(zFirst, zLast) - 4 * Unit * Mz, Mx, My, Mz, tolX, tolY, floatRow))
            drawn = floatSweepRow(floatRow, span, line);
        else if (sweepable)
            drawn = sweepRow(job, span, line);
        else
            drawn = SettleRow(sweep, y, span, line);
        if (drawn != nullptr)
            lastDrawn = drawn;
    }

    // The texel fields hold the last texel drawn; its bytes are in the image.
    if (lastDrawn != nullptr) {
        TexelB = lastDrawn[0];
        TexelG = lastDrawn[1];
        TexelR = lastDrawn[2];
    }

    // PlaneX and PlaneY hold the hit point of the last pixel in front of the eye.
    for (int row = H - 1; row >= 0; --row) {
        const double y = PixelToY(row);
        const Span span = ColumnSpan(setup, f, y * f.Bx, y * f.By, y * f.Bz, true);
        for (int column = span.last; column >= span.first; --column) {
            double planeX, planeY;
            int texelColumn, texelRow;
            if (EvaluatePixel(f, cols.X[column], y, planeX, planeY, texelColumn, texelRow) != Outcome::Behind) {
                PlaneX = planeX;
                PlaneY = planeY;
                return;
            }
        }
    }
}

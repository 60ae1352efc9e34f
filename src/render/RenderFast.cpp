#include "RenderFast.h"
#include "PixelLine.h"
#include "RowBands.h"
#include "ViewState.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <atomic>
#include <cstdint>
#include <immintrin.h>
#include <limits>
#include <vector>

namespace {
constexpr double Unit = 0x1p-53; // unit roundoff of a double
constexpr double Infinity = std::numeric_limits<double>::infinity();

// What one pass holds constant: the pixel's line and the texture's size.
struct Frame : PixelLine {
    Frame(const ViewState &view, int Wt, int Ht)
        : PixelLine(view)
        , Wt(Wt)
        , Ht(Ht)
    {
    }
    int Wt, Ht;
};

enum class Outcome { Behind, White, Texel };

// One pixel exactly as the reference evaluates it. planeX and planeY are set
// unless the hit lies behind the eye; column and row when a texel is drawn.
Outcome EvaluatePixel(const Frame &f, double x, double y, double &planeX, double &planeY, int &column,
                      int &row)
{
    const Vector S = f.Direction(x, y);
    if (!InFront(f, S.z))
        return Outcome::Behind;
    HitPoint(f, S.x, S.y, S.z, planeX, planeY);
    double u = 0, v = 0;
    TexelCoordinates(f, planeX, planeY, f.Wt, f.Ht, u, v);
    return TexelUnder(u, v, f.Wt, f.Ht, column, row) ? Outcome::Texel : Outcome::White;
}

// Per-column values of a pass: x of the column and x times A, padded with
// zeros to whole vectors. XAz carries the sign of E.z (see SweepSetup).
struct Columns {
    std::vector<double> X, XAx, XAy, XAz;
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
    const double Mx = p.XMax * std::fabs(f.A.x) + std::fabs(Yx) + std::fabs(f.C.x);
    const double My = p.XMax * std::fabs(f.A.y) + std::fabs(Yy) + std::fabs(f.C.y);
    const double Mz = p.XMax * std::fabs(f.A.z) + std::fabs(Yz) + std::fabs(f.C.z);
    const double Kx = Yx + f.C.x, Ky = Yy + f.C.y, Kz = Yz + f.C.z;

    double low = -Infinity, high = Infinity;
    bool empty = false, unsure = false;
    // Keeps the x where Sign * (L . S(x)) >= -slack, L = (lx, ly, lz).
    const auto keep = [&](double lx, double ly, double lz) {
        const double alpha = p.Sign * (lx * f.A.x + ly * f.A.y + lz * f.A.z);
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
        const double mx = 1e-6 + 64 * Unit * (std::fabs(f.E.x) + Mx + 40);
        const double my = 1e-6 + 64 * Unit * (std::fabs(f.E.y) + My + 40);
        const double loX = f.TexX1 - (f.TexX2 - f.TexX1) / f.Wt - mx, hiX = f.TexX2 + mx;
        const double loY = f.TexY1 - (f.TexY2 - f.TexY1) / f.Ht - my, hiY = f.TexY2 + my;
        keep(-f.E.z, 0, f.E.x - loX);
        keep(f.E.z, 0, hiX - f.E.x);
        keep(0, -f.E.z, f.E.y - loY);
        keep(0, f.E.z, hiY - f.E.y);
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
    double kx, ky;              // texel columns per world unit, rows likewise
    double baseX, baseY;        // (E.x - TexX1) * kx, likewise for rows
    // The z component of S carries the sign of E.z, and so do these two:
    // negation is exact, so the sweep's indices do not change, and a pixel
    // in front of the eye simply has a positive Sz.
    double Cz;                  // Cz
    double ezkx, ezky;          // E.z * kx, likewise for rows
    double floorX, floorY;      // the error bound's part that does not depend on the row
    double axPerColumn;         // Ax / ScaleX: how Sx grows from one column to the next
    double ayPerColumn;         // likewise Sy
};

// One row of the double-precision sweep.
struct RowJob {
    const SweepSetup *setup;
    double y, Yx, Yy, Yz; // y of the row, y * B as the reference rounds it (Yz signed)
    double halfX, halfY;  // 1/2 less the error bound of the fast indices
};

// Pixels evaluated exactly, as the reference does, because no shortcut could
// settle them; read by the benchmark.
std::atomic<long long> ExactCount{0};

constexpr std::uint8_t White[3] = {255, 255, 255};

// One pixel as the reference evaluates it: its texel or white. Returns
// whether it drew a texel.
[[gnu::noinline]] bool DrawExact(const SweepSetup &s, double x, double y, std::uint8_t *pixel)
{
    ExactCount.fetch_add(1, std::memory_order_relaxed);
    double planeX, planeY;
    int texelColumn, texelRow;
    if (EvaluatePixel(*s.frame, x, y, planeX, planeY, texelColumn, texelRow) != Outcome::Texel) {
        std::memcpy(pixel, White, 3);
        return false;
    }
    const std::ptrdiff_t offset = texelRow * static_cast<std::ptrdiff_t>(s.texelStride) + 3 * texelColumn;
    std::memcpy(pixel, s.texels + offset, 3);
    return true;
}

void PaintWhite(std::uint8_t *line, int first, int last)
{
    if (first <= last)
        std::memset(line + 3 * static_cast<std::ptrdiff_t>(first), 255, 3 * static_cast<std::size_t>(last - first + 1));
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

// Columns first..last of one row, each pixel divided on its own: the pixels
// whose texel the fast indices settle are drawn from them, four at a time;
// every other pixel is evaluated as the reference does (white or its texel).
// Returns the last pixel drawn, or null.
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
    const Doubles cx = splat(f.C.x), cy = splat(f.C.y), cz = splat(s.Cz);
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
            else if (!DrawExact(s, cols.X[column + lane], job.y, pixel))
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

// The texel indices of a row, stepped column by column in fixed point with
// 32 fraction bits. At column c a stepped value is
// (At + (c - First) * Step) / 2^32, the row's affine model of the index plus
// the tolerance; integer steps add no error of their own.
struct IndexSteps {
    std::int64_t At = 0;
    std::int64_t Step = 0;
};

struct AffineRow {
    const SweepSetup *setup;
    double y;             // y of the row
    int First;            // the column where both steps start
    IndexSteps Col, Row;
    std::uint32_t Guard;  // twice the tolerance, in 2^-32 texels
    int stride;           // bytes from one texture row to the next
};

constexpr std::int64_t FixedOne = std::int64_t{1} << 32;

// The affine model of columns span.first..span.last of one row, or false when
// its error bound is too wide to be of use (a row near the horizon, hit
// points far out, a frame whose Sz changes along the row, magnitudes out of
// range).
//
// The bound. Take the row's exact S as a function of the column,
// S(c) = (c - ShiftX) / ScaleX * A + (y B + C), y B rounded as the reference
// rounds it, and the exact index
//   g(c) = base - E.z kx Sx(c) / Sz(c).
// The reference's index differs from g(c) by
//  - the rounding of its S: each component within d = 6 u M of exact (u the
//    unit roundoff, M the bound of |x A| + |y B| + |C| over the row: x is
//    rounded twice, the product once, the two sums once each), which moves
//    the index by at most (|E.z kx| dx + T dz) / Sz,least, T bounding
//    |E.z kx Sx / Sz| over the span (from S at its ends, as S is affine);
//  - the rounding of the hit point, ((E.z - Sz) Sx + (E.x - Sx)(-Sz)) / (-Sz):
//    within 4.2 u (|E.x| + |Sx| + |PlaneX|) of E.x - E.z Sx / Sz, since
//    |E.z - Sz| |Sx| / |Sz| <= |E.x - PlaneX| + |Sx|; times kx for the index,
//    whose own three roundings add 3.1 u (|base| + T + 1).
// The model replaces Sz(c) by its value z at the first column of the span:
// that changes the index by at most T |Sz(c) - z| / Sz,least, with
// |Sz(c) - z| at most its largest value at the other end plus dz; its
// constants base and E.z kx / z are rounded (3.1 u of |base|, 4.2 u of T). Its
// start value and slope are worked out in double precision (|w| dx plus
// 2.1 u of the magnitudes; the slope within 2.1 u, times the span's width)
// and truncated to fixed point (less than 2^-32 at the start and per
// column). The sum E of all these is a bound on |reference - stepped model|;
// the tolerance is 2 E.
//
// A stepped value G settles the pixel when it lies at least the tolerance
// from every integer: then the reference's index lies strictly between the
// same two integers n < index < n + 1, so it truncates to n for n >= 0, to 0
// for n = -1 (the low-edge margin) and to outside the texture for n < -1 or
// n >= the texture's size. Stepping G + tolerance instead of G, the pixel
// settles when the fraction is at least twice the tolerance, and n is the
// integer part.
bool AffineRowModel(const SweepSetup &s, const RowJob &job, Span span, double Mx, double My, double Mz,
                    AffineRow &model)
{
    const Frame &f = *s.frame;
    const Columns &cols = *s.columns;
    const double u = Unit;
    const int c0 = span.first, c1 = span.last;
    const double width = c1 - c0;
    // S at both ends of the span, as the reference rounds it (Sz signed).
    const double sx0 = (cols.XAx[c0] + job.Yx) + f.C.x, sx1 = (cols.XAx[c1] + job.Yx) + f.C.x;
    const double sy0 = (cols.XAy[c0] + job.Yy) + f.C.y, sy1 = (cols.XAy[c1] + job.Yy) + f.C.y;
    const double sz0 = (cols.XAz[c0] + job.Yz) + s.Cz, sz1 = (cols.XAz[c1] + job.Yz) + s.Cz;
    const double dx = 6 * u * Mx, dy = 6 * u * My, dz = 6 * u * Mz;
    // Every pixel of the span lies in front of the eye, with room to spare.
    const double zLeast = std::min(sz0, sz1) - dz;
    if (!(zLeast > 1e-200))
        return false;
    const double z = sz0;
    // Reciprocals rounded once: the factor 2 between the bound and the
    // tolerance covers more than their rounding.
    const double overLeast = 1 / zLeast, overZ = 1 / z;
    const double bend = (std::fabs(sz1 - z) + dz) * overLeast;

    // The error bound of one index, its start value and slope per column.
    const auto bound = [&](double s0, double s1, double d, double M, double eye, double ezk, double k, double base,
                           double perColumn, double &start, double &slope) {
        const double T = std::fabs(ezk) * (std::max(std::fabs(s0), std::fabs(s1)) + d) * overLeast * (1 + 1e-12);
        const double hit = std::fabs(eye) + T / std::fabs(k);
        const double w = ezk * overZ;
        start = base - w * s0;
        slope = -(w * perColumn);
        if (!(T + std::fabs(base) < 0x1p29) || !(std::fabs(slope) * width < 0x1p30))
            return Infinity;
        const double reference = std::fabs(k) * 4.2 * u * (std::fabs(eye) + M + hit)
                                 + 3.1 * u * (std::fabs(base) + T + 1) + (std::fabs(ezk) * d + T * dz) * overLeast;
        const double affine = 4.2 * u * (std::fabs(base) + T) + T * bend;
        const double evaluation = std::fabs(w) * d + 2.1 * u * (std::fabs(base) + T) + 2.1 * u * std::fabs(slope) * width;
        const double fixed = 0x1p-32 * (width + 1);
        return reference + affine + evaluation + fixed;
    };
    double startX, slopeX, startY, slopeY;
    const double errorX = bound(sx0, sx1, dx, Mx, f.E.x, s.ezkx, s.kx, s.baseX, s.axPerColumn, startX, slopeX);
    const double errorY = bound(sy0, sy1, dy, My, f.E.y, s.ezky, s.ky, s.baseY, s.ayPerColumn, startY, slopeY);
    const double tolerance = 2 * std::max(errorX, errorY) * (1 + 1e-9) + 0x1p-32;
    if (!(tolerance < 0x1p-6))
        return false;
    const auto tol = static_cast<std::int64_t>(std::ceil(tolerance * 0x1p32));
    model.setup = &s;
    model.y = job.y;
    model.First = c0;
    // Truncated to fixed point: less than 2^-32 off.
    model.Col = {static_cast<std::int64_t>(startX * 0x1p32) + tol, static_cast<std::int64_t>(slopeX * 0x1p32)};
    model.Row = {static_cast<std::int64_t>(startY * 0x1p32) + tol, static_cast<std::int64_t>(slopeY * 0x1p32)};
    model.Guard = static_cast<std::uint32_t>(2 * tol);
    model.stride = static_cast<int>(s.texelStride);
    return true;
}

// The least k from first to last with at + k * step >= bound, for step > 0;
// last + 1 when there is none. Estimated in double precision, then settled
// by exact integer steps (the estimate is off by a column at most, unless the
// step is tiny).
std::int64_t FirstAtLeast(const IndexSteps &steps, std::int64_t bound, std::int64_t first, std::int64_t last)
{
    const double estimate = static_cast<double>(bound - steps.At) / static_cast<double>(steps.Step);
    std::int64_t k = !(estimate > first) ? first : estimate > last + 1 ? last + 1 : static_cast<std::int64_t>(estimate);
    while (k > first && steps.At + (k - 1) * steps.Step >= bound)
        --k;
    while (k <= last && steps.At + k * steps.Step < bound)
        ++k;
    return k;
}

// Narrows [first, last] to the k with low <= at + k * step < high.
void StepRange(const IndexSteps &steps, std::int64_t low, std::int64_t high, std::int64_t &first, std::int64_t &last)
{
    if (first > last)
        return;
    if (steps.Step > 0) {
        const std::int64_t from = FirstAtLeast(steps, low, first, last);
        last = FirstAtLeast(steps, high, first, last) - 1;
        first = from;
    } else if (steps.Step < 0) {
        // The same for -k, along which the values grow.
        const IndexSteps mirrored{steps.At, -steps.Step};
        const std::int64_t from = FirstAtLeast(mirrored, low, -last, -first);
        const std::int64_t to = FirstAtLeast(mirrored, high, -last, -first) - 1;
        first = -to;
        last = -from;
    } else if (!(low <= steps.At && steps.At < high)) {
        last = first - 1;
    }
}

// The columns of the span where both stepped indices lie from `low` (in
// whole texels) up to the texture's size plus twice the tolerance. For low =
// -1: outside them every pixel is white (its index lies below -1 or at or
// beyond the size), inside them a pixel draws a texel unless it does not
// settle. Empty when first > last.
Span InsideColumns(const AffineRow &model, Span span, int Wt, int Ht, int low)
{
    std::int64_t first = span.first - model.First, last = span.last - model.First;
    StepRange(model.Col, low * FixedOne, Wt * FixedOne + model.Guard, first, last);
    StepRange(model.Row, low * FixedOne, Ht * FixedOne + model.Guard, first, last);
    if (first > last)
        return {};
    return {static_cast<int>(model.First + first), static_cast<int>(model.First + last)};
}

// One pixel of an affine row from its stepped indices; returns the pixel
// when it drew a texel.
[[gnu::always_inline]] inline std::uint8_t *StepPixel(const AffineRow &model, std::int64_t col, std::int64_t row,
                                                      int column, std::uint8_t *line)
{
    std::uint8_t *pixel = line + 3 * column;
    if (static_cast<std::uint32_t>(col) < model.Guard || static_cast<std::uint32_t>(row) < model.Guard)
        return DrawExact(*model.setup, model.setup->columns->X[column], model.y, pixel) ? pixel : nullptr;
    const int c = std::max(static_cast<int>(col >> 32), 0), r = std::max(static_cast<int>(row >> 32), 0);
    std::memcpy(pixel, model.setup->texels + (r * model.stride + 3 * c), 3);
    return pixel;
}

// Columns first..last of an affine row, one pixel at a time; returns the last
// pixel drawn, or null.
std::uint8_t *AffineSweepBaseline(const AffineRow &model, int first, int last, std::uint8_t *line)
{
    const std::int64_t colStep = model.Col.Step, rowStep = model.Row.Step;
    std::int64_t col = model.Col.At + (first - model.First) * colStep;
    std::int64_t row = model.Row.At + (first - model.First) * rowStep;
    const std::uint8_t *texels = model.setup->texels;
    const std::uint32_t guard = model.Guard;
    const int stride = model.stride;
    std::uint8_t *lastDrawn = nullptr;
    std::uint8_t *pixel = line + 3 * first;
    // All but the last pixel take 4 bytes, the fourth overwritten by the
    // next pixel (the texture keeps a spare byte after its last row).
    for (int column = first; column < last; ++column, col += colStep, row += rowStep, pixel += 3) {
        if (static_cast<std::uint32_t>(col) < guard || static_cast<std::uint32_t>(row) < guard) [[unlikely]] {
            if (DrawExact(*model.setup, model.setup->columns->X[column], model.y, pixel))
                lastDrawn = pixel;
            continue;
        }
        const int c = std::max(static_cast<int>(col >> 32), 0), r = std::max(static_cast<int>(row >> 32), 0);
        std::memcpy(pixel, texels + (r * stride + 3 * c), 4);
        lastDrawn = pixel;
    }
    if (first <= last)
        if (std::uint8_t *drawn = StepPixel(model, col, row, last, line))
            lastDrawn = drawn;
    return lastDrawn;
}

// Stepped values of four pixels k + a, ..., k + d, one to a 64-bit lane.
__attribute__((target("avx2"))) inline __m256i Lanes(const IndexSteps &steps, std::int64_t k, int a, int b, int c,
                                                     int d)
{
    return _mm256_setr_epi64x(steps.At + (k + a) * steps.Step, steps.At + (k + b) * steps.Step,
                              steps.At + (k + c) * steps.Step, steps.At + (k + d) * steps.Step);
}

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

// The same eight pixels at a time, for columns where both indices are at
// least 0 (the caller leaves the low-edge margin to AffineSweepBaseline). The
// stepped indices of a group of eight are held as 64-bit lanes: pixels 0, 1,
// 4, 5 in one register and 2, 3, 6, 7 in another, so that picking the high
// (or low) 32-bit halves of both gives the integer parts (or fractions) of
// all eight in pixel order. The texels are gathered as 4-byte words (the
// texture keeps a spare byte after its last row), packed to 24 bytes and
// stored under a mask, never past the last column.
__attribute__((target("avx2"))) std::uint8_t *AffineSweepAvx2(const AffineRow &model, int first, int last,
                                                              std::uint8_t *line)
{
    const std::int64_t k = first - model.First;
    __m256i colLow = Lanes(model.Col, k, 0, 1, 4, 5), colHigh = Lanes(model.Col, k, 2, 3, 6, 7);
    __m256i rowLow = Lanes(model.Row, k, 0, 1, 4, 5), rowHigh = Lanes(model.Row, k, 2, 3, 6, 7);
    const __m256i colStep = _mm256_set1_epi64x(8 * model.Col.Step), rowStep = _mm256_set1_epi64x(8 * model.Row.Step);
    const __m256i guard = _mm256_set1_epi32(static_cast<int>(model.Guard));
    const __m256i stride = _mm256_set1_epi32(model.stride);
    // Three bytes of each 4-byte texel, four texels to 12 bytes in each half;
    // then the two halves' 12 bytes side by side.
    const __m256i pack = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1, 0, 1, 2, 4, 5, 6, 8,
                                          9, 10, 12, 13, 14, -1, -1, -1, -1);
    const __m256i join = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 7, 7);
    const __m256i sixWords = _mm256_setr_epi32(-1, -1, -1, -1, -1, -1, 0, 0);
    const int *texels = reinterpret_cast<const int *>(model.setup->texels);

    std::uint8_t *lastDrawn = nullptr;
    std::uint8_t *pixel = line + 3 * first;
    int column = first;
    for (int groups = (last - first + 1) / 8; groups > 0; --groups, column += 8, pixel += 24) {
        // Settled where both fractions are at least the guard (unsigned).
        const __m256i fractions = _mm256_min_epu32(LowHalves(colLow, colHigh), LowHalves(rowLow, rowHigh));
        const __m256i settled = _mm256_cmpeq_epi32(_mm256_max_epu32(fractions, guard), fractions);
        if (_mm256_movemask_epi8(settled) == -1) [[likely]] {
            const __m256i c = HighHalves(colLow, colHigh), r = HighHalves(rowLow, rowHigh);
            const __m256i offsets = _mm256_add_epi32(_mm256_mullo_epi32(r, stride), _mm256_add_epi32(_mm256_add_epi32(c, c), c));
            const __m256i words = _mm256_i32gather_epi32(texels, offsets, 1);
            const __m256i bytes = _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(words, pack), join);
            _mm256_maskstore_epi32(reinterpret_cast<int *>(pixel), sixWords, bytes);
            lastDrawn = pixel + 21;
        } else {
            std::int64_t col = model.Col.At + (column - model.First) * model.Col.Step;
            std::int64_t row = model.Row.At + (column - model.First) * model.Row.Step;
            for (int lane = 0; lane < 8; ++lane, col += model.Col.Step, row += model.Row.Step)
                if (std::uint8_t *drawn = StepPixel(model, col, row, column + lane, line))
                    lastDrawn = drawn;
        }
        colLow = _mm256_add_epi64(colLow, colStep);
        colHigh = _mm256_add_epi64(colHigh, colStep);
        rowLow = _mm256_add_epi64(rowLow, rowStep);
        rowHigh = _mm256_add_epi64(rowHigh, rowStep);
    }
    if (column <= last)
        if (std::uint8_t *drawn = AffineSweepBaseline(model, column, last, line))
            lastDrawn = drawn;
    return lastDrawn;
}

using SweepFunction = std::uint8_t *(*)(const RowJob &, Span, std::uint8_t *);
using AffineSweepFunction = std::uint8_t *(*)(const AffineRow &, int, int, std::uint8_t *);

SweepFunction Sweeper(VectorUnit unit)
{
    return unit == VectorUnit::Avx2 ? SweepRowAvx2 : SweepRowBaseline;
}

AffineSweepFunction AffineSweeper(VectorUnit unit)
{
    return unit == VectorUnit::Avx2 ? AffineSweepAvx2 : AffineSweepBaseline;
}

bool &AffineRowsAllowed()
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
        if (DrawExact(s, s.columns->X[column], y, line + 3 * column))
            lastDrawn = line + 3 * column;
    return lastDrawn;
}

// The pass's named steps: the setup of what every row shares, a row (the
// columns that can hit the square, swept pixel by pixel or stepped), and
// the fields the reference leaves behind. The setup's parts point at each
// other: a pass stays where it was made.
class FastPass {
public:
    FastPass(ViewState &view, const Bitmap &texture);
    FastPass(const FastPass &) = delete;
    FastPass &operator=(const FastPass &) = delete;

    // One row, every pixel written once; returns the last pixel drawn with a
    // texel, or null.
    std::uint8_t *Row(int row) const;
    // The texel fields and the hit point as the reference leaves them: the
    // last texel drawn (lastOfRow holds each row's) and the hit point of the
    // last pixel in front of the eye.
    void LeaveFields(const std::vector<std::uint8_t *> &lastOfRow) const;

private:
    // Columns span.first..span.last of a row whose affine model holds: white
    // but for the columns where the stepped indices lie inside the texture.
    std::uint8_t *SteppedRow(const AffineRow &model, Span span, std::uint8_t *line) const;

    ViewState &View;
    const int W;
    const double Sign; // of E.z
    const Frame F;
    Columns Cols;
    SpanSetup Spans;
    SweepSetup Sweep;
    SweepFunction SweepRow;
    AffineSweepFunction AffineSweep;
    bool AffineRows;
    bool ModerateEye; // magnitudes for which the error bounds hold
};

FastPass::FastPass(ViewState &view, const Bitmap &texture)
    : View(view)
    , W(view.Image.Width())
    , Sign(view.Eye.z > 0 ? 1 : -1)
    , F(view, texture.Width(), texture.Height())
{
    const Frame &f = F;
    // x of every column and x * A, once for the pass.
    const std::size_t padded = static_cast<std::size_t>(W) + MaxLanes;
    Cols.X.assign(padded, 0);
    Cols.XAx.assign(padded, 0);
    Cols.XAy.assign(padded, 0);
    Cols.XAz.assign(padded, 0);
    for (int column = 0; column < W; ++column) {
        const double x = view.PixelToX(column);
        Cols.X[column] = x;
        Cols.XAx[column] = x * f.A.x;
        Cols.XAy[column] = x * f.A.y;
        Cols.XAz[column] = Sign * (x * f.A.z);
    }

    Spans.Sign = Sign;
    Spans.XMax = std::max(std::fabs(Cols.X[0]), std::fabs(Cols.X[W - 1]));
    Spans.ScaleX = f.ScaleX;
    Spans.ShiftX = f.ShiftX;
    Spans.W = W;

    Sweep.frame = &F;
    Sweep.columns = &Cols;
    Sweep.texels = texture.Bits();
    Sweep.texelStride = static_cast<double>(texture.BytesPerLine());
    const double kx = f.Wt / (f.TexX2 - f.TexX1), ky = f.Ht / (f.TexY2 - f.TexY1);
    Sweep.kx = kx;
    Sweep.ky = ky;
    Sweep.baseX = (f.E.x - f.TexX1) * kx;
    Sweep.baseY = (f.E.y - f.TexY1) * ky;
    Sweep.Cz = Sign * f.C.z;
    Sweep.ezkx = Sign * (f.E.z * kx);
    Sweep.ezky = Sign * (f.E.z * ky);
    Sweep.axPerColumn = f.A.x / f.ScaleX;
    Sweep.ayPerColumn = f.A.y / f.ScaleX;
    // The fast index differs from the reference's (plus one half) by less
    // than 16 units of roundoff of |index| + 1 + kx (|E.x| + |TexX1| + |Sx|),
    // for |index| up to Wt + 2 (the sweep draws below Wt + 1); the bound
    // used in Row is 128 units of a larger sum.
    Sweep.floorX = f.Wt + 3 + std::fabs(kx) * (std::fabs(f.E.x) + 2 * std::fabs(f.TexX1) + 1);
    Sweep.floorY = f.Ht + 3 + std::fabs(ky) * (std::fabs(f.E.y) + 2 * std::fabs(f.TexY1) + 1);

    const VectorUnit unit = ActiveVectorUnit();
    SweepRow = Sweeper(unit);
    AffineSweep = AffineSweeper(unit);
    AffineRows = AffineRowsAllowed();
    const auto moderate = [](double value) { return std::fabs(value) < 1e100; };
    const Vector &E = f.E;
    ModerateEye = moderate(E.x) && moderate(E.y) && moderate(E.z) && std::fabs(E.z) > 1e-100
                  && std::fabs(f.TexX2 - f.TexX1) > 1e-100 && std::fabs(f.TexY2 - f.TexY1) > 1e-100
                  && moderate(f.TexX1) && moderate(f.TexY1);
}

std::uint8_t *FastPass::SteppedRow(const AffineRow &model, Span span, std::uint8_t *line) const
{
    const Span inside = InsideColumns(model, span, F.Wt, F.Ht, -1);
    if (inside.first > inside.last) {
        PaintWhite(line, span.first, span.last);
        return nullptr;
    }
    PaintWhite(line, span.first, inside.first - 1);
    PaintWhite(line, inside.last + 1, span.last);
    // The low-edge margin (an index from -1 to 0) lies at the ends.
    const Span main = InsideColumns(model, inside, F.Wt, F.Ht, 0);
    if (main.first > main.last)
        return AffineSweepBaseline(model, inside.first, inside.last, line);
    std::uint8_t *lastDrawn = nullptr;
    if (inside.first < main.first)
        lastDrawn = AffineSweepBaseline(model, inside.first, main.first - 1, line);
    if (std::uint8_t *drawn = AffineSweep(model, main.first, main.last, line))
        lastDrawn = drawn;
    if (main.last < inside.last)
        if (std::uint8_t *drawn = AffineSweepBaseline(model, main.last + 1, inside.last, line))
            lastDrawn = drawn;
    return lastDrawn;
}

std::uint8_t *FastPass::Row(int row) const
{
    const Frame &f = F;
    std::uint8_t *line = View.Image.ScanLine(row);
    const double y = View.PixelToY(row);
    RowJob job{&Sweep, y, y * f.B.x, y * f.B.y, Sign * (y * f.B.z), 0, 0};
    // Bounds of |Sx|, |Sy| and |Sz| over the row.
    const double Mx = (Spans.XMax * std::fabs(f.A.x) + std::fabs(job.Yx) + std::fabs(f.C.x)) * (1 + 0x1p-50);
    const double My = (Spans.XMax * std::fabs(f.A.y) + std::fabs(job.Yy) + std::fabs(f.C.y)) * (1 + 0x1p-50);
    const double Mz = (Spans.XMax * std::fabs(f.A.z) + std::fabs(y * f.B.z) + std::fabs(f.C.z)) * (1 + 0x1p-50);
    // The error bounds need moderate magnitudes (no overflow, no underflow
    // of E.z * kx); anything else is evaluated pixel by pixel.
    const double big = 1e100;
    const bool moderateRow = ModerateEye && Mx < big && My < big && Mz < big;

    // Most rows lie wholly in front of the eye with hit points not too far
    // out: the model holds for the whole row.
    AffineRow model;
    const Span whole{0, W - 1};
    if (AffineRows && moderateRow && AffineRowModel(Sweep, job, whole, Mx, My, Mz, model))
        return SteppedRow(model, whole, line);

    // Otherwise only the columns that can hit the square are visited.
    const Span span = ColumnSpan(Spans, f, job.Yx, job.Yy, y * f.B.z, false);
    if (span.first > span.last) {
        PaintWhite(line, 0, W - 1);
        return nullptr;
    }
    PaintWhite(line, 0, span.first - 1);
    PaintWhite(line, span.last + 1, W - 1);
    if (!moderateRow)
        return SettleRow(Sweep, y, span, line);
    if (AffineRows && AffineRowModel(Sweep, job, span, Mx, My, Mz, model))
        return SteppedRow(model, span, line);

    // A reciprocal for every pixel.
    const double tolerance = 0x1p-46;
    const double tolX = tolerance * (Sweep.floorX + std::fabs(Sweep.kx) * Mx);
    const double tolY = tolerance * (Sweep.floorY + std::fabs(Sweep.ky) * My);
    job.halfX = 0.5 - tolX;
    job.halfY = 0.5 - tolY;
    return SweepRow(job, span, line);
}

void FastPass::LeaveFields(const std::vector<std::uint8_t *> &lastOfRow) const
{
    // The texel fields hold the last texel drawn; its bytes are in the image.
    for (auto drawn = lastOfRow.rbegin(); drawn != lastOfRow.rend(); ++drawn)
        if (const std::uint8_t *lastDrawn = *drawn) {
            View.TexelB = lastDrawn[0];
            View.TexelG = lastDrawn[1];
            View.TexelR = lastDrawn[2];
            break;
        }

    // PlaneX and PlaneY hold the hit point of the last pixel in front of the eye.
    for (int row = View.Image.Height() - 1; row >= 0; --row) {
        const double y = View.PixelToY(row);
        const Span span = ColumnSpan(Spans, F, y * F.B.x, y * F.B.y, y * F.B.z, true);
        for (int column = span.last; column >= span.first; --column) {
            double planeX, planeY;
            int texelColumn, texelRow;
            if (EvaluatePixel(F, Cols.X[column], y, planeX, planeY, texelColumn, texelRow) != Outcome::Behind) {
                View.PlaneX = planeX;
                View.PlaneY = planeY;
                return;
            }
        }
    }
}
} // namespace

void RenderFastPass(ViewState &view, const Bitmap *texture)
{
    const int W = view.Image.Width();
    const int H = view.Image.Height();
    const double Ez = view.Eye.z;
    // Nothing to sample, or nothing lies in front of an eye in the plane.
    if (texture == nullptr || texture->IsEmpty() || !(Ez > 0 || Ez < 0) || W <= 0 || H <= 0) {
        view.FillImage(255, 255, 255);
        return;
    }
    // Texel offsets are kept as 32-bit integers.
    if (texture->BytesPerLine() * texture->Height() > std::numeric_limits<int>::max()) {
        view.RenderPlaneReference(texture);
        return;
    }

    const FastPass pass(view, *texture);
    // Rows in bands, each band on one core; the rows' own last texels.
    std::vector<std::uint8_t *> lastOfRow(static_cast<std::size_t>(H), nullptr);
    constexpr double NanosecondsPerPixel = 1.0; // a pass over the square on one core, roughly
    ForEachRowBand(H, W * NanosecondsPerPixel, [&](int firstRow, int endRow) {
        for (int row = firstRow; row < endRow; ++row)
            lastOfRow[static_cast<std::size_t>(row)] = pass.Row(row);
    });
    pass.LeaveFields(lastOfRow);
}

void UseAffineRows(bool allowed)
{
    AffineRowsAllowed() = allowed;
}

long long ExactPixelCount()
{
    return ExactCount.load(std::memory_order_relaxed);
}

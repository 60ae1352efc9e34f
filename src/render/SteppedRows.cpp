#include "FastRows.h"
#include "GatherEight.h"

#include <algorithm>
#include <cmath>
#include <immintrin.h>

#pragma GCC diagnostic ignored "-Wpsabi"

namespace fastpass {
namespace {
constexpr std::int64_t FixedOne = std::int64_t{1} << 32;

} // namespace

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
// same two integers n < index < n + 1, so its floor is n: a texel for
// 0 <= n < the texture's size, outside the texture otherwise. Stepping G + tolerance instead of G, the pixel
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
    // Columns of a pass's own x lie off the mapping by up to XError more.
    const double dx = 6 * u * Mx + cols.XError * std::fabs(f.A.x);
    const double dy = 6 * u * My + cols.XError * std::fabs(f.A.y);
    const double dz = 6 * u * Mz + cols.XError * std::fabs(f.A.z);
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

namespace {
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

// The columns of the span where both stepped indices lie from 0 up to the
// texture's size plus twice the tolerance: outside them every pixel is white
// (its index lies below 0 or at or beyond the size), inside them a pixel draws
// a texel unless it does not settle. Empty when first > last.
Span InsideColumns(const AffineRow &model, Span span, int Wt, int Ht)
{
    std::int64_t first = span.first - model.First, last = span.last - model.First;
    StepRange(model.Col, 0, Wt * FixedOne + model.Guard, first, last);
    StepRange(model.Row, 0, Ht * FixedOne + model.Guard, first, last);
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

// The same eight pixels at a time, for columns where both indices are at
// least 0. The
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
    const GatherEight gather(model.Guard, model.stride, model.setup->texels);

    std::uint8_t *lastDrawn = nullptr;
    std::uint8_t *pixel = line + 3 * first;
    int column = first;
    for (int groups = (last - first + 1) / 8; groups > 0; --groups, column += 8, pixel += 24) {
        if (gather.Store(colLow, colHigh, rowLow, rowHigh, pixel)) [[likely]] {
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
} // namespace

std::uint8_t *StepRow(const AffineRow &model, Span span, AffineSweepFunction sweep, std::uint8_t *line)
{
    const int Wt = model.setup->frame->Wt, Ht = model.setup->frame->Ht;
    const Span inside = InsideColumns(model, span, Wt, Ht);
    if (inside.first > inside.last) {
        PaintWhite(line, span.first, span.last);
        return nullptr;
    }
    PaintWhite(line, span.first, inside.first - 1);
    PaintWhite(line, inside.last + 1, span.last);
    return sweep(model, inside.first, inside.last, line);
}

AffineSweepFunction AffineSweeper(VectorUnit unit)
{
    return unit == VectorUnit::Avx2 ? AffineSweepAvx2 : AffineSweepBaseline;
}
} // namespace fastpass

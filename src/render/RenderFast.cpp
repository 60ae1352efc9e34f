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
//    Anywhere else the pixel is evaluated exactly as the reference does.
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

// The widest vector the sweep uses, in doubles: the column arrays are padded
// to whole vectors.
constexpr int MaxLanes = 4;

// What the sweep of every row shares. The fast index of a texel column is
// g = (E.x - TexX1) * kx + 1/2 - (E.z * kx) * Sx * (1 / Sz), kx = Wt / (TexX2 -
// TexX1): the reference's index plus one half, from the same S, with one
// reciprocal for both indices. Rows likewise.
struct SweepSetup {
    const Frame *frame;
    const Columns *columns;
    const std::uint8_t *texels; // the texture's first row
    double texelStride;         // bytes from one texture row to the next
    double baseX, baseY;        // (E.x - TexX1) * kx + 1/2, likewise for rows
    // The z component of S carries the sign of E.z, and so do these two:
    // negation is exact, so the sweep's indices do not change, and a pixel
    // in front of the eye simply has a positive Sz.
    double Cz;                  // Cz
    double ezkx, ezky;          // E.z * kx, likewise for rows
    double floorX, floorY;      // the error bound's part that does not depend on the row
};

// One row of the sweep.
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

// The sweep is written once on GCC's generic vectors of Lanes doubles and
// compiled twice: two lanes (one SSE2 register, which every x86-64 processor
// has) and four under target("avx2"). It is inlined into both and never
// crosses a file boundary, so wide vectors are never passed in a call.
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

[[gnu::always_inline]] inline Ints ToInts(Vectors<4>::Doubles value)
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
    const auto abs = [](Doubles value) {
        const Masks magnitude = Masks{} + 0x7fffffffffffffffLL;
        return reinterpret_cast<Doubles>(reinterpret_cast<Masks>(value) & magnitude);
    };
    const auto max = [](Doubles a, Doubles b) { return a > b ? a : b; };
    const auto min = [](Doubles a, Doubles b) { return a < b ? a : b; };

    const Doubles yx = splat(job.Yx), yy = splat(job.Yy), yz = splat(job.Yz);
    const Doubles cx = splat(f.Cx), cy = splat(f.Cy), cz = splat(s.Cz);
    const Doubles baseX = splat(s.baseX), baseY = splat(s.baseY);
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

using SweepFunction = std::uint8_t *(*)(const RowJob &, Span, std::uint8_t *);

SweepFunction Sweeper(VectorUnit unit)
{
    return unit == VectorUnit::Avx2 ? SweepRowAvx2 : SweepRowBaseline;
}

VectorUnit &ChosenUnit()
{
    static VectorUnit unit = BestVectorUnit();
    return unit;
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
    for (int column = 0; column < W; ++column) {
        const double x = PixelToX(column);
        cols.X[column] = x;
        cols.XAx[column] = x * f.Ax;
        cols.XAy[column] = x * f.Ay;
        cols.XAz[column] = sign * (x * f.Az);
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
    sweep.baseX = (f.Ex - f.TexX1) * kx + 0.5;
    sweep.baseY = (f.Ey - f.TexY1) * ky + 0.5;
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
        job.halfX = 0.5 - tolerance * (sweep.floorX + std::fabs(kx) * Mx);
        job.halfY = 0.5 - tolerance * (sweep.floorY + std::fabs(ky) * My);
        // The error bound needs moderate magnitudes (no overflow, no underflow
        // of E.z * kx); anything else is evaluated pixel by pixel.
        const double big = 1e100;
        std::uint8_t *line = Image.ScanLine(row);
        std::uint8_t *drawn = moderateEye && Mx < big && My < big && Mz < big ? sweepRow(job, span, line)
                                                                              : SettleRow(sweep, y, span, line);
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

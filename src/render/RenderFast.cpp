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
// zeros to whole vectors.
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

// The vector helpers below live and are inlined in this file only, so the
// calling convention for wide vectors never crosses a file boundary.
#pragma GCC diagnostic ignored "-Wpsabi"
using Doubles = double __attribute__((vector_size(32)));
using Longs = long long __attribute__((vector_size(32)));
using Ints = int __attribute__((vector_size(16)));
constexpr int Lanes = 4;

[[gnu::always_inline]] inline Doubles Splat(double value)
{
    return Doubles{value, value, value, value};
}

[[gnu::always_inline]] inline Doubles Load(const double *from)
{
    Doubles value;
    std::memcpy(&value, from, sizeof value);
    return value;
}

[[gnu::always_inline]] inline Doubles Abs(Doubles value)
{
    constexpr long long magnitude = 0x7fffffffffffffffLL;
    return reinterpret_cast<Doubles>(reinterpret_cast<Longs>(value)
                                     & Longs{magnitude, magnitude, magnitude, magnitude});
}

[[gnu::always_inline]] inline Doubles Clamp(Doubles value, Doubles low, Doubles high)
{
    value = value < low ? low : value;
    return value > high ? high : value;
}

// What a pixel of a span comes to in the first sweep over the row.
constexpr int WhitePixel = -1; // stays white
constexpr int ExactPixel = -2; // too close to call: evaluate as the reference does
// Anything else: the byte offset of its texel in the texture.

struct RowJob {
    const Frame *frame;
    const Columns *columns;
    const Bitmap *texture;
    double y, Yx, Yy, Yz;
    double Mx, My; // bounds of |Sx| and |Sy| over the row
};

// First sweep over columns first..last of one row: what each pixel shows,
// into codes[0 ..]. Four columns at a time, on wider vector units where the
// processor has them.
//
// The reference's column index is ((PlaneX - TexX1) * Wt) / (TexX2 - TexX1)
// with PlaneX = E.x - E.z * Sx / Sz up to the rounding of its own formula.
// Here it is kx * (E.x - TexX1) - (E.z * kx * Sx) * (1 / Sz), kx = Wt / (TexX2
// - TexX1), from the same S. The two differ by less than 13 units of
// roundoff of |index| + kx * (12 |E.x| + 18 |TexX1| + 4 |Sx|) while nothing
// overflows or underflows; the tolerance below is 128 units of a larger sum.
// Where an integer lies within it, the pixel is evaluated exactly.
[[gnu::always_inline]] inline void ClassifySpanBody(const RowJob &job, Span span, int *codes)
{
    const Frame &f = *job.frame;
    const Columns &cols = *job.columns;

    const double kx = f.Wt / (f.TexX2 - f.TexX1), ky = f.Ht / (f.TexY2 - f.TexY1);
    const Doubles yx = Splat(job.Yx), yy = Splat(job.Yy), yz = Splat(job.Yz);
    const Doubles cx = Splat(f.Cx), cy = Splat(f.Cy), cz = Splat(f.Cz);
    const Doubles ez = Splat(f.Ez), ezkx = Splat(f.Ez * kx), ezky = Splat(f.Ez * ky);
    const Doubles baseX = Splat((f.Ex - f.TexX1) * kx), baseY = Splat((f.Ey - f.TexY1) * ky);
    const Doubles floorX = Splat(std::fabs(kx) * (std::fabs(f.Ex) + job.Mx + 2 * std::fabs(f.TexX1) + 1));
    const Doubles floorY = Splat(std::fabs(ky) * (std::fabs(f.Ey) + job.My + 2 * std::fabs(f.TexY1) + 1));
    const Doubles tolerance = Splat(0x1p-46);
    const Doubles zero = Splat(0), one = Splat(1), tiny = Splat(1e-280);
    // Far-out indices are clamped to values with a fraction of one half, so
    // that they settle as out of the texture.
    const Doubles belowRange = Splat(-2.5), aboveX = Splat(f.Wt + 1.5), aboveY = Splat(f.Ht + 1.5);
    const Ints zeros = Ints{0, 0, 0, 0}, wt = Ints{f.Wt, f.Wt, f.Wt, f.Wt}, ht = Ints{f.Ht, f.Ht, f.Ht, f.Ht};
    const int rowBytes = static_cast<int>(job.texture->BytesPerLine());
    const Ints stride = Ints{rowBytes, rowBytes, rowBytes, rowBytes}, three = Ints{3, 3, 3, 3};
    const Ints white = Ints{WhitePixel, WhitePixel, WhitePixel, WhitePixel};
    const Ints exact = Ints{ExactPixel, ExactPixel, ExactPixel, ExactPixel};

    for (int column = span.first; column <= span.last; column += Lanes) {
        // The line's direction, rounded as the reference rounds it.
        const Doubles Sx = (Load(&cols.XAx[column]) + yx) + cx;
        const Doubles Sy = (Load(&cols.XAy[column]) + yy) + cy;
        const Doubles Sz = (Load(&cols.XAz[column]) + yz) + cz;
        const Longs frontL = ez * Sz > zero;
        // A reciprocal of normal size keeps the bound.
        const Longs soundL = frontL & (Abs(Sz) > tiny);

        const Doubles w = one / Sz;
        const Doubles ci = Clamp(baseX - (ezkx * Sx) * w, belowRange, aboveX);
        const Doubles ri = Clamp(baseY - (ezky * Sy) * w, belowRange, aboveY);
        const Doubles tolX = (Abs(ci) + floorX) * tolerance, tolY = (Abs(ri) + floorY) * tolerance;

        // Both ends of each index's interval truncate alike: that is the
        // reference's index. The caller keeps every input finite and moderate,
        // so nothing here is NaN; a product that overflows to infinity clamps
        // to out of range, where the reference's index is too.
        const Ints c = __builtin_convertvector(ci - tolX, Ints);
        const Ints r = __builtin_convertvector(ri - tolY, Ints);
        const Ints settledC = c == __builtin_convertvector(ci + tolX, Ints);
        const Ints settledR = r == __builtin_convertvector(ri + tolY, Ints);
        const Ints inC = (c >= zeros) & (c < wt), inR = (r >= zeros) & (r < ht);

        const Ints front = __builtin_convertvector(frontL, Ints);
        const Ints sound = __builtin_convertvector(soundL, Ints);
        const Ints draw = sound & settledC & settledR & inC & inR;
        const Ints blank = ~front | (sound & ((settledC & ~inC) | (settledR & ~inR)));
        const Ints code = draw ? r * stride + c * three : (blank ? white : exact);
        std::memcpy(codes + (column - span.first), &code, sizeof code);
    }
}

void ClassifySpanBaseline(const RowJob &job, Span span, int *codes)
{
    ClassifySpanBody(job, span, codes);
}

// AVX2 without FMA: the library is built without contraction anyway.
__attribute__((target("avx2"))) void ClassifySpanAvx2(const RowJob &job, Span span, int *codes)
{
    ClassifySpanBody(job, span, codes);
}

using ClassifyFunction = void (*)(const RowJob &, Span, int *);

ClassifyFunction Classifier(VectorUnit unit)
{
    return unit == VectorUnit::Avx2 ? ClassifySpanAvx2 : ClassifySpanBaseline;
}

VectorUnit &ChosenUnit()
{
    static VectorUnit unit = BestVectorUnit();
    return unit;
}

// Second sweep: copies the texels into the row; returns the last pixel drawn,
// or null.
std::uint8_t *DrawSpan(const RowJob &job, Span span, const int *codes, std::uint8_t *line)
{
    const std::uint8_t *texels = job.texture->Bits();
    const std::ptrdiff_t stride = job.texture->BytesPerLine();
    std::uint8_t *lastDrawn = nullptr;
    for (int column = span.first; column <= span.last; ++column) {
        std::uint8_t *pixel = line + 3 * column;
        const int code = codes[column - span.first];
        if (code >= 0) {
            std::memcpy(pixel, texels + code, 3);
            lastDrawn = pixel;
            continue;
        }
        if (code == WhitePixel)
            continue;
        double planeX, planeY;
        int texelColumn, texelRow;
        if (EvaluatePixel(*job.frame, job.columns->X[column], job.y, planeX, planeY, texelColumn, texelRow)
            == Outcome::Texel) {
            std::memcpy(pixel, texels + texelRow * stride + 3 * texelColumn, 3);
            lastDrawn = pixel;
        }
    }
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
    Columns cols;
    const std::size_t padded = static_cast<std::size_t>(W) + Lanes;
    cols.X.assign(padded, 0);
    cols.XAx.assign(padded, 0);
    cols.XAy.assign(padded, 0);
    cols.XAz.assign(padded, 0);
    for (int column = 0; column < W; ++column) {
        const double x = PixelToX(column);
        cols.X[column] = x;
        cols.XAx[column] = x * f.Ax;
        cols.XAy[column] = x * f.Ay;
        cols.XAz[column] = x * f.Az;
    }

    SpanSetup setup;
    setup.Sign = E.z > 0 ? 1 : -1;
    setup.XMax = std::max(std::fabs(cols.X[0]), std::fabs(cols.X[W - 1]));
    setup.ScaleX = ScaleX;
    setup.ShiftX = ShiftX;
    setup.W = W;

    std::vector<int> codes(padded);
    const ClassifyFunction classify = Classifier(ChosenUnit());
    const auto moderate = [](double value) { return std::fabs(value) < 1e100; };
    const bool moderateEye = moderate(E.x) && moderate(E.y) && moderate(E.z) && std::fabs(E.z) > 1e-100
                             && std::fabs(f.TexX2 - f.TexX1) > 1e-100 && std::fabs(f.TexY2 - f.TexY1) > 1e-100
                             && moderate(f.TexX1) && moderate(f.TexY1);
    std::uint8_t *lastDrawn = nullptr;
    for (int row = 0; row < H; ++row) {
        const double y = PixelToY(row);
        RowJob job{&f, &cols, texture, y, y * f.Bx, y * f.By, y * f.Bz, 0, 0};
        const Span span = ColumnSpan(setup, f, job.Yx, job.Yy, job.Yz, false);
        if (span.first > span.last)
            continue;
        job.Mx = (setup.XMax * std::fabs(f.Ax) + std::fabs(job.Yx) + std::fabs(f.Cx)) * (1 + 0x1p-50);
        job.My = (setup.XMax * std::fabs(f.Ay) + std::fabs(job.Yy) + std::fabs(f.Cy)) * (1 + 0x1p-50);
        const double Mz = setup.XMax * std::fabs(f.Az) + std::fabs(job.Yz) + std::fabs(f.Cz);
        // The sweep's error bound needs moderate magnitudes (no overflow, no
        // underflow of E.z * kx); anything else is evaluated pixel by pixel.
        const double big = 1e100;
        if (moderateEye && job.Mx < big && job.My < big && Mz < big)
            classify(job, span, codes.data());
        else
            std::fill(codes.begin(), codes.end(), ExactPixel);
        if (std::uint8_t *drawn = DrawSpan(job, span, codes.data(), Image.ScanLine(row)))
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

#include "PixelRows.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {
// Points [first, end) of the row whose y B is `rowTerm`, one at a time or
// `Lanes` at a time: T is double or a vector of doubles.
template <class T>
[[gnu::always_inline]] inline void TexelPoints(const PixelLine &line, const Vector &rowTerm, double Wt, double Ht,
                                               const double *xs, int i, RowPoints &out)
{
    T x;
    std::memcpy(&x, xs + i, sizeof(T));
    const LineDirection3<T> S = DirectionAt(line, x, rowTerm);
    T u, v;
    TexelPoint(line, S.x, S.y, S.z, Wt, Ht, u, v);
    std::memcpy(out.Sx.data() + i, &S.x, sizeof(T));
    std::memcpy(out.Sy.data() + i, &S.y, sizeof(T));
    std::memcpy(out.Sz.data() + i, &S.z, sizeof(T));
    std::memcpy(out.U.data() + i, &u, sizeof(T));
    std::memcpy(out.V.data() + i, &v, sizeof(T));
}

// The row Wide's lanes at a time, the rest one at a time. The line is a copy
// of the caller's, which the stores into the row cannot alias.
template <class Wide>
[[gnu::always_inline]] inline void TexelRowBy(const PixelLine &line, double y, int Wt, int Ht, const double *xs,
                                              int first, int end, RowPoints &out)
{
    constexpr int Lanes = sizeof(Wide) / sizeof(double);
    const Vector rowTerm = line.RowTerm(y);
    int i = first;
    for (; i + Lanes <= end; i += Lanes)
        TexelPoints<Wide>(line, rowTerm, Wt, Ht, xs, i, out);
    for (; i < end; ++i)
        TexelPoints<double>(line, rowTerm, Wt, Ht, xs, i, out);
}

void TexelRowBaseline(const PixelLine line, double y, int Wt, int Ht, const double *xs, int first, int end,
                      RowPoints &out)
{
    TexelRowBy<Doubles2>(line, y, Wt, Ht, xs, first, end, out);
}

__attribute__((target("avx2"))) void TexelRowAvx2(const PixelLine line, double y, int Wt, int Ht, const double *xs,
                                                  int first, int end, RowPoints &out)
{
    TexelRowBy<Doubles4>(line, y, Wt, Ht, xs, first, end, out);
}
} // namespace

void TexelRow(VectorUnit unit, const PixelLine &line, double y, const double *xs, int first, int end, int Wt, int Ht,
              RowPoints &out)
{
    if (unit == VectorUnit::Avx2)
        TexelRowAvx2(line, y, Wt, Ht, xs, first, end, out);
    else
        TexelRowBaseline(line, y, Wt, Ht, xs, first, end, out);
}

void TexelRow(VectorUnit unit, const PixelLine &line, double y, const double *xs, int count, int Wt, int Ht,
              RowPoints &out)
{
    TexelRow(unit, line, y, xs, 0, count, Wt, Ht, out);
}

RowReach::RowReach(const PixelLine &line, const double *xs, int W)
    : Line(line)
    , W(W)
{
    if (W > 0)
        XMax = std::max(std::fabs(xs[0]), std::fabs(xs[W - 1])); // x runs monotonically along the row
}

ColumnRange RowReach::Columns(double y, int Wt, int Ht, bool squareOnly) const
{
    const PixelLine &f = Line;
    const ColumnRange whole{0, W};
    constexpr double Infinity = std::numeric_limits<double>::infinity();
    const Vector Y = f.RowTerm(y); // as the pixels round it
    // Bounds of |x A| + |y B| + |C|, each component of S at most a few
    // roundings of them from the exact line's.
    const double Mx = XMax * std::fabs(f.A.x) + std::fabs(Y.x) + std::fabs(f.C.x);
    const double My = XMax * std::fabs(f.A.y) + std::fabs(Y.y) + std::fabs(f.C.y);
    const double Mz = XMax * std::fabs(f.A.z) + std::fabs(Y.z) + std::fabs(f.C.z);
    const double Kx = Y.x + f.C.x, Ky = Y.y + f.C.y, Kz = Y.z + f.C.z;
    const double sign = f.E.z > 0 ? 1 : -1; // a line in front has Sz of the sign of E.z
    if (f.E.z == 0 || !std::isfinite(f.E.z))
        return whole;

    double low = -Infinity, high = Infinity; // the screen x kept
    bool empty = false, unsure = false;
    // Keeps the x where sign (L . S(x)) >= -slack, L = (lx, ly, lz).
    const auto keep = [&](double lx, double ly, double lz) {
        const double alpha = sign * (lx * f.A.x + ly * f.A.y + lz * f.A.z);
        const double beta = sign * (lx * Kx + ly * Ky + lz * Kz);
        const double slack = 1e-9 * (std::fabs(lx) * Mx + std::fabs(ly) * My + std::fabs(lz) * Mz);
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
    keep(0, 0, 1); // in front of the eye: E.z Sz > 0
    if (squareOnly && Wt > 0 && Ht > 0) {
        // The hit point E - E.z S / Sz on the square (its texel point 0 <= u
        // < Wt, 0 <= v < Ht): with Sz of the sign of E.z, X >= lo is
        // sign (-E.z Sx + (E.x - lo) Sz) >= 0, and so on.
        const double mx = 1e-6 * (1 + std::fabs(f.E.x) + Mx + std::fabs(f.TexX1) + std::fabs(f.TexX2));
        const double my = 1e-6 * (1 + std::fabs(f.E.y) + My + std::fabs(f.TexY1) + std::fabs(f.TexY2));
        const double loX = std::min(f.TexX1, f.TexX2) - mx, hiX = std::max(f.TexX1, f.TexX2) + mx;
        const double loY = std::min(f.TexY1, f.TexY2) - my, hiY = std::max(f.TexY1, f.TexY2) + my;
        keep(-f.E.z, 0, f.E.x - loX);
        keep(f.E.z, 0, hiX - f.E.x);
        keep(0, -f.E.z, f.E.y - loY);
        keep(0, f.E.z, hiY - f.E.y);
    }
    if (unsure)
        return whole;
    if (empty || low > high)
        return {};
    // Column c shows x = (c - ShiftX) / ScaleX; back to columns, widened by
    // two for the rounding of that mapping.
    double a = low * f.ScaleX + f.ShiftX, b = high * f.ScaleX + f.ShiftX;
    if (a > b)
        std::swap(a, b);
    if (std::isnan(a) || std::isnan(b))
        return whole;
    const double widen = 2 + 1e-9 * (std::fabs(a) + std::fabs(b) + std::fabs(f.ShiftX));
    a = std::ceil(a - widen);
    b = std::floor(b + widen);
    if (b < 0 || a >= W)
        return {};
    ColumnRange range;
    range.First = a > 0 ? static_cast<int>(a) : 0;
    range.End = b < W - 1 ? static_cast<int>(b) + 1 : W;
    return range;
}

std::vector<double> PixelColumns(const PixelLine &line, int W)
{
    std::vector<double> xs(static_cast<std::size_t>(W));
    for (int column = 0; column < W; ++column)
        xs[static_cast<std::size_t>(column)] = line.ToX(column);
    return xs;
}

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

RowInterval::RowInterval(const PixelLine &line, const Vector &rowTerm, double xMax, double sign, double unit)
    : A(line.A)
    , K{rowTerm.x + line.C.x, rowTerm.y + line.C.y, rowTerm.z + line.C.z}
    , M{xMax * std::fabs(line.A.x) + std::fabs(rowTerm.x) + std::fabs(line.C.x),
        xMax * std::fabs(line.A.y) + std::fabs(rowTerm.y) + std::fabs(line.C.y),
        xMax * std::fabs(line.A.z) + std::fabs(rowTerm.z) + std::fabs(line.C.z)}
    , Sign(sign)
    , Unit(unit)
    , Low(-std::numeric_limits<double>::infinity())
    , High(std::numeric_limits<double>::infinity())
{
}

void RowInterval::Keep(double lx, double ly, double lz)
{
    const double alpha = Sign * (lx * A.x + ly * A.y + lz * A.z);
    const double beta = Sign * (lx * K.x + ly * K.y + lz * K.z);
    const double slack = Unit * (std::fabs(lx) * M.x + std::fabs(ly) * M.y + std::fabs(lz) * M.z);
    if (!std::isfinite(alpha) || !std::isfinite(beta) || !std::isfinite(slack)) {
        Unsure = true;
        return;
    }
    if (alpha > 0)
        Low = std::max(Low, (-slack - beta) / alpha);
    else if (alpha < 0)
        High = std::min(High, (-slack - beta) / alpha);
    else if (beta < -slack)
        Empty = true;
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
    if (f.E.z == 0 || !std::isfinite(f.E.z))
        return whole;
    // A line in front has Sz of the sign of E.z.
    RowInterval kept(f, f.RowTerm(y), XMax, f.E.z > 0 ? 1 : -1, 1e-9);
    kept.Keep(0, 0, 1); // in front of the eye: E.z Sz > 0
    if (squareOnly && Wt > 0 && Ht > 0) {
        // The hit point E - E.z S / Sz on the square (its texel point 0 <= u
        // < Wt, 0 <= v < Ht): with Sz of the sign of E.z, X >= lo is
        // sign (-E.z Sx + (E.x - lo) Sz) >= 0, and so on.
        const double mx = 1e-6 * (1 + std::fabs(f.E.x) + kept.M.x + std::fabs(f.TexX1) + std::fabs(f.TexX2));
        const double my = 1e-6 * (1 + std::fabs(f.E.y) + kept.M.y + std::fabs(f.TexY1) + std::fabs(f.TexY2));
        const double loX = std::min(f.TexX1, f.TexX2) - mx, hiX = std::max(f.TexX1, f.TexX2) + mx;
        const double loY = std::min(f.TexY1, f.TexY2) - my, hiY = std::max(f.TexY1, f.TexY2) + my;
        kept.Keep(-f.E.z, 0, f.E.x - loX);
        kept.Keep(f.E.z, 0, hiX - f.E.x);
        kept.Keep(0, -f.E.z, f.E.y - loY);
        kept.Keep(0, f.E.z, hiY - f.E.y);
    }
    if (kept.Unsure)
        return whole;
    if (kept.Empty || kept.Low > kept.High)
        return {};
    // Column c shows x = (c - ShiftX) / ScaleX; back to columns, widened by
    // two for the rounding of that mapping.
    double a = kept.Low * f.ScaleX + f.ShiftX, b = kept.High * f.ScaleX + f.ShiftX;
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

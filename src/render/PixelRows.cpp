#include "PixelRows.h"

#include <cstring>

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
                                              int count, RowPoints &out)
{
    constexpr int Lanes = sizeof(Wide) / sizeof(double);
    const Vector rowTerm = line.RowTerm(y);
    int i = 0;
    for (; i + Lanes <= count; i += Lanes)
        TexelPoints<Wide>(line, rowTerm, Wt, Ht, xs, i, out);
    for (; i < count; ++i)
        TexelPoints<double>(line, rowTerm, Wt, Ht, xs, i, out);
}

void TexelRowBaseline(const PixelLine line, double y, int Wt, int Ht, const double *xs, int count, RowPoints &out)
{
    TexelRowBy<Doubles2>(line, y, Wt, Ht, xs, count, out);
}

__attribute__((target("avx2"))) void TexelRowAvx2(const PixelLine line, double y, int Wt, int Ht, const double *xs,
                                                  int count, RowPoints &out)
{
    TexelRowBy<Doubles4>(line, y, Wt, Ht, xs, count, out);
}
} // namespace

void TexelRow(VectorUnit unit, const PixelLine &line, double y, const double *xs, int count, int Wt, int Ht,
              RowPoints &out)
{
    if (unit == VectorUnit::Avx2)
        TexelRowAvx2(line, y, Wt, Ht, xs, count, out);
    else
        TexelRowBaseline(line, y, Wt, Ht, xs, count, out);
}

std::vector<double> PixelColumns(const PixelLine &line, int W)
{
    std::vector<double> xs(static_cast<std::size_t>(W));
    for (int column = 0; column < W; ++column)
        xs[static_cast<std::size_t>(column)] = line.ToX(column);
    return xs;
}

#pragma once

// The texel arithmetic that the filters and the inspector's sample sites
// share: which texels a bilinear lookup and an EWA ellipse read, and at
// which level. Inside the core only, below the filters (Filter.h): the
// ellipse's types come in as template parameters.

#include "Bitmap.h"
#include "NumberTypes.h"
#include "PixelLine.h"

#include <algorithm>
#include <cmath>
#include <limits>

// floor for texel coordinates; far-off points (an anisotropic probe near the
// horizon) and NaN saturate, which clamping to the edge then settles.
inline int FloorToInt(double value)
{
    constexpr double Far = 1e9;
    if (!(value > -Far))
        return -static_cast<int>(Far);
    if (value > Far)
        return static_cast<int>(Far);
    const int truncated = static_cast<int>(value);
    return value < truncated ? truncated - 1 : truncated;
}

// The four texels a bilinear lookup reads at level point (u, v). Texel
// centres sit at i + 1/2: the four around (u, v) start at the one below and
// left of (u - 1/2, v - 1/2). Indices clamp to the edge, or with `repeat`
// wrap around it: floor(u - 1/2) mod W and the next column mod W, exactly
// for every coordinate (on the tiled plane a level's column W - 1 is
// followed by its column 0).
struct BilinearTexels {
    int C0, C1, R0, R1; // columns left and right, rows above and below
    double Fs, Ft;      // weights of the right and lower texels
};

inline BilinearTexels BilinearTexelsAt(const Bitmap &level, double u, double v, bool repeat = false)
{
    const double s = u - 0.5, t = v - 0.5;
    const int W = level.Width(), H = level.Height();
    if (repeat) {
        const int i0 = WrappedIndex(s, W), j0 = WrappedIndex(t, H);
        return {i0, i0 + 1 < W ? i0 + 1 : 0, j0, j0 + 1 < H ? j0 + 1 : 0, s - std::floor(s), t - std::floor(t)};
    }
    const int i0 = FloorToInt(s), j0 = FloorToInt(t);
    return {std::clamp(i0, 0, W - 1), std::clamp(i0 + 1, 0, W - 1), std::clamp(j0, 0, H - 1),
            std::clamp(j0 + 1, 0, H - 1), s - i0, t - j0};
}

// Calls visit(i, j, r2) for every texel (i, j) of the unbounded grid of a
// level whose centre lies inside the ellipse `t` around (uc, vc), row by row
// from the top, each row from the left. The rows and each row's columns come
// from the ellipse's extent and its quadratic, widened by far more than their
// rounding; r^2 < 1 alone decides.
// `t` holds the ellipse's terms on the level (EwaTerms: A, B, C, F).
template <class Terms, class Visit>
void ForEachTexelInEllipse(const Terms &t, double uc, double vc, Visit &&visit)
{
    const double reachV = std::sqrt(t.A), reachU = std::sqrt(t.C); // the ellipse's half height and half width
    const double slack = 1e-6 * (1 + reachU + reachV);
    const int firstRow = FloorToInt(vc - reachV - 0.5 - slack), lastRow = FloorToInt(vc + reachV - 0.5 + slack);
    for (int j = firstRow; j <= lastRow; ++j) {
        const double y = (j + 0.5) - vc;
        // A x^2 + B y x + (C y^2 - F) < 0
        const double disc = (t.B * y) * (t.B * y) - 4 * t.A * (t.C * y * y - t.F);
        const double mid = -t.B * y / (2 * t.A);
        const double reach = disc > 0 ? std::sqrt(disc) / (2 * t.A) : 0;
        const int first = FloorToInt(uc + mid - reach - 0.5 - slack);
        const int last = FloorToInt(uc + mid + reach - 0.5 + slack);
        for (int i = first; i <= last; ++i) {
            const double x = (i + 0.5) - uc;
            const double r2 = (t.A * x * x + t.B * x * y + t.C * y * y) / t.F;
            if (r2 < 1)
                visit(i, j, r2);
        }
    }
}

// Texel (i, j) of the unbounded grid of a level: clamped to the edge, or
// with `repeat` wrapped around it (i mod W, j mod H).
inline int EdgeIndex(int i, int n, bool repeat)
{
    return repeat ? (i % n + n) % n : std::clamp(i, 0, n - 1);
}

// EWA's level of detail as far as the levels read need it: log2 of the
// capped minor axis plus the bias; infinite for an ellipse that is not
// finite, which reads the top level. Of one ellipse, or of four in lanes
// (the ellipse's number type T, NumberTypes.h), into `lambda`.
template <class T, template <class> class Ellipse>
[[gnu::always_inline]] inline void EwaLevelOf(T &lambda, const Ellipse<T> &ellipse, double bias)
{
    // Without a bias a minor axis of at most 1 has a level of at most 0 (log2
    // keeps its sign), which reads level 0 alone: no logarithm needed.
    const MaskOf<T> logarithm = bias != 0 ? ellipse.Finite : ellipse.Finite & (ellipse.CappedMinor > 1);
    T log;
    Log2Where(log, logarithm, ellipse.CappedMinor);
    lambda = logarithm ? log + bias : (ellipse.Finite ? T{} : T{} + std::numeric_limits<double>::infinity());
}

template <class Ellipse> double EwaLevel(const Ellipse &ellipse, double bias)
{
    double lambda;
    EwaLevelOf(lambda, ellipse, bias);
    return lambda;
}

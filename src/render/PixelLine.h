#pragma once

#include <cmath>

#include "Vector.h"
#include "ViewState.h"

// The render pass's line through the eye and where it meets the textured
// plane z = 0, written once. Screen point (x, y) has the line Eye + t S with
//   S = x (v x n) + y (n x u) + (u x v)
// (u, v, n the view's AxisU, AxisV and ViewDir; S solves u . S = x det,
// v . S = y det, n . S = det), and S meets the plane in front of the eye when
// E.z Sz > 0, at
//   PlaneX = ((E.z - Sz) Sx + (E.x - Sx) (z0 - Sz)) / (z0 - Sz), likewise PlaneY,
// that is E.x - E.z Sx / Sz. The texel coordinates of a plane point are
//   u = (PlaneX - TexX1) Wt / (TexX2 - TexX1), v likewise with Ht.
// Every pass, the pixel mapping and the outside camera work these figures out
// through here, one value at a time or on GCC's vectors of doubles (whose
// operations round each lane as a double operation does), with the same
// operations in the same order: their agreement to the last bit comes from
// this one text. The library is built without fused multiply-add.
struct PixelLine {
    explicit PixelLine(const ViewState &view)
        : E(view.Eye)
        , ShiftX(view.ShiftX)
        , ShiftY(view.ShiftY)
        , ScaleX(view.ScaleX)
        , ScaleY(view.ScaleY)
        , TexX1(view.TexX1)
        , TexX2(view.TexX2)
        , TexY1(view.TexY1)
        , TexY2(view.TexY2)
    {
        const Vector u = view.AxisU, v = view.AxisV, n = view.ViewDir;
        A = {v.y * n.z - v.z * n.y, v.z * n.x - v.x * n.z, v.x * n.y - v.y * n.x};
        B = {u.z * n.y - u.y * n.z, u.x * n.z - u.z * n.x, u.y * n.x - u.x * n.y};
        C = {u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
    }

    // Screen x of a pixel position (whole numbers at pixel corners), as
    // ViewState::PixelToX has it; y likewise.
    double ToX(double column) const { return (column - ShiftX) / ScaleX; }
    double ToY(double row) const { return (row - ShiftY) / ScaleY; }

    // y B, what the points of a row share.
    Vector RowTerm(double y) const { return {y * B.x, y * B.y, y * B.z}; }
    // S of screen point (x, y).
    Vector Direction(double x, double y) const;

    Vector A, B, C; // v x n, n x u, u x v
    Vector E;       // the eye
    double ShiftX, ShiftY, ScaleX, ScaleY;
    double TexX1, TexX2, TexY1, TexY2;
};

// S of the points x of a row whose y B is `rowTerm`: x A + y B + C, summed
// in that order.
template <class T> struct LineDirection3 {
    T x, y, z;
};
template <class T>
[[gnu::always_inline]] inline LineDirection3<T> DirectionAt(const PixelLine &line, T x, const Vector &rowTerm)
{
    return {x * line.A.x + rowTerm.x + line.C.x, x * line.A.y + rowTerm.y + line.C.y,
            x * line.A.z + rowTerm.z + line.C.z};
}

inline Vector PixelLine::Direction(double x, double y) const
{
    const LineDirection3<double> S = DirectionAt(*this, x, RowTerm(y));
    return {S.x, S.y, S.z};
}

// Only a hit in front of the eye counts (t = -E.z / Sz < 0); a line parallel
// to the plane has none, and neither has NaN.
inline bool InFront(const PixelLine &line, double Sz)
{
    return line.E.z * Sz > 0;
}

// The hit point of S on the plane; meaningful where InFront holds.
template <class T>
[[gnu::always_inline]] inline void HitPoint(const PixelLine &line, T Sx, T Sy, T Sz, T &planeX, T &planeY)
{
    const double z0 = 0; // height of the textured plane
    const Vector &E = line.E;
    planeX = ((E.z - Sz) * Sx + (E.x - Sx) * (z0 - Sz)) / (z0 - Sz);
    planeY = ((E.z - Sz) * Sy + (E.y - Sy) * (z0 - Sz)) / (z0 - Sz);
}

// Continuous texel coordinates of a plane point on a texture of Wt x Ht texels.
template <class T>
[[gnu::always_inline]] inline void TexelCoordinates(const PixelLine &line, T planeX, T planeY, double Wt, double Ht,
                                                    T &u, T &v)
{
    u = (planeX - line.TexX1) * Wt / (line.TexX2 - line.TexX1);
    v = (planeY - line.TexY1) * Ht / (line.TexY2 - line.TexY1);
}

// Both at once, for a line in front of the eye.
template <class T>
[[gnu::always_inline]] inline void TexelPoint(const PixelLine &line, T Sx, T Sy, T Sz, double Wt, double Ht, T &u,
                                              T &v)
{
    T planeX, planeY;
    HitPoint(line, Sx, Sy, Sz, planeX, planeY);
    TexelCoordinates(line, planeX, planeY, Wt, Ht, u, v);
}

// The texel coordinates of the hit of S, when it lies in front of the eye.
inline bool TexelPointInFront(const PixelLine &line, const Vector &S, int Wt, int Ht, double &u, double &v)
{
    if (!InFront(line, S.z))
        return false;
    TexelPoint(line, S.x, S.y, S.z, Wt, Ht, u, v);
    return true;
}

// True when floor(value) fits a 32-bit signed integer; false for NaN.
inline bool FloorsToInt32(double value)
{
    return value >= -2147483648.0 && value < 2147483648.0;
}

// The render pass's texel for texel coordinates (u, v): floor(u), floor(v),
// taken only when both lie on the texture, so that the square ends exactly at
// its edges: -10 <= x < 10, -10 <= y < 10 for the default square. A value
// beyond the 32-bit range, or NaN, draws nothing. Example: on a 2 x 2
// texture, u = -0.25 (x = -10.25) is off the texture, u = 1.75 is texel 1.
inline bool TexelUnder(double u, double v, int Wt, int Ht, int &column, int &row)
{
    if (!FloorsToInt32(u) || !FloorsToInt32(v))
        return false;
    column = static_cast<int>(std::floor(u));
    row = static_cast<int>(std::floor(v));
    return column >= 0 && column < Wt && row >= 0 && row < Ht;
}

// The same coverage as a test on (u, v): floor(u) lies in 0 .. Wt - 1 exactly
// when 0 <= u < Wt; NaN and infinities fail.
inline bool Covered(double u, double v, int Wt, int Ht)
{
    return u >= 0 && u < Wt && v >= 0 && v < Ht;
}

// floor(u) mod n, 0 to n - 1, for a texture tiled with period n (n >= 1):
// exact for every finite double however large (std::fmod is exact), with no
// integer overflow. u = -0.25 gives n - 1; u = 1e15 + 3.5 on n = 256 gives 3
// (10^15 is a multiple of 256). A coordinate that is not finite reads texel 0;
// the passes never draw such a pixel.
inline int WrappedIndex(double u, int n)
{
    if (FloorsToInt32(u)) {
        // The common case in whole numbers: the same floor, the same remainder.
        const int rest = static_cast<int>(std::floor(u)) % n;
        return rest < 0 ? rest + n : rest;
    }
    if (!std::isfinite(u))
        return 0;
    double index = std::fmod(std::floor(u), n); // -(n - 1) to n - 1, exact
    if (index < 0)
        index += n; // exact: a whole number below n in magnitude
    return static_cast<int>(index);
}

// WrappedIndex for one period n, with its reciprocal worked out once: for
// |floor(u)| < 2^52 the quotient floor(floor(u) / n) is taken from the
// rounded reciprocal, off by at most one, and the remainder floor(u) - q n,
// exact in doubles, is brought into 0 .. n - 1 by one correction; beyond,
// WrappedIndex itself. The same index as WrappedIndex for every double.
class IndexWrap {
public:
    explicit IndexWrap(int n)
        : N(n)
        , Reciprocal(1.0 / n)
    {
    }

    int operator()(double u) const
    {
        const double whole = std::floor(u);
        if (!(std::fabs(whole) < 0x1p52))
            return WrappedIndex(u, N);
        double rest = whole - std::floor(whole * Reciprocal) * N;
        if (rest < 0)
            rest += N;
        else if (rest >= N)
            rest -= N;
        return static_cast<int>(rest);
    }

private:
    int N;
    double Reciprocal;
};

// u reduced to one period, exactly: std::fmod(u, n), from -n to n with the
// sign of u. The filters of the tiled plane read at (u mod Wt, v mod Ht), so
// that every level's lookups stay in range however far the point lies; a
// coordinate that is not finite stays as it is.
inline double ReducedCoordinate(double u, int n)
{
    return std::isfinite(u) ? std::fmod(u, n) : u;
}

// The tiled plane's texel for texel coordinates (u, v): every finite point
// has one; NaN and infinities (lines that run to the horizon) draw nothing.
inline bool TexelUnderRepeat(double u, double v, int Wt, int Ht, int &column, int &row)
{
    if (!std::isfinite(u) || !std::isfinite(v))
        return false;
    column = WrappedIndex(u, Wt);
    row = WrappedIndex(v, Ht);
    return true;
}

// Coverage of the square, or with `repeat` of the whole tiled plane: every
// finite texel point.
inline bool Covered(double u, double v, int Wt, int Ht, bool repeat)
{
    return repeat ? std::isfinite(u) && std::isfinite(v) : Covered(u, v, Wt, Ht);
}

// Where the plane point (X, Y, 0) shows in the image, in pixel coordinates
// (whole numbers at pixel corners); false when it lies behind the eye or the
// view sees it edge-on.
bool ProjectToPixel(const ViewState &view, double X, double Y, double &column, double &row);

#pragma once

#include "NumberTypes.h"
#include "PixelLine.h"
#include "VectorUnit.h"

#include <vector>

// The lines and texel points of a row of screen points (xs[i], y): the
// pass's own formulas (PixelLine.h), term for term, several points at once
// on the given vector unit. A point whose line meets the plane behind the eye
// (or nowhere) fails InFront on its Sz; its u and v are then meaningless.
struct RowPoints {
    explicit RowPoints(int count)
        : Sx(count), Sy(count), Sz(count), U(count), V(count)
    {
    }
    std::vector<double> Sx, Sy, Sz, U, V;
};

void TexelRow(VectorUnit unit, const PixelLine &line, double y, const double *xs, int count, int Wt, int Ht,
              RowPoints &out);
// The same for points [first, end) alone, each at its own index of `out`.
void TexelRow(VectorUnit unit, const PixelLine &line, double y, const double *xs, int first, int end, int Wt, int Ht,
              RowPoints &out);

// Columns [First, End) of a row; empty when First >= End.
struct ColumnRange {
    int First = 0;
    int End = 0;
};

// The screen x of a row that a set of conditions keeps. The row's exact line
// is S(x) = x A + K (K = y B + C, with y B as the pixels round it), and M
// bounds the size of S's components over the row (|x| up to xMax): each
// Keep(L) keeps the x where sign (L . S(x)) >= -slack, slack = unit (|lx| Mx
// + |ly| My + |lz| Mz), which an affine inequality in x settles. The kept x
// form [Low, High]; Empty when a condition keeps none, Unsure when a figure
// is not finite (then nothing is known).
struct RowInterval {
    RowInterval(const PixelLine &line, const Vector &rowTerm, double xMax, double sign, double unit);
    void Keep(double lx, double ly, double lz);

    Vector A, K, M;
    double Sign, Unit;
    double Low, High;
    bool Empty = false, Unsure = false;
};

// Which columns of a row of W pixels can matter to a pass, from the row's
// geometry alone: those whose lines can meet the plane in front of the eye
// and, for the square, whose hit points can lie on it. Each condition is an
// affine inequality in the screen x of the exact line S = x A + y B + C; the
// rounding of S, of the hit point, of the texel point and of the column's x
// are covered by margins far wider than they are (a millionth of the
// figures' size, two columns), so every pixel that InFront and Covered
// accept lies inside, and a few beside it may. Where a figure is not finite
// the whole row. Example: a view whose horizon lies in the picture has no
// columns in the rows above it.
class RowReach {
public:
    RowReach(const PixelLine &line, const double *xs, int W);
    ColumnRange Columns(double y, int Wt, int Ht, bool squareOnly) const;

private:
    const PixelLine &Line;
    double XMax = 0; // the largest |x| of any column
    int W = 0;
};

// The screen x of pixel columns 0 .. W - 1, (column - ShiftX) / ScaleX: the
// same for every row, so worked out once a pass.
std::vector<double> PixelColumns(const PixelLine &line, int W);

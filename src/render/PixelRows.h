#pragma once

#include "PixelLine.h"
#include "VectorUnit.h"

#include <vector>

// GCC's vectors of two and four doubles, whose operations round each lane as
// a double operation does.
using Doubles2 = double __attribute__((vector_size(16)));
using Doubles4 = double __attribute__((vector_size(32)));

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

// The screen x of pixel columns 0 .. W - 1, (column - ShiftX) / ScaleX: the
// same for every row, so worked out once a pass.
std::vector<double> PixelColumns(const PixelLine &line, int W);

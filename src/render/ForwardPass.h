#pragma once

#include "Bitmap.h"
#include "PixelLine.h"
#include "ViewState.h"

// Every texel centre of a Wt x Ht texture on the square, row by row from the
// top, each row from the left, projected into the image: visit(i, j, column,
// row) for texel (i, j) with its pixel coordinates, unrounded, wherever
// ProjectToPixel finds them.
template <class Visit> void ForEachTexelCentre(const ViewState &view, int Wt, int Ht, Visit &&visit)
{
    for (int j = 0; j < Ht; ++j) {
        const double Y = view.TexY1 + (j + 0.5) * (view.TexY2 - view.TexY1) / Ht;
        for (int i = 0; i < Wt; ++i) {
            const double X = view.TexX1 + (i + 0.5) * (view.TexX2 - view.TexX1) / Wt;
            double column = 0, row = 0;
            if (ProjectToPixel(view, X, Y, column, row))
                visit(i, j, column, row);
        }
    }
}

// The forward mode: the pixel each texel centre falls in takes the texel's
// colour; a later texel overwrites an earlier one in the same pixel. `view`
// is prepared for the pass.
void RenderForward(ViewState &view, const Bitmap &texture);

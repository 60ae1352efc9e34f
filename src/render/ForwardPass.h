#pragma once

#include "Bitmap.h"
#include "PixelLine.h"
#include "RowBands.h"
#include "ViewState.h"

// Every texel centre of a Wt x Ht texture on the square, row by row from the
// top, each row from the left, projected into the image: visit(i, j, column,
// row) for texel (i, j) with its pixel coordinates, unrounded, wherever
// ProjectToPixel finds them. With a `reach` of n the texture is tiled over
// the plane and the centres of the tiles -n to n either way are visited,
// i from -n Wt to (n + 1) Wt - 1 (texel i mod Wt of the texture), j likewise,
// all rows of the block from the top.
template <class Visit> void ForEachTexelCentre(const ViewState &view, int Wt, int Ht, Visit &&visit, int reach = 0)
{
    for (int j = -reach * Ht; j < (reach + 1) * Ht; ++j) {
        CheckRowBandStop(); // a watched pass stops between rows of texels
        const double Y = view.TexY1 + (j + 0.5) * (view.TexY2 - view.TexY1) / Ht;
        for (int i = -reach * Wt; i < (reach + 1) * Wt; ++i) {
            const double X = view.TexX1 + (i + 0.5) * (view.TexX2 - view.TexX1) / Wt;
            double column = 0, row = 0;
            if (ProjectToPixel(view, X, Y, column, row))
                visit(i, j, column, row);
        }
    }
}

// The forward mode: the pixel each texel centre falls in takes the texel's
// colour; a later texel overwrites an earlier one in the same pixel. `view`
// is prepared for the pass. With `repeat`, the texel centres of the block
// of tiles of ForwardRepeatReach (RepeatPass.h).
void RenderForward(ViewState &view, const Bitmap &texture, bool repeat = false);

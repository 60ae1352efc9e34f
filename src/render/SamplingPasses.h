#pragma once

#include "Bitmap.h"
#include "MipPyramid.h"
#include "SamplingOptions.h"
#include "ViewState.h"

#include <vector>

// The passes of the modes beside nearest that RenderSampled picks from (the
// affine and forward ones have headers of their own). Each draws over a view
// prepared for the pass (white image, window mapping, geometry, square).

// Rough cost of a row of W pixels, nanoseconds (measured on AVX2, the
// default view, about twice the time they take now): what the row bands
// weigh, and for the filters the cost of each pixel a row can reach.
double RowCost(const SamplingOptions &options, int W);

// Bilinear, mipmap, anisotropic and EWA: each covered pixel filtered at its sample
// point by FilterAt, on the baseline unit (and EWA on the tiled plane) one pixel
// at a time, on AVX2 by the lanes of FilterLanes.h; each row only over the
// columns that can be covered (RowReach). `pyramid` is built from the texture
// in the options' light. The view's geometry is prepared beforehand, its
// image need not be white: each band makes its own rows white first, and
// the bands are of equal estimated cost (FilteredRowCosts).
void RenderFiltered(ViewState &view, const SamplingOptions &options, const MipPyramid &pyramid);
// Each row's estimated work for that pass, ns: its set-up and white fill,
// and the mode's cost a pixel (RowCost) for each column it can reach
// (RowReach), the reach sampled at some rows and linear between them.
std::vector<double> FilteredRowCosts(const ViewState &view, const SamplingOptions &options, int Wt, int Ht);
// Rows [firstRow, endRow) of that pass into `out` (the view's width), row r
// into out's row r - outFirstRow, which is white beforehand; on the calling
// thread.
void RenderFilteredRows(const ViewState &view, const SamplingOptions &options, const MipPyramid &pyramid,
                        int firstRow, int endRow, Bitmap &out, int outFirstRow);

// k x k nearest samples at (c + (i + 1/2) / k, r + (j + 1/2) / k), white where
// a sample misses the texture; the sum of each channel divided by k * k and
// rounded half up in whole numbers; in linear light the samples' light added
// up and its mean encoded (FineSupersample.h). Drawn by the render pass over
// the finer grid of sample points, a few finer rows at a time.
void RenderSupersampled(ViewState &view, const Bitmap &texture, int k, bool linearLight = false);

#pragma once

#include "Bitmap.h"
#include "MipPyramid.h"
#include "SamplingOptions.h"
#include "ViewState.h"

// The passes of the modes beside nearest that RenderSampled picks from (the
// affine and forward ones have headers of their own). Each draws over a view
// prepared for the pass (white image, window mapping, geometry, square).

// Rough cost of a row of W pixels, nanoseconds (measured on AVX2, the
// default view): what the row bands weigh. A 600 x 600 pass in any of these
// modes is costly enough to be split.
double RowCost(const SamplingOptions &options, int W);

// Bilinear, mipmap, anisotropic and EWA: each covered pixel filtered at its sample
// point by FilterAt, on the baseline unit (and for EWA) one pixel at a time, on AVX2 by
// the lanes of FilterLanes.h. `pyramid` is built from the texture.
void RenderFiltered(ViewState &view, const SamplingOptions &options, const MipPyramid &pyramid);

// k x k nearest samples at (c + (i + 1/2) / k, r + (j + 1/2) / k), white where
// a sample misses the texture; the sum of each channel divided by k * k and
// rounded half up in whole numbers. Through a finer render pass where that
// gives the same bytes (FineSupersample.h), otherwise sample by sample.
void RenderSupersampled(ViewState &view, const Bitmap &texture, int k);

#pragma once

#include "Bitmap.h"
#include "Filter.h"
#include "Footprint.h"
#include "MipPyramid.h"
#include "SamplingOptions.h"
#include "ViewState.h"

// The sampled passes: one render pass in each mode of SamplingOptions.h,
// with the filters of Filter.h.

// One render pass in the chosen mode: like RenderPlane (white fill, window
// mapping, geometry, square) and then the mode's own sampling. Nearest is
// RenderPlane itself, except on the tiled plane (options.Repeat), whose
// passes are those of RepeatPass.h and, for the filters, the filters' own
// with wrapped lookups. `pyramid` is the pyramid cache: rebuilt here only
// when the texture or the light has changed. Throws what RenderPlane throws.
void RenderSampled(ViewState &view, const Bitmap *texture, const SamplingOptions &options, MipPyramid &pyramid);

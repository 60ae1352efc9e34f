#pragma once

#include "Bitmap.h"
#include "SamplingPictures.h"
#include "ViewState.h"

// A figure for a slide: the lab picture of a view at another size, as
// presentation mode would show it on a screen of that size (the window's y
// bounds fitted to it, a split's divider at its place in proportion), with
// the labels drawn into it scaled for that size (FrameLabels.h). The
// program's "Save figure…" and `texelvue-render --labels --output` make
// their figures through here, so that they give the same bytes.
// `figures` is the view's (its size the one the divider is placed in).
// Throws what RenderLabPicture throws.
Bitmap RenderSlideFigure(const ViewState &figures, const Bitmap *texture, LabPicture picture, int width, int height);

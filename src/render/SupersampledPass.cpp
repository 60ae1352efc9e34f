/*
 * Forwards supersampled rendering, arguments unchanged, to the fine-pass implementation.
 */
#include "FineSupersample.h"
#include "SamplingPasses.h"

void RenderSupersampled(ViewState &view, const Bitmap &texture, int k, bool linearLight)
{
    RenderSupersampledByFinePass(view, texture, k, linearLight);
}

#include "FineSupersample.h"
#include "SamplingPasses.h"

void RenderSupersampled(ViewState &view, const Bitmap &texture, int k)
{
    RenderSupersampledByFinePass(view, texture, k);
}

#include "Sampling.h"

#include "AffinePass.h"
#include "ForwardPass.h"
#include "RepeatPass.h"
#include "SamplingPasses.h"

double RowCost(const SamplingOptions &options, int W)
{
    return W * ModeRow(options.Mode).PixelCost(options);
}

void RenderSampled(ViewState &view, const Bitmap *texture, const SamplingOptions &options, MipPyramid &pyramid)
{
    if (options.Mode == SamplingMode::Nearest && !options.Repeat) {
        view.RenderPlane(texture);
        return;
    }
    const bool hasTexture = texture != nullptr && !texture->IsEmpty();
    // The filters make their rows white in their bands, on every thread.
    const bool filtered = options.Mode == SamplingMode::Bilinear || options.Mode == SamplingMode::Mipmap ||
                          options.Mode == SamplingMode::Anisotropic || options.Mode == SamplingMode::Ewa;
    if (hasTexture && filtered)
        view.PrepareUnfilledPass();
    else
        view.PreparePass();
    if (!hasTexture)
        return;
    switch (options.Mode) {
    case SamplingMode::Nearest: // here only on the tiled plane
        RenderRepeatSampled(view, *texture, 1);
        break;
    case SamplingMode::Bilinear:
    case SamplingMode::Mipmap:
    case SamplingMode::Anisotropic:
    case SamplingMode::Ewa:
        pyramid.Build(*texture, options.LinearLight);
        RenderFiltered(view, options, pyramid);
        break;
    case SamplingMode::Supersampled:
        if (options.Repeat)
            RenderRepeatSampled(view, *texture, options.Samples, options.LinearLight);
        else
            RenderSupersampled(view, *texture, options.Samples, options.LinearLight);
        break;
    case SamplingMode::Affine:
        if (options.Repeat)
            RenderAffineRepeat(view, *texture);
        else
            RenderAffine(view, *texture);
        break;
    case SamplingMode::Forward:
        RenderForward(view, *texture, options.Repeat);
        break;
    }
}

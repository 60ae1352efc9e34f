#include "ForwardPass.h"

#include <cmath>

void RenderForward(ViewState &view, const Bitmap &texture)
{
    const int W = view.Image.Width();
    const int H = view.Image.Height();
    ForEachTexelCentre(view, texture.Width(), texture.Height(), [&](int i, int j, double column, double row) {
        const double c = std::floor(column), r = std::floor(row);
        if (!(c >= 0 && c < W && r >= 0 && r < H))
            return;
        const std::uint8_t *texel = texture.ScanLine(j) + 3 * i;
        std::uint8_t *pixel = view.Image.ScanLine(static_cast<int>(r)) + 3 * static_cast<int>(c);
        pixel[0] = texel[0];
        pixel[1] = texel[1];
        pixel[2] = texel[2];
    });
}

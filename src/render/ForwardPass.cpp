#include "ForwardPass.h"

#include "RepeatPass.h"

#include <cmath>

void RenderForward(ViewState &view, const Bitmap &texture, bool repeat)
{
    const int W = view.Image.Width();
    const int H = view.Image.Height();
    const int Wt = texture.Width(), Ht = texture.Height();
    ForEachTexelCentre(view, Wt, Ht, [&](int i, int j, double column, double row) {
        const double c = std::floor(column), r = std::floor(row);
        if (!(c >= 0 && c < W && r >= 0 && r < H))
            return;
        const std::uint8_t *texel = texture.ScanLine((j % Ht + Ht) % Ht) + 3 * ((i % Wt + Wt) % Wt);
        std::uint8_t *pixel = view.Image.ScanLine(static_cast<int>(r)) + 3 * static_cast<int>(c);
        pixel[0] = texel[0];
        pixel[1] = texel[1];
        pixel[2] = texel[2];
    }, repeat ? ForwardRepeatReach : 0);
}

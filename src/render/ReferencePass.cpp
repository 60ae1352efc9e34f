// The reference render pass: the definition of the view's picture, one pixel
// at a time through the pixel's line (PixelLine), which the fast pass
// (RenderFast.h) and every test hold their bytes to.
#include "PixelLine.h"
#include "ViewState.h"

void ViewState::RenderPlaneReference(const Bitmap *texture)
{
    PreparePass();
    if (texture == nullptr || texture->IsEmpty())
        return;

    const int W = Image.Width();
    const int H = Image.Height();
    const int Wt = texture->Width();
    const int Ht = texture->Height();
    const PixelLine line(*this);

    for (int row = 0; row < H; ++row) {
        std::uint8_t *pixels = Image.ScanLine(row);
        for (int column = 0; column < W; ++column) {
            const Vector S = line.Direction(PixelToX(column), PixelToY(row));
            if (!InFront(line, S.z))
                continue;
            HitPoint(line, S.x, S.y, S.z, PlaneX, PlaneY);
            double u = 0, v = 0;
            TexelCoordinates(line, PlaneX, PlaneY, Wt, Ht, u, v);
            int c = 0, r = 0;
            if (!TexelUnder(u, v, Wt, Ht, c, r))
                continue;
            GetTexel(*texture, c, r, TexelR, TexelG, TexelB);
            pixels[3 * column] = TexelB;
            pixels[3 * column + 1] = TexelG;
            pixels[3 * column + 2] = TexelR;
        }
    }
}

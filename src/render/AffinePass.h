#pragma once

#include "Bitmap.h"
#include "ViewState.h"

#include <algorithm>
#include <cmath>

// The square's outline in the image, split along the diagonal from (TexX1,
// TexY1) to (TexX2, TexY2) into two triangles over which u and v are
// interpolated linearly in pixel coordinates. On the tiled plane, tile
// (tileX, tileY) (whole numbers) has the outline of the square moved by
// tileX (TexX2 - TexX1) across and tileY (TexY2 - TexY1) down, with the same
// texel coordinates at its corners.
class AffineOutline {
public:
    AffineOutline(const ViewState &view, int Wt, int Ht, double tileX = 0, double tileY = 0);

    // u and v at pixel point (column, row); false outside both triangles.
    // The first triangle wins the points on the diagonal that both share.
    bool At(double column, double row, double &u, double &v) const;
    // u and v at pixel point (column, row) on the plane of triangle 0 or 1
    // (corners 0, 1, 2 or 0, 2, 3), inside it or not; false when a corner
    // lies behind the eye or the triangle shows edge-on.
    bool Across(int triangle, double column, double row, double &u, double &v) const;

private:
    struct Corner {
        double Column = 0, Row = 0; // where it shows, pixel coordinates
        double U = 0, V = 0;        // its texel coordinates
        bool InFront = false;
    };
    Corner Corners[4];
};

// The texel the affine mode shows for (u, v): the one under it, clamped to
// the texture.
inline void AffineTexel(double u, double v, int Wt, int Ht, int &column, int &row)
{
    column = std::clamp(static_cast<int>(std::floor(u)), 0, Wt - 1);
    row = std::clamp(static_cast<int>(std::floor(v)), 0, Ht - 1);
}

// The affine mode: u, v interpolated in screen space over the outline, the
// texel under them drawn. `view` is prepared for the pass.
void RenderAffine(ViewState &view, const Bitmap &texture);

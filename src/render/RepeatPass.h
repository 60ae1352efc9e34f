#pragma once

#include "Bitmap.h"
#include "PixelLine.h"
#include "ViewState.h"

#include <vector>

// The passes of the tiled plane (SamplingOptions::Repeat) that are not
// filters of one footprint: nearest, supersampled, affine and forward. The
// texture tiles the plane z = 0 with period TexX2 - TexX1 across and TexY2 -
// TexY1 down; a texel coordinate u reads texel floor(u) mod Wt (WrappedIndex).

// Nearest and k x k supersampled on the tiled plane, band by band. Sample
// (i, j) of pixel (c, r) lies at screen point x = ((c + (i + 1/2) / k) - 1/2 -
// ShiftX) / ScaleX, y likewise, each operation rounded as written (for k = 1
// that is PixelToX(c), PixelToY(r) to the bit: the render pass's own point).
// Its line's texel point is worked out exactly as the render pass works it
// out (PixelLine.h); in front of the eye with finite u, v it takes texel
// (floor(u) mod Wt, floor(v) mod Ht), otherwise white. Each pixel is the
// average of its k x k samples, each channel (2 s + k^2) / (2 k^2) in whole
// numbers; in linear light (LinearLight.h) the mean of the samples' light,
// encoded and rounded half up. Every sample is evaluated on its own, a row
// of samples at a time on the active vector unit; there are no row bounds,
// since the plane reaches every column below the horizon. This is the
// definition; the passes draw the same bytes faster through the stepped rows
// of FineSupersampler and FastRowPass with repeat.
class RepeatSampler {
public:
    // `view` has been prepared for the pass; 1 <= k <= 16; `texture` not
    // empty and alive while the sampler is.
    RepeatSampler(const ViewState &view, const Bitmap &texture, int k, bool linearLight = false);

    // Rows [firstRow, endRow) into `out` (the view's width), picture row r
    // into out's row r - outFirstRow. Bands may be drawn from several
    // threads at once.
    void Draw(int firstRow, int endRow, Bitmap &out, int outFirstRow) const;

private:
    int K, W;
    bool Linear;
    PixelLine Line;
    const Bitmap &Texture;
    std::vector<double> Xs; // every sample column's screen x, k W of them
};

// view.Image's whole picture, RepeatSampler's bytes, through the stepped rows
// (RenderSupersampledByFinePass with repeat) over the row-band pool.
void RenderRepeatSampled(ViewState &view, const Bitmap &texture, int k, bool linearLight = false);

// The affine mode on the tiled plane. Every tile is drawn as the square is:
// its outline split along the diagonal from its (low x, low y) corner to its
// (high x, high y) corner into two triangles, u and v interpolated linearly in
// pixel coordinates from the tile's corners (texel coordinates 0 and Wt, 0
// and Ht). Pixel (c, r) belongs to the tile that its line truly meets,
// tile (floor(u / Wt), floor(v / Ht)) of its exact texel point (u, v), and to
// that tile's triangle on the side of the diagonal where (u, v) lies (the
// first, corners (0, 0), (Wt, 0), (Wt, Ht), where v / Ht <= u / Wt); the
// interpolated point (u', v') gives texel (floor(u') mod Wt, floor(v') mod
// Ht). White where the pixel's line misses the plane in front of the eye or
// a corner of its triangle lies behind the eye. Returns false for white.
bool AffineRepeatAt(const ViewState &view, int Wt, int Ht, int column, int row, double &u, double &v);
void RenderAffineRepeat(ViewState &view, const Bitmap &texture);

// The forward mode on the tiled plane projects the texel centres of the
// tiles -ForwardRepeatReach to ForwardRepeatReach either way around the
// square (5 x 5 tiles, 100 x 100 world units with the square in the middle).
inline constexpr int ForwardRepeatReach = 2;

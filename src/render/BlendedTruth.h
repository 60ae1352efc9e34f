#pragma once

#include "Bitmap.h"
#include "FilterLanes.h"
#include "PixelLine.h"
#include "PixelRows.h"
#include "ViewState.h"

#include <vector>

// The ground truth "texels blended" (GroundTruth::Blended): the texture
// reconstructed bilinearly between texel centres, averaged over each pixel's
// area by k x k samples. Sample (i, j) of pixel (c, r) is the supersampled
// mode's, the screen point
//   x = ((c + (i + 1/2) / k) - 1/2 - ShiftX) / ScaleX, y likewise with r, j,
// with its line and texel point (u, v) as the render pass has them. A sample
// that meets the square (0 <= u < Wt, 0 <= v < Ht), or with `repeat` the
// tiled plane at a finite point, reads the bilinear blend there (BilinearBlend:
// clamped to the edge; with `repeat` at (u mod Wt, v mod Ht), its indices
// wrapped), unrounded; any other sample is white, 255 (in linear light 1).
// Each channel adds the k^2 values in double into one running sum from 0,
// row by row from the top (j = 0 .. k - 1), each row from the left; the sum
// over k^2 is rounded half up, in linear light encoded first.
// Example: a texture of two columns, blue 0 and 200, seen straight down at
// one texel a pixel, the pixel's area its texel: the pixel over the first
// column is 25 (its left half clamped to 0, its right half rising to 100),
// over the second 175; with `repeat` 50 and 150.
class BlendedSupersampler {
public:
    // `view` has been prepared for the pass (window mapping, geometry);
    // 1 <= k <= 16.
    BlendedSupersampler(const ViewState &view, const Bitmap &texture, int k, bool linearLight = false,
                        bool repeat = false);

    // Rows [firstRow, endRow) of the picture into `out` (the view's width),
    // picture row r into out's row r - outFirstRow. From any thread at once.
    void Draw(int firstRow, int endRow, Bitmap &out, int outFirstRow) const;

private:
    void Row(int row, std::vector<double> &sums, RowPoints &points, std::uint8_t *line) const;

    const Bitmap &Texture;
    int K, W;
    bool Linear, Repeat;
    PixelLine Line;
    std::vector<double> Xs; // every sample's x, k a pixel, row by row of the picture's columns
    LevelLanes Level;       // the texture in each of four lanes, for the AVX2 blend
};

// Roughly, a row's time on one thread in nanoseconds, as the row bands weigh it.
inline double BlendedTruthRowCost(int k, int W)
{
    return 10.0 * k * k * W;
}

// The whole picture of BlendedSupersampler into view.Image (sized
// beforehand; prepared here as a pass is), in bands over the machine's cores.
void RenderBlendedTruth(ViewState &view, const Bitmap &texture, int k, bool linearLight = false,
                        bool repeat = false);

#pragma once

#include "FastRows.h"
#include "VectorUnit.h"

#include <memory>
#include <vector>

class Bitmap;
class ViewState;

// The render pass as it runs under the mouse: ViewState::RenderPlane. It
// draws the same bytes as RenderPlaneReference, pixel for pixel, and writes
// every pixel once:
//  - what a pass or a row holds constant (each column's x and x times the
//    line's coefficients, each row's y times them) is worked out once, with
//    the same operations, so S comes out bit for bit as the reference has it;
//  - per row only the columns whose hit point can lie in the square, in front
//    of the eye, are visited; the bound is conservative, widened by more than
//    every rounding error involved, so the columns left out are white in the
//    reference too;
//  - AxisU has no z component, so along a row Sz hardly changes and the
//    texel indices are affine functions of the column: a row takes one
//    division, then each pixel one integer step per index in fixed point
//    (see AffineRowModel in SteppedRows.cpp for the error bound). A pixel
//    whose stepped index lies within that bound of an integer is evaluated
//    exactly as the reference does, and so is every pixel of a row the bound
//    cannot cover (near the horizon, odd frames), there with one reciprocal
//    per pixel.
//  - Rows are independent: a large image is split into bands of rows over
//    the processor's cores.
// Its steps (RenderFast.cpp): the setup of what every row shares, a row swept
// pixel by pixel with a reciprocal each (SweptRows.cpp) or stepped
// (SteppedRows.cpp), and the texel and hit-point fields left as the
// reference leaves them. The sweeps run on the active vector unit.
//
// `view` has its window mapping, eye, axes and square set (PrepareGeometry);
// `texture` may be null or empty: then the image is all white.
void RenderFastPass(ViewState &view, const Bitmap *texture);

namespace fastpass {
class FastPass;
}

// The fast pass a row at a time, for passes that draw a finer picture band by
// band. `view` has its x mapping (ScaleX, ShiftX), eye, axes and square set;
// its image and its y mapping play no part: each row is given its screen y.
// Column c lies at the mapping's x, (c - ShiftX) / ScaleX, or at xs[c] when
// `xs` is given: then in increasing order of c (decreasing for ScaleX < 0),
// each within xError of the mapping's exact value. Row(y, line) draws
// columns 0 .. width - 1 with the bytes that the reference's evaluation of
// each pixel draws at (x of the column, y); Point draws one screen point so.
// Both return whether they drew any texel (a row that drew none is white).
// Where the fast pass cannot run (an empty or very large texture, an eye in
// the plane, given x far off the mapping) every pixel is evaluated on its
// own. Rows may be drawn from several threads at once.
// With `repeat` the texture tiles the plane: each pixel is RepeatSampler's
// evaluation of its point (RepeatPass.h), rows stepped whole where the
// affine model holds over them, the others evaluated point by point.
class FastRowPass {
public:
    FastRowPass(const ViewState &view, const Bitmap &texture, int width, std::vector<double> xs = {},
                double xError = 0, bool repeat = false);
    ~FastRowPass();
    FastRowPass(const FastRowPass &) = delete;
    FastRowPass &operator=(const FastRowPass &) = delete;

    bool Row(double y, std::uint8_t *line) const;
    bool Point(double x, double y, std::uint8_t *pixel) const;

private:
    int Width;
    bool Repeat;
    const Bitmap &Texture;
    fastpass::Frame Line;
    std::vector<double> Xs;
    std::unique_ptr<fastpass::FastPass> Pass;
};

// The fast pass steps the texel indices of most rows as affine functions of
// the column, one division a row; the other rows take a reciprocal a pixel.
// Tests can turn the stepping off, to check the other sweep on every row.
void UseAffineRows(bool allowed);

// How many pixels the fast pass has evaluated exactly as the reference does,
// in all passes of the process so far, because its shortcuts could not
// settle them (hit points within a rounding error of a texel's edge, rows
// near the horizon).
long long ExactPixelCount();

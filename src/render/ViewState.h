#pragma once

#include "Bitmap.h"
#include "Vector.h"

#include <cstdint>

// Everything the renderer works with: the view parameters, the geometry and
// pixel mapping derived from them, the textured square and the view image.
// All numbers start at 0; the panel and the mouse write the parameters.
class ViewState {
public:
    // Last texel read from the texture, carried from the lookup to the pixel.
    std::uint8_t TexelR = 0, TexelG = 0, TexelB = 0;

    double AlfaView = 0;   // eye azimuth, degrees, from +x toward +y
    double BetaView = 0;   // eye elevation above the plane z = 0, degrees
    double CenterDist = 0; // distance of the eye from the origin, world units

    Vector Eye;     // centre of projection, world units
    Vector ViewDir; // unit vector from the origin toward the eye

    double ScaleX = 0; // pixels per window unit along x
    double ScaleY = 0; // pixels per window unit along y
    double ShiftX = 0; // pixel offset of the mapping along x
    double ShiftY = 0; // pixel offset of the mapping along y

    Vector AxisU; // the screen plane's horizontal axis (the viewer's right)
    Vector AxisV; // the screen plane's vertical axis (the viewer's up)

    // The window of the screen plane that the image shows.
    double X1 = 0, X2 = 0;
    double Y1 = 0, Y2 = 0;

    // Hit point of the current pixel and the textured square's bounds.
    double PlaneX = 0, TexX1 = 0, TexX2 = 0;
    double PlaneY = 0, TexY1 = 0, TexY2 = 0;

    Bitmap Image; // the view image

    // Sizes the view image, 24 bits a pixel; FillImage gives it its colour.
    void SetImageSize(int width, int height);
    // Gives every pixel of the view image one colour; no repaint.
    void FillImage(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

    // The mapping from pixels to the window X1..X2, Y1..Y2 of the screen plane.
    // Window -0.1 to 0.1 on a 600-pixel image: ScaleX 3000, ShiftX 300.
    // Throws "Floating point division by zero" for a window of no width (before
    // ScaleX is stored) or no height (after ScaleX, before ScaleY).
    void SetWindow(double x1, double x2, double y1, double y2);
    // Left edge of a column: X1 + column * (X2 - X1) / W; column 300 of the
    // default window gives 0.
    double PixelToX(int column) const;
    // Row 0 gives -Y2, and y grows downward: the window turned about 0.
    double PixelToY(int row) const;

    // Eye position and screen frame from the angles (degrees) and the distance.
    // The horizontal angle is first taken into 0 <= alfa < 360 (370 is 10, -30
    // is 330); the parameters themselves keep what was given. The frame is
    // built by the trace-triangle construction for the angle reduced to a
    // quarter turn and then corrected for its quadrant; where that triangle
    // degenerates (alfa within 0.001 rad above 0, 90 or 180 or below 360, beta
    // within 0.001 rad of 0) it is written down from the angles directly. For
    // every alfa and beta it is the right-handed orthonormal frame
    //   AxisU = (-sin a, cos a, 0), AxisV = (-cos a sin b, -sin a sin b, cos b),
    //   ViewDir = (cos a cos b, sin a cos b, sin b),
    // so that an eye below the plane (beta < 0) looks up at the square from
    // below. The eye comes back through `eye`; ViewDir, AxisU and AxisV are
    // stored here.
    void SetView(Vector &eye, double alfa, double beta, double distance);

    // One render pass: window mapping, geometry, then every pixel whose line
    // meets the plane in front of the eye inside the square copies its texel
    // and every other pixel is white. `texture` may be null or empty: then
    // the image is all white. Throws only from SetWindow and SetView, with
    // the image white. The pass itself is RenderFastPass (RenderFast.h).
    void RenderPlane(const Bitmap *texture);

    // The same pass evaluated pixel by pixel exactly as written, with nothing
    // carried between pixels; the fast pass must match it byte for byte.
    void RenderPlaneReference(const Bitmap *texture);

    // The white image, then PrepareGeometry: how every pass begins.
    void PreparePass();
    // PrepareGeometry alone, for a pass that writes every pixel itself (the
    // filters make their rows white in their bands); the image is made
    // white only when it throws.
    void PrepareUnfilledPass();

private:
    // Window mapping, eye and axes, and the textured square; throws as
    // SetWindow and SetView do.
    void PrepareGeometry();
};

// Reads the texel at (column, row): red := byte 2, green := byte 1,
// blue := byte 0. The caller keeps 0 <= column < Width, 0 <= row < Height.
void GetTexel(const Bitmap &texture, int column, int row, std::uint8_t &red, std::uint8_t &green,
              std::uint8_t &blue);

// The second y bound that gives the window X1..X2, Y1..Y2 the proportions of a
// width x height image, so that pixels stay square: (x2 - x1) * height / width
// + y1, exact, not rounded. Window -0.2 to 0.2 from y1 = 0 on 600 x 600 gives
// 0.4; on 600 x 300, 0.2. Throws "Invalid floating point operation" when the
// result is not a number, "Floating point overflow" when it is infinite.
double DerivedY2(double x1, double x2, double y1, int width, int height);

#pragma once

#include "Vector.h"
#include "ViewState.h"

// World points as a view's picture shows them: the inverse of the render
// pass's pixel mapping. A pixel's line is Eye + t * S with the pass's direction
// S = x (v x n) + y (n x u) + (u x v) for its point x, y of the window; for the
// orthonormal frame that SetView gives above the plane, S = x u + y v + n, and
// t < 0 lies in front of the eye (toward the origin). All of it reads only the
// view's window mapping, Eye and axes, as SetWindow and SetView left them.

// A world point on a view's picture. Column and Row are in pixels, continuous,
// counted as the pass counts its samples: pixel c samples the window at
// Column = c (its left edge, PixelToX(c)), so a point with Column = c and Row
// = r lies on the line of pixel (c, r) itself. T is the line parameter of the
// point on the line through the eye, P = Eye + T * S(x, y).
struct ImagePoint {
    double Column = 0;
    double Row = 0;
    double T = 0;
    bool InFront = false; // T < 0: the point lies before the eye, where the pass looks
    bool Defined = false; // false for a point in the eye's own plane square to the line of sight
};

// The point of the picture where the line from the eye through P crosses the
// window: x = u . d / n . d, y = v . d / n . d with d = P - Eye, then the window
// mapping. The default view sees the origin at Column 300, Row 300; every hit
// point of a pixel projects back onto that pixel.
ImagePoint ProjectToImage(const ViewState &view, Vector P);

// The direction S of the line through the eye for the window point x, y, by
// the pass's own formula (Cramer's numerators, not normalised).
Vector LineDirection(const ViewState &view, double x, double y);

// The window point x, y as a point of the world: Eye - S(x, y), where its line
// crosses the screen one unit in front of the eye along the line of sight
// (t = -1). Pixel (c, r) of the picture sits at ScreenPoint(PixelToX(c),
// PixelToY(r)); the picture lies mirrored on it, column 0 on the viewer's right.
Vector ScreenPoint(const ViewState &view, double x, double y);

// Where the line through `from` along `direction` meets the plane z = 0:
// from + t * direction with t = -from.z / direction.z. No meeting when
// direction.z is 0 (parallel, or lying in the plane).
struct PlaneMeeting {
    bool Meets = false;
    double T = 0;
    Vector Point;
};
PlaneMeeting MeetPlane(Vector from, Vector direction);

// Cuts the segment A..B to the part that lies at least `nearest` in front of the
// view's eye (T <= -nearest along the line of sight's scale), so that both ends
// project. False when nothing of it is left.
bool ClipInFront(const ViewState &view, Vector &A, Vector &B, double nearest);

// Sets `camera` up as an outside camera looking at the origin: its angles
// (degrees) and distance, a window -halfWindow..halfWindow both ways on its
// image, then the window mapping and the frame as a render pass makes them.
// The textured square seen from there is camera.RenderPlane(texture).
void AimOutsideCamera(ViewState &camera, double azimuth, double elevation, double distance, double halfWindow);

#pragma once

class ViewState;

// The seven figures that set a view: what the panel's seven fields hold, what
// a saved view and an undo step keep. The window is the part of the screen
// plane, at distance 1 from the origin, that the image shows.
struct ViewParameters {
    double AlfaView = 0;   // eye azimuth, degrees, from +x toward +y
    double BetaView = 0;   // eye elevation above the plane z = 0, degrees
    double CenterDist = 0; // distance of the eye from the origin, world units
    double X1 = 0, X2 = 0; // the window's x bounds, world units
    double Y1 = 0, Y2 = 0; // the window's y bounds, world units

    friend bool operator==(const ViewParameters &, const ViewParameters &) = default;
};

// The panel's start view: angles 30 and 25 degrees, distance 50, the window
// -0.1 to 0.1 both ways.
inline constexpr ViewParameters StartView{30, 25, 50, -0.1, 0.1, -0.1, 0.1};

// The view state's seven figures, as they are.
ViewParameters ViewParametersOf(const ViewState &view);
// Gives the view state the seven figures; nothing is derived or rendered.
void SetViewParameters(ViewState &view, const ViewParameters &parameters);

// A window's y bounds.
struct YBounds {
    double Y1 = 0, Y2 = 0;
};

// The y bounds of a window fitted to a width x height image, as --fit and the
// view window's presentation mode fit them: the window keeps its x bounds and
// its centre height (y1 + y2) / 2, and its height becomes
// (x2 - x1) * height / width, half of it either side of that centre:
// x -0.1..0.1, y -0.1..0.1 at 1600x900 gives y -0.05625..0.05625.
YBounds FittedYBounds(double x1, double x2, double y1, double y2, int width, int height);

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

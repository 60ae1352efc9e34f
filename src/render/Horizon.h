#pragma once

#include "ViewState.h"

#include <optional>

// The horizon of a view: the image of the plane's line at infinity, the window
// points whose line through the eye runs parallel to the plane z = 0. With the
// pass's direction S = x (v x n) + y (n x u) + (u x v) that is Sz = 0:
//     A x + B y + C = 0,  A = (v x n).z, B = (n x u).z, C = (u x v).z,
// in window coordinates x, y (x = PixelToX(column), y = PixelToY(row)). For the
// orthonormal frame above the plane A = 0, B = cos beta, C = sin beta: the
// horizon is the row where y = -tan beta, above the picture's centre. On the
// side where Sz has the sign of Eye.z the lines meet the plane in front of the
// eye (the ground); on the other side they meet it behind the eye.
struct HorizonLine {
    double A = 0, B = 0, C = 0;
};

HorizonLine Horizon(const ViewState &view);

// The ends of the horizon where it crosses the picture, in the pass's pixel
// units (Column = c at pixel c's sample point, as ProjectToImage counts them),
// cut to the picture: columns 0 to W and rows 0 to H, pixel c covering the
// window from its sample point to the next one's. None when
// the horizon misses the picture or the view has none (line of sight
// straight down or up: A and B 0, or at rounding level
// next to C).
struct HorizonSegment {
    double Column1 = 0, Row1 = 0;
    double Column2 = 0, Row2 = 0;
};
std::optional<HorizonSegment> HorizonInPicture(const ViewState &view);

// Where the horizon lies from the picture: across it, wholly above, below, to
// the left or to the right of it (judged at the picture's middle column, or
// middle row for an upright horizon), or nowhere (A and B 0 as above).
enum class HorizonPlace { InPicture, Above, Below, Left, Right, None };
HorizonPlace WhereIsHorizon(const ViewState &view);

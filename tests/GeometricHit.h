#pragma once

#include "ViewState.h"

#include <optional>
#include <utility>

// Where the pixel's line meets the plane in front of the eye, worked out
// geometrically (the point E + t S with t < 0) rather than by the pass's own
// formula; empty when it meets it behind the eye or not at all.
inline std::optional<std::pair<double, double>> GeometricHit(const ViewState &view, int column, int row)
{
    const double x = view.X1 + column * (view.X2 - view.X1) / view.Image.Width();
    const double y = row * (view.Y2 - view.Y1) / view.Image.Height() - view.Y2;
    const Vector u = view.AxisU, v = view.AxisV, n = view.ViewDir, E = view.Eye;
    // Directions solving u.S = x, v.S = y, n.S = 1 (an orthonormal frame).
    const Vector S = {x * u.x + y * v.x + n.x, x * u.y + y * v.y + n.y, x * u.z + y * v.z + n.z};
    if (S.z == 0)
        return std::nullopt;
    const double t = -E.z / S.z;
    if (!(t < 0))
        return std::nullopt;
    return std::make_pair(E.x + t * S.x, E.y + t * S.y);
}

#include "Horizon.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// A and B at rounding level next to C: the line lies at infinity (the line of
// sight square to the plane, beta = 90 computed as cos beta = 6e-17).
bool AtInfinity(const HorizonLine &h)
{
    return std::hypot(h.A, h.B) <= 1e-12 * std::fabs(h.C);
}
} // namespace

HorizonLine Horizon(const ViewState &view)
{
    // The z components of the three terms of the pass's S.
    const Vector u = view.AxisU, v = view.AxisV, n = view.ViewDir;
    return {v.x * n.y - v.y * n.x, u.y * n.x - u.x * n.y, u.x * v.y - u.y * v.x};
}

std::optional<HorizonSegment> HorizonInPicture(const ViewState &view)
{
    const HorizonLine h = Horizon(view);
    // In pixel units: x = (Column - ShiftX) / ScaleX, y = (Row - ShiftY) / ScaleY,
    // so a * Column + b * Row + c = 0 with
    const double a = h.A / view.ScaleX;
    const double b = h.B / view.ScaleY;
    const double c = h.C - h.A * view.ShiftX / view.ScaleX - h.B * view.ShiftY / view.ScaleY;
    if (AtInfinity(h))
        return std::nullopt;

    const double left = 0, right = view.Image.Width();
    const double top = 0, bottom = view.Image.Height();
    // Where the line crosses the four sides of the picture, kept when on the side.
    struct Point {
        double column, row;
    };
    std::vector<Point> ends;
    if (b != 0) {
        for (const double column : {left, right}) {
            const double row = -(a * column + c) / b;
            if (row >= top && row <= bottom)
                ends.push_back({column, row});
        }
    }
    if (a != 0) {
        for (const double row : {top, bottom}) {
            const double column = -(b * row + c) / a;
            if (column >= left && column <= right)
                ends.push_back({column, row});
        }
    }
    if (ends.size() < 2)
        return std::nullopt;
    // Through a corner the same end comes twice: take the two farthest apart.
    Point first = ends[0], second = ends[1];
    double widest = -1;
    for (std::size_t i = 0; i < ends.size(); ++i)
        for (std::size_t j = i + 1; j < ends.size(); ++j) {
            const double spread = std::hypot(ends[i].column - ends[j].column, ends[i].row - ends[j].row);
            if (spread > widest) {
                widest = spread;
                first = ends[i];
                second = ends[j];
            }
        }
    if (widest <= 0)
        return std::nullopt;
    return HorizonSegment{first.column, first.row, second.column, second.row};
}

HorizonPlace WhereIsHorizon(const ViewState &view)
{
    const HorizonLine h = Horizon(view);
    if (AtInfinity(h))
        return HorizonPlace::None;
    if (HorizonInPicture(view))
        return HorizonPlace::InPicture;
    const double W = view.Image.Width(), H = view.Image.Height();
    if (h.B != 0) {
        // The horizon's row at the middle column.
        const double x = (W / 2 - view.ShiftX) / view.ScaleX;
        const double row = -(h.A * x + h.C) / h.B * view.ScaleY + view.ShiftY;
        return row < H / 2 ? HorizonPlace::Above : HorizonPlace::Below;
    }
    const double column = -h.C / h.A * view.ScaleX + view.ShiftX;
    return column < W / 2 ? HorizonPlace::Left : HorizonPlace::Right;
}

#include "PixelLine.h"

#include <cmath>

bool ProjectToPixel(const ViewState &view, double X, double Y, double &column, double &row)
{
    // S solves u . S = x det, v . S = y det, n . S = det (Cramer's numerators),
    // so the line towards D = P - E has x = u . D / n . D and y = v . D / n . D.
    const Vector D = {X - view.Eye.x, Y - view.Eye.y, -view.Eye.z};
    const double depth = Dot(view.ViewDir, D);
    if (depth == 0)
        return false;
    const double x = Dot(view.AxisU, D) / depth;
    const double y = Dot(view.AxisV, D) / depth;
    // In front of the eye by the pass's own test on the line it draws.
    const PixelLine line(view);
    if (!InFront(line, line.Direction(x, y).z))
        return false;
    column = x * view.ScaleX + view.ShiftX;
    row = y * view.ScaleY + view.ShiftY;
    return std::isfinite(column) && std::isfinite(row);
}

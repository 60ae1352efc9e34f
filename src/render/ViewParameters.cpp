/*
 * Copies the seven figures to and from a view state, and fits a window's height to an image.
 */
#include "ViewParameters.h"

#include "ViewState.h"

ViewParameters ViewParametersOf(const ViewState &view)
{
    // Filled by position: all seven are doubles, so a swapped pair would still compile.
    return {view.AlfaView, view.BetaView, view.CenterDist, view.X1, view.X2, view.Y1, view.Y2};
}

void SetViewParameters(ViewState &view, const ViewParameters &parameters)
{
    view.AlfaView = parameters.AlfaView;
    view.BetaView = parameters.BetaView;
    view.CenterDist = parameters.CenterDist;
    view.X1 = parameters.X1;
    view.X2 = parameters.X2;
    view.Y1 = parameters.Y1;
    view.Y2 = parameters.Y2;
}

YBounds FittedYBounds(double x1, double x2, double y1, double y2, int width, int height)
{
    const double centre = (y1 + y2) / 2;
    // Multiplying first keeps this in doubles; height / width alone would divide integers.
    const double half = (x2 - x1) * height / width / 2;
    return {centre - half, centre + half};
}

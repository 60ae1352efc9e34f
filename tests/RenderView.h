#pragma once

#include "Graph3d.h"
#include "ViewParameters.h"

// Gives the view window the angles (degrees), the distance and the window
// -window to window both ways, and renders it.
inline void RenderView(double alfa, double beta, double distance, double window)
{
    SetViewParameters(*Draw3D, {alfa, beta, distance, -window, window, -window, window});
    Draw3D->RenderPlane();
}

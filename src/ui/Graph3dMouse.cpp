#include "Graph3d.h"

// Mouse navigation is added by the navigation work.

void TDraw3D::ImageMouseDown(Qt::MouseButton, Qt::MouseButtons, int, int) {}

void TDraw3D::ImageMouseMove(Qt::MouseButtons, int, int) {}

void TDraw3D::ImageMouseUp(Qt::MouseButton, Qt::MouseButtons, int, int) {}

#pragma once

#include "ViewParameters.h"

#include <QString>

class TDraw3D;
class TSamplingLab;

// The words a screen reader says for the view picture: "Perspective view of
// the textured square: horizontal angle 30°, vertical angle 25°, eye
// distance 50, window x -0.1 to 0.1, y -0.1 to 0.1; sampling: Nearest".
QString ViewDescription(const ViewParameters &figures, const QString &sampling);

// Keeps the view picture's accessible description to the view on show,
// after every render: its angles, distance, window and sampling mode.
void DescribeViewPicture(TDraw3D *view, TSamplingLab *sampling);

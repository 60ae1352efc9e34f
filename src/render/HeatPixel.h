#pragma once

#include "MipPyramid.h"
#include "SamplingPictures.h"
#include "ViewState.h"

// One pixel of the heat map as RenderErrorPicture works it out: the colour
// the picture's mode gives it (on a split, the side it is on), the ground
// truth's, the error (the largest channel difference) and whether either
// covers it. Colours red, green, blue.
struct HeatPixel {
    Rgb Mode, Truth;
    int Error = 0;
    bool Covered = false;
};

// The pixel (column, row) of the heat map of `picture` over `view`, a view
// prepared as a pass leaves it (the window's after a complete pass), from
// that pixel's row of each picture alone. `texture` is not empty.
HeatPixel InspectHeatPixel(const ViewState &view, const Bitmap &texture, const LabPicture &picture,
                           MipPyramid &pyramid, int column, int row);

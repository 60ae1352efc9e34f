#include "SlideFigure.h"

#include "FrameLabels.h"
#include "ViewParameters.h"

#include <cmath>

Bitmap RenderSlideFigure(const ViewState &figures, const Bitmap *texture, LabPicture picture, int width, int height)
{
    ViewState view;
    view.Image.ResizeForOverwrite(width, height);
    SetViewParameters(view, ViewParametersOf(figures));
    const YBounds fitted = FittedYBounds(view.X1, view.X2, view.Y1, view.Y2, width, height);
    view.Y1 = fitted.Y1;
    view.Y2 = fitted.Y2;
    if (figures.Image.Width() > 0)
        picture.Divider = int(std::lround(double(picture.Divider) * width / figures.Image.Width()));
    MipPyramid pyramid;
    RenderLabelledFrame(view, texture, picture, pyramid);
    return std::move(view.Image);
}

#include "Graph3dMouse.h"

#include "ControlPanel.h"
#include "ErrorBox.h"
#include "Graph3d.h"
#include "Navigation.h"

#include <cassert>

bool Dragging = false;
int LastX = 0;
int LastY = 0;

void TDraw3D::ImageMouseDown(Qt::MouseButton, Qt::MouseButtons, int X, int Y)
{
    // Any button starts a drag, a second button restarts it from here.
    Dragging = true;
    LastX = X;
    LastY = Y;
}

void TDraw3D::ImageMouseMove(Qt::MouseButtons buttons, int X, int Y)
{
    if (!Dragging)
        return;

    const DragStep step = DragMove(DragState{AlfaView, BetaView, CenterDist, LastX, LastY},
                                   buttons.testFlag(Qt::LeftButton), buttons.testFlag(Qt::RightButton), X, Y);
    LastX = step.State.LastX;
    LastY = step.State.LastY;
    assert(Control_Panel);
    Control_Panel->ApplyDragStep(step);

    // Every move renders, also when no value changed (a middle-button drag).
    // A failed render is reported here, and then ends the drag: the error box
    // takes the button's release, and the drag would otherwise raise one box
    // per further move over the image.
    bool rendered = false;
    RunGuarded([&] {
        RenderPlane();
        rendered = true;
    });
    if (!rendered)
        Dragging = false;
}

void TDraw3D::ImageMouseUp(Qt::MouseButton, Qt::MouseButtons, int, int)
{
    Dragging = false;
}

#include "PanelToolTips.h"

#include "ControlPanel.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>

void AddPanelToolTips(TControl_Panel *panel)
{
    panel->EditAlfaView->setToolTip(
        QCoreApplication::translate("TControl_Panel", "Horizontal angle of the eye, degrees: its azimuth around the z axis, measured from +x toward +y.\n"
        "A left drag or the arrow keys change it (texelvue-render --alpha)."));
    panel->EditBetaView->setToolTip(
        QCoreApplication::translate("TControl_Panel", "Vertical angle of the eye, degrees: its elevation above the ground plane z = 0 (90 looks straight "
        "down).\nA left drag or the arrow keys change it (--beta)."));
    panel->EditD->setToolTip(QCoreApplication::translate("TControl_Panel", "Distance of the eye from the origin, world units (the textured square is 20 x 20).\n"
                             "A right drag, the wheel, Page Up/Down or +/- change it (--distance)."));
    const QString window = QCoreApplication::translate("TControl_Panel", "The window: the part of the screen plane, at distance 1 in front of the eye, that the "
                           "view image shows;\n%1, in world units. Leaving the field sets the window at once "
                           "(texelvue-render --%2).");
    panel->EditX1->setToolTip(window.arg(QCoreApplication::translate("TControl_Panel", "x at the image's left column"), "x1"));
    panel->EditX2->setToolTip(window.arg(QCoreApplication::translate("TControl_Panel", "x at the image's right edge"), "x2"));
    panel->EditY1->setToolTip(window.arg(QCoreApplication::translate("TControl_Panel", "y at the image's bottom edge"), "y1"));
    panel->EditY2->setToolTip(QCoreApplication::translate("TControl_Panel", "The window's y at the image's top row, in world units: not typed but derived so "
                              "that pixels stay square,\n(x2 - x1) * height / width + y1, shown to two decimals "
                              "(texelvue-render --y2)."));
    panel->LoadingButton->setToolTip(QCoreApplication::translate("TControl_Panel", "Load a texture picture (24-bit BMP, or PNG) and show it in the texture "
                                     "window (texelvue-render --texture)."));
    panel->Start_Button->setToolTip(QCoreApplication::translate("TControl_Panel", "Read all seven fields and draw the view: each pixel takes the texel where "
                                    "its line through the eye meets the ground plane."));
    panel->Exit_Button->setToolTip(QCoreApplication::translate("TControl_Panel", "End the program."));
}

#include "AccessibleNames.h"

#include "ControlPanel.h"
#include "Graph3d.h"
#include "ImageView.h"
#include "UnitOfTexture.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace {
QString Text(const char *text)
{
    return QCoreApplication::translate("AccessibleNames", text);
}

void Name(QWidget *widget, const char *name, const char *description)
{
    widget->setAccessibleName(Text(name));
    widget->setAccessibleDescription(Text(description));
}

// A popup menu is named by its title, which Qt's accessibility leaves out.
void NameMenus(QMenu *menu)
{
    for (QAction *action : menu->actions())
        if (QMenu *submenu = action->menu()) {
            submenu->setAccessibleName(submenu->title());
            NameMenus(submenu);
        }
}
} // namespace

void NameForScreenReaders(TControl_Panel *panel, TDraw3D *view, TFormOfTexture *textureWindow)
{
    Name(panel, QT_TRANSLATE_NOOP("AccessibleNames", "Control panel"),
         QT_TRANSLATE_NOOP("AccessibleNames", "The view's angles, distance and window, texture loading, Start and Exit"));
    Name(panel->EditAlfaView, QT_TRANSLATE_NOOP("AccessibleNames", "Horizontal angle"),
         QT_TRANSLATE_NOOP("AccessibleNames", "The eye's azimuth around the z axis, in degrees"));
    Name(panel->EditBetaView, QT_TRANSLATE_NOOP("AccessibleNames", "Vertical angle"),
         QT_TRANSLATE_NOOP("AccessibleNames", "The eye's elevation above the ground plane, in degrees"));
    Name(panel->EditD, QT_TRANSLATE_NOOP("AccessibleNames", "Eye distance"),
         QT_TRANSLATE_NOOP("AccessibleNames", "The eye's distance from the origin, in world units"));
    Name(panel->EditX1, QT_TRANSLATE_NOOP("AccessibleNames", "Window left x"),
         QT_TRANSLATE_NOOP("AccessibleNames", "The screen window's x at the picture's left edge"));
    Name(panel->EditX2, QT_TRANSLATE_NOOP("AccessibleNames", "Window right x"),
         QT_TRANSLATE_NOOP("AccessibleNames", "The screen window's x at the picture's right edge"));
    Name(panel->EditY1, QT_TRANSLATE_NOOP("AccessibleNames", "Window bottom y"),
         QT_TRANSLATE_NOOP("AccessibleNames", "The screen window's y at the picture's bottom edge"));
    Name(panel->EditY2, QT_TRANSLATE_NOOP("AccessibleNames", "Window top y"),
         QT_TRANSLATE_NOOP("AccessibleNames", "The screen window's y at the picture's top edge, derived so that pixels stay square"));
    Name(panel->LoadingButton, QT_TRANSLATE_NOOP("AccessibleNames", "Texture Load"),
         QT_TRANSLATE_NOOP("AccessibleNames", "Loads a texture picture and shows it in the texture window"));
    Name(panel->Start_Button, QT_TRANSLATE_NOOP("AccessibleNames", "Start"),
         QT_TRANSLATE_NOOP("AccessibleNames", "Reads the seven fields and draws the view"));
    Name(panel->Exit_Button, QT_TRANSLATE_NOOP("AccessibleNames", "Exit"),
         QT_TRANSLATE_NOOP("AccessibleNames", "Ends the program"));
    Name(panel->AttributionText, QT_TRANSLATE_NOOP("AccessibleNames", "Authors"),
         QT_TRANSLATE_NOOP("AccessibleNames", "Who made the program"));
    // The labels name their fields: "Horiz Angle" and the angle's field are read together.
    panel->Label1->setBuddy(panel->EditAlfaView);
    panel->StaticText6->setBuddy(panel->EditBetaView);
    panel->StaticText24->setBuddy(panel->EditD);
    panel->StaticText15->setBuddy(panel->EditX1);
    panel->StaticText16->setBuddy(panel->EditY1);

    if (view) {
        Name(view, QT_TRANSLATE_NOOP("AccessibleNames", "View window"),
             QT_TRANSLATE_NOOP("AccessibleNames", "The textured square in perspective; drag to turn or move the eye"));
        Name(view->ImageView, QT_TRANSLATE_NOOP("AccessibleNames", "View"),
             QT_TRANSLATE_NOOP("AccessibleNames", "No view drawn yet"));
        // The teaching aids fill the view window's menu after this: its
        // submenus are named as it opens.
        Name(view->ContextMenu, QT_TRANSLATE_NOOP("AccessibleNames", "View window menu"),
             QT_TRANSLATE_NOOP("AccessibleNames", "The teaching aids, saved views and pictures, paths and help"));
        QObject::connect(view->ContextMenu, &QMenu::aboutToShow, view->ContextMenu,
                         [menu = view->ContextMenu] { NameMenus(menu); });
    }
    Name(textureWindow, QT_TRANSLATE_NOOP("AccessibleNames", "Texture window"),
         QT_TRANSLATE_NOOP("AccessibleNames", "The loaded texture, texel by texel"));
    Name(textureWindow->ImageView, QT_TRANSLATE_NOOP("AccessibleNames", "Texture"),
         QT_TRANSLATE_NOOP("AccessibleNames", "The loaded texture; empty until one is loaded"));
}

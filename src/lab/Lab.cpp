#include "Lab.h"

#include "ControlPanel.h"
#include "Graph3d.h"
#include "HorizonAid.h"
#include "SceneWindow.h"
#include "TeachingAids.h"
#include "UnitOfTexture.h"

TexelvueLab::TexelvueLab(TDraw3D *view, TFormOfTexture *textureWindow, TControl_Panel *panel)
    : QObject(textureWindow) // goes with the texture window, the last of the three to go
{
    Q_UNUSED(panel);
    Aids = new TTeachingAids(view, textureWindow);
    Scene = new TSceneWindow(view, textureWindow, Aids);
    HorizonLine = new THorizonAid(view);
}

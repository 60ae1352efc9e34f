#include "Lab.h"

#include "AccessibleView.h"
#include "ControlPanel.h"
#include "ErrorTableDialog.h"
#include "FigureSaving.h"
#include "SamplingLab.h"
#include "Graph3d.h"
#include "HorizonAid.h"
#include "LabState.h"
#include "Loupe.h"
#include "SceneWindow.h"
#include "NavigationKeys.h"
#include "PanelToolTips.h"
#include "PathPlayer.h"
#include "Presentation.h"
#include "TeachingAids.h"
#include "TestPatterns.h"
#include "TextureZoom.h"
#include "UnitOfTexture.h"
#include "ViewFiles.h"
#include "ViewHistory.h"

TexelvueLab::TexelvueLab(TDraw3D *view, TFormOfTexture *textureWindow, TControl_Panel *panel)
    : QObject(textureWindow) // goes with the texture window, the last of the three to go
{
    Aids = new TTeachingAids(view, textureWindow);
    Sampling = new TSamplingLab(view, textureWindow, Aids);
    Scene = new TSceneWindow(view, textureWindow, Aids);
    Scene->PictureRepeats = [sampling = Sampling] {
        const LabPicture *drawn = sampling->DrawnPicture();
        return drawn && drawn->Sampling.Repeat;
    };
    HorizonLine = new THorizonAid(view);
    HorizonLine->KeepClearOf = [this] { return Sampling->LabelBoxes(); };
    Keys = new TNavigationKeys(view, panel);
    History = new TViewHistory(view, panel);
    State = new TLabState(view, textureWindow, panel, Sampling, Aids, HorizonLine);
    Files = new TViewFiles(view, textureWindow, panel, Sampling, State);
    Zoom = new TTextureZoom(textureWindow, view, Aids);
    Paths = new TPathPlayer(view, textureWindow, panel, Sampling, State, Files, History);
    Patterns = new TTestPatterns(view, textureWindow, panel);
    Presenter = new TPresentation(view, Sampling);
    ErrorTable = new TErrorTableDialog(view, textureWindow, Sampling);
    Loupe = new TLoupe(view);
    Figures = new TFigureSaving(view, textureWindow, Sampling, Files);
    AddPanelToolTips(panel);
    DescribeViewPicture(view, Sampling);
}

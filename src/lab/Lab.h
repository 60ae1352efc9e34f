#pragma once

#include <QObject>

class TControl_Panel;
class TDraw3D;
class TErrorTableDialog;
class TFigureSaving;
class TFormOfTexture;
class TSamplingLab;
class THorizonAid;
class TLabState;
class TLoupe;
class TSceneWindow;
class TNavigationKeys;
class TPathPlayer;
class TTeachingAids;
class TTestPatterns;
class TPresentation;
class TTextureZoom;
class TViewFiles;
class TViewHistory;

// The teaching aids that go beyond the three windows' own work, attached to the
// running program's windows. They add menu items, keys, overlays and windows of
// their own; what the three windows draw by default stays as it is.
class TexelvueLab : public QObject {
    Q_OBJECT

public:
    TexelvueLab(TDraw3D *view, TFormOfTexture *textureWindow, TControl_Panel *panel);

    TTeachingAids *Aids = nullptr; // the pixel inspector and the view footprint
    TSamplingLab *Sampling = nullptr; // the sampling modes and their pictures
    TSceneWindow *Scene = nullptr; // the scene seen from outside
    THorizonAid *HorizonLine = nullptr; // "Show horizon" over the view
    TNavigationKeys *Keys = nullptr;   // keyboard and wheel steps, Home, preset views
    TViewHistory *History = nullptr;   // undo and redo of view changes
    TLabState *State = nullptr;        // the lab's state as a saved view holds it: captured and applied
    TViewFiles *Files = nullptr;       // saved views and pictures
    TTextureZoom *Zoom = nullptr;      // zoom in the texture window
    TPathPlayer *Paths = nullptr;      // paths between saved views: playback and video export
    TTestPatterns *Patterns = nullptr; // test patterns as the texture
    TPresentation *Presenter = nullptr; // presentation mode of the view window
    TErrorTableDialog *ErrorTable = nullptr; // every mode's error for the view on show
    TLoupe *Loupe = nullptr; // the magnifier that follows the pointer
    TFigureSaving *Figures = nullptr; // "Save figure…": the picture at a slide's size, labelled
};

#pragma once

#include <QObject>

class TControl_Panel;
class TDraw3D;
class TFormOfTexture;
class THorizonAid;
class TSceneWindow;
class TTeachingAids;

// The teaching aids that go beyond the three windows' own work, attached to the
// running program's windows. They add menu items, keys, overlays and windows of
// their own; what the three windows draw by default stays as it is.
class TexelvueLab : public QObject {
    Q_OBJECT

public:
    TexelvueLab(TDraw3D *view, TFormOfTexture *textureWindow, TControl_Panel *panel);

    TTeachingAids *Aids = nullptr; // the pixel inspector and the view footprint
    TSceneWindow *Scene = nullptr; // the scene seen from outside
    THorizonAid *HorizonLine = nullptr; // "Show horizon" over the view
};

#pragma once

#include "ViewFile.h"

#include <QObject>

class TControl_Panel;
class TDraw3D;
class TFormOfTexture;
class THorizonAid;
class TSamplingLab;
class TTeachingAids;

// The lab's state as a saved view holds it (the figures on show, the
// texture's name or pattern, the sampling choices, the view footprint and
// the horizon), taken from the windows and given back to them: saved views
// and a path's keyframes and frames capture and apply it through here.
class TLabState : public QObject {
public:
    TLabState(TDraw3D *view, TFormOfTexture *textureWindow, TControl_Panel *panel, TSamplingLab *sampling,
              TTeachingAids *aids, THorizonAid *horizon);

    // The view on show. Throws TexelError when no view has been rendered yet.
    SavedView Capture() const;

    // Sets `view`'s sampling choices and overlays, then its figures in the
    // view state and the panel's fields, and renders. Switching a mode or an
    // overlay renders the figures before the view's: those renders are not
    // views of their own, and the view window does not report them. The
    // texture is the caller's; the menus must offer the choices.
    void Apply(const SavedView &view);

private:
    TDraw3D *View;
    TFormOfTexture *TextureWindow;
    TControl_Panel *Panel;
    TSamplingLab *Sampling;
    TTeachingAids *Aids;
    THorizonAid *Horizon;
};

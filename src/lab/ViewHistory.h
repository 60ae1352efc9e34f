#pragma once

#include "ViewParameters.h"

#include <QObject>
#include <QStringList>

#include <vector>

class QAction;
class TControl_Panel;
class TDraw3D;

// One view as the undo history keeps it: the view state's seven figures and
// the panel's seven fields as they read then.
struct ViewRecord {
    ViewParameters Figures;
    QStringList Texts;               // EditAlfaView, EditBetaView, EditD, EditX1, EditX2, EditY1, EditY2
};

// Undo and Redo of view changes (Ctrl+Z, Ctrl+Shift+Z, in the view window's
// menu). Every render pass that runs to its end and shows other figures than
// the view before it is one step, whatever started it (Start, a key, Home, a
// preset, an opened view); a whole drag, from the press to the release of the
// button, is one step however many moves it renders. Undo and Redo put the
// figures and the panel's texts back and render; a new step after an undo
// drops the steps that Redo would have brought back.
class TViewHistory : public QObject {
    Q_OBJECT

public:
    TViewHistory(TDraw3D *view, TControl_Panel *panel);

    void Undo();
    void Redo();
    // While held (a path playing), the renders are one step, recorded when
    // released, as a drag's are.
    void HoldSteps(bool held);
    bool CanUndo() const { return Current > 0; }
    bool CanRedo() const { return Current + 1 < Steps.size(); }

    QAction *UndoAction = nullptr;
    QAction *RedoAction = nullptr;

    // The most steps kept; the oldest go first.
    static constexpr std::size_t MaxSteps = 1000;

private:
    ViewRecord Capture() const;
    void Record();
    void Restore(const ViewRecord &record);
    void UpdateActions();

    TDraw3D *View;
    TControl_Panel *Panel;
    std::vector<ViewRecord> Steps; // the views in the order shown; Steps[Current] is on show
    std::size_t Current = 0;
    bool InDrag = false;    // a button is down over the view image: the drag's renders are one step
    bool Restoring = false; // the render is Undo's or Redo's own
    bool Held = false;      // see HoldSteps
};

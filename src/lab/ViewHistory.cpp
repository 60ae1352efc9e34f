#include "ViewHistory.h"

#include "ControlPanel.h"
#include "ErrorBox.h"
#include "Graph3d.h"
#include "ImageView.h"
#include "StandardKeys.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>

#include <utility>

namespace {
QList<QLineEdit *> Fields(TControl_Panel *panel)
{
    return {panel->EditAlfaView, panel->EditBetaView, panel->EditD, panel->EditX1,
            panel->EditX2,       panel->EditY1,       panel->EditY2};
}
} // namespace

TViewHistory::TViewHistory(TDraw3D *view, TControl_Panel *panel)
    : QObject(view)
    , View(view)
    , Panel(panel)
{
    View->ContextMenu->addSeparator();
    UndoAction = new QAction(tr("Undo view change"), View);
    UndoAction->setObjectName("view.undo");
    UndoAction->setShortcuts(StandardKeys(QKeySequence::Undo, {QKeySequence(Qt::CTRL | Qt::Key_Z)}));
    RedoAction = new QAction(tr("Redo view change"), View);
    RedoAction->setObjectName("view.redo");
    RedoAction->setShortcuts(StandardKeys(QKeySequence::Redo, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}));
    for (QAction *action : {UndoAction, RedoAction}) {
        action->setShortcutVisibleInContextMenu(true);
        View->addAction(action);
        View->ContextMenu->addAction(action);
    }
    connect(UndoAction, &QAction::triggered, this, &TViewHistory::Undo);
    connect(RedoAction, &QAction::triggered, this, &TViewHistory::Redo);

    connect(View, &TDraw3D::rendered, this, [this] {
        if (!InDrag && !Restoring && !Held)
            Record();
    });
    connect(View->ImageView, &TImageView::mousePressed, this, [this] { InDrag = true; });
    // A release of either button ends the drag, as it does for the navigation.
    connect(View->ImageView, &TImageView::mouseReleased, this, [this] {
        InDrag = false;
        Record();
    });
    UpdateActions();
}

void TViewHistory::HoldSteps(bool held)
{
    Held = held;
    if (!held)
        Record();
}

ViewRecord TViewHistory::Capture() const
{
    ViewRecord record;
    record.Figures = ViewParametersOf(*View);
    for (const QLineEdit *field : Fields(Panel))
        record.Texts << field->text();
    return record;
}

void TViewHistory::Record()
{
    // Only a view that was drawn to its end counts, and only when it differs;
    // a picture of a view passed through on the way to the newest is none.
    if (!View->PassComplete || !(View->ShownFigures == ViewParametersOf(*View)))
        return;
    ViewRecord record = Capture();
    if (!Steps.empty() && Steps[Current].Figures == record.Figures)
        return;
    if (!Steps.empty())
        Steps.resize(Current + 1);
    Steps.push_back(std::move(record));
    if (Steps.size() > MaxSteps)
        Steps.erase(Steps.begin());
    Current = Steps.size() - 1;
    UpdateActions();
}

void TViewHistory::Restore(const ViewRecord &record)
{
    SetViewParameters(*View, record.Figures);
    const QList<QLineEdit *> fields = Fields(Panel);
    for (qsizetype i = 0; i < fields.size(); ++i)
        fields[i]->setText(record.Texts[i]);
    const bool wasRestoring = std::exchange(Restoring, true);
    RunGuarded([this] { View->RenderPlane(); });
    Restoring = wasRestoring;
    UpdateActions();
}

void TViewHistory::Undo()
{
    if (!CanUndo())
        return;
    --Current;
    Restore(Steps[Current]);
}

void TViewHistory::Redo()
{
    if (!CanRedo())
        return;
    ++Current;
    Restore(Steps[Current]);
}

void TViewHistory::UpdateActions()
{
    UndoAction->setEnabled(CanUndo());
    RedoAction->setEnabled(CanRedo());
}

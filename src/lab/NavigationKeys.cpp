#include "NavigationKeys.h"

#include "ControlPanel.h"
#include "ErrorBox.h"
#include "Graph3d.h"
#include "ImageView.h"
#include "Navigation.h"
#include "Numbers.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QWheelEvent>

namespace {
constexpr int NotchEighths = 120; // one notch of a mouse wheel, in eighths of a degree
} // namespace

const std::vector<PresetView> &TNavigationKeys::Presets()
{
    static const std::vector<PresetView> presets = {
        {tr("Top view"), 90, -1, QKeySequence(Qt::Key_F5)},
        {tr("Front view"), 5, -1, QKeySequence(Qt::Key_F6)},
        {tr("Grazing view"), 1, -1, QKeySequence(Qt::Key_F7)},
        {tr("Corner view"), 35, 45, QKeySequence(Qt::Key_F8)},
    };
    return presets;
}

TNavigationKeys::TNavigationKeys(TDraw3D *view, TControl_Panel *panel)
    : QObject(view)
    , View(view)
    , Panel(panel)
{
    Menu = View->ContextMenu->addMenu(tr("Move the eye"));
    Menu->setObjectName("menu.navigation");
    const auto shift = [](Qt::Key key) { return QKeySequence(Qt::SHIFT | key); };
    AddStep(tr("Turn: pointer left"), {QKeySequence(Qt::Key_Left)}, {true, false, -1, 0});
    AddStep(tr("Turn: pointer right"), {QKeySequence(Qt::Key_Right)}, {true, false, 1, 0});
    AddStep(tr("Turn: pointer up"), {QKeySequence(Qt::Key_Up)}, {true, false, 0, -1});
    AddStep(tr("Turn: pointer down"), {QKeySequence(Qt::Key_Down)}, {true, false, 0, 1});
    AddStep(tr("Turn: pointer 10 left"), {shift(Qt::Key_Left)}, {true, false, -10, 0});
    AddStep(tr("Turn: pointer 10 right"), {shift(Qt::Key_Right)}, {true, false, 10, 0});
    AddStep(tr("Turn: pointer 10 up"), {shift(Qt::Key_Up)}, {true, false, 0, -10});
    AddStep(tr("Turn: pointer 10 down"), {shift(Qt::Key_Down)}, {true, false, 0, 10});
    Menu->addSeparator();
    AddStep(tr("Nearer by 1"), {QKeySequence(Qt::Key_PageUp), QKeySequence(Qt::Key_Plus)}, {false, true, 1, 0});
    AddStep(tr("Farther by 1"), {QKeySequence(Qt::Key_PageDown), QKeySequence(Qt::Key_Minus)}, {false, true, -1, 0});
    AddStep(tr("Nearer by 10"), {shift(Qt::Key_PageUp)}, {false, true, 10, 0});
    AddStep(tr("Farther by 10"), {shift(Qt::Key_PageDown)}, {false, true, -10, 0});

    View->ContextMenu->addSeparator();
    HomeAction = AddItem(View->ContextMenu, tr("Home: the start view"), {QKeySequence(Qt::Key_Home)});
    HomeAction->setObjectName("view.home");
    connect(HomeAction, &QAction::triggered, this, [this] { Home(); });
    for (const PresetView &preset : Presets()) {
        QAction *action = AddItem(View->ContextMenu, preset.Name, {preset.Shortcut});
        connect(action, &QAction::triggered, this, [this, preset] { ShowPreset(preset); });
    }

    // The wheel over the view moves the eye instead of scrolling the view.
    View->ImageView->installEventFilter(this);
    View->Panel->installEventFilter(this);
}

QAction *TNavigationKeys::AddItem(QMenu *menu, const QString &text, const QList<QKeySequence> &keys)
{
    auto *action = new QAction(text, View);
    action->setShortcuts(keys);
    action->setShortcutVisibleInContextMenu(true);
    View->addAction(action); // the shortcut works wherever the view window has the focus
    menu->addAction(action);
    return action;
}

QAction *TNavigationKeys::AddStep(const QString &text, const QList<QKeySequence> &keys, DragEquivalent drag)
{
    QAction *action = AddItem(Menu, text, keys);
    connect(action, &QAction::triggered, this, [this, drag] { Step(drag); });
    return action;
}

void TNavigationKeys::Step(const DragEquivalent &drag)
{
    // The drag's own arithmetic from a pointer at 0, 0 and the drag's write-back.
    const DragStep step =
        DragMove(DragState{View->AlfaView, View->BetaView, View->CenterDist, 0, 0}, drag.Left, drag.Right, drag.Dx,
                 drag.Dy);
    Panel->ApplyDragStep(step);
    RunGuarded([this] { View->RenderPlane(); });
}

void TNavigationKeys::Home()
{
    Panel->ShowParameters(StartView);
    RunGuarded([this] { Panel->Plocha(); });
}

void TNavigationKeys::ShowPreset(const PresetView &preset)
{
    if (preset.AlfaView >= 0) {
        View->AlfaView = preset.AlfaView;
        Panel->EditAlfaView->setText(QString::fromStdString(FormatFixed(View->AlfaView, 3, 0)));
    }
    View->BetaView = preset.BetaView;
    Panel->EditBetaView->setText(QString::fromStdString(FormatFixed(View->BetaView, 3, 0)));
    RunGuarded([this] { View->RenderPlane(); });
}

bool TNavigationKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Wheel)
        return QObject::eventFilter(watched, event);
    auto *wheel = static_cast<QWheelEvent *>(event);
    if (wheel->modifiers() & ~Qt::ShiftModifier) // other modifiers are left to others
        return QObject::eventFilter(watched, event);
    // Fine-grained wheels send parts of a notch; a step is taken per whole notch.
    WheelRest += wheel->angleDelta().y();
    const int notches = WheelRest / NotchEighths;
    WheelRest -= notches * NotchEighths;
    const int units = wheel->modifiers() & Qt::ShiftModifier ? 10 : 1;
    for (int i = 0; i < std::abs(notches); ++i)
        Step({false, true, notches > 0 ? units : -units, 0});
    wheel->accept();
    return true;
}

#pragma once

#include <QKeySequence>
#include <QObject>
#include <QString>

#include <vector>

class QAction;
class QMenu;
class TControl_Panel;
class TDraw3D;

// What a key or a wheel notch stands for: the pointer move of a drag, in
// view-image pixels from where the drag was, with the buttons it holds.
struct DragEquivalent {
    bool Left = false;  // turns the eye
    bool Right = false; // moves it nearer or farther
    int Dx = 0;         // pixels to the right
    int Dy = 0;         // pixels down
};

// A view the teacher returns to often; only the figures given change.
struct PresetView {
    QString Name;
    double BetaView = 0;     // degrees
    double AlfaView = -1;    // degrees; below 0: the current one stays
    QKeySequence Shortcut;
};

// The view window's keyboard and wheel navigation, Home and the preset views,
// each an item of the view window's menu with its shortcut:
// - arrows: a left drag of one pixel in that direction (Shift: ten pixels);
//   Page Up and + bring the eye one unit nearer as a right drag one pixel to
//   the right does, Page Down and - take it one unit farther (Shift with the
//   Page keys: ten units); the wheel likewise, a notch forward for Page Up.
//   Each step changes the view state, writes the panel fields and renders
//   exactly as a drag step does.
// - Home: the panel's start view (StartView) written to its fields and
//   rendered, as Start renders them.
// - the presets: top (beta 90), front (beta 5), grazing (beta 1), corner
//   (alpha 45, beta 35); the other figures stay.
class TNavigationKeys : public QObject {
    Q_OBJECT

public:
    TNavigationKeys(TDraw3D *view, TControl_Panel *panel);

    // One step: the view moves as the drag would, the fields the drag writes
    // are written, and the view is rendered (a failure shows the error box).
    void Step(const DragEquivalent &drag);
    void Home();
    void ShowPreset(const PresetView &preset);

    static const std::vector<PresetView> &Presets();

    QMenu *Menu = nullptr; // "Move the eye", in the view window's menu
    QAction *HomeAction = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAction *AddStep(const QString &text, const QList<QKeySequence> &keys, DragEquivalent drag);
    QAction *AddItem(QMenu *menu, const QString &text, const QList<QKeySequence> &keys);

    TDraw3D *View;
    TControl_Panel *Panel;
    int WheelRest = 0; // eighths of a degree of wheel turn not yet a whole notch
};

#pragma once

#include <QCursor>
#include <QFont>
#include <QMenu>
#include <QPointer>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QTimer>

#include <optional>
#include <utility>
#include <vector>

class QAction;
class QFont;
class TDraw3D;
class TSamplingLab;

// Presentation mode, for a lecture room: F11 in the view window (or its menu
// item) and F11 or Esc to leave. The view window fills the screen and its
// picture is rendered at the screen's size: the window's x bounds kept, its y
// bounds fitted to the screen's aspect (FittedYBounds), so that it is the same
// view, sharper. Every pass while presenting keeps that rule, whichever way
// its view was set (Start, Home, a preset, an opened view, a path's frame,
// undo): a window other than the one fitted last is fitted again about their
// centre before the pass (FitBeforePass), so that the picture and a saved view
// are never squashed. The overlays' text, lines and legends are drawn
// OverlayScaleFor times their size, and so are the tooltips' (the
// inspector's) and the view window's menus' fonts; the pointer hides while it is still over
// the view. Keys, wheel, drags, modes and the divider work as ever. Leaving
// brings the window, the image size, the y bounds and the divider back as
// they were (a view set or x bounds changed meanwhile are kept, the y bounds
// fitted to the image again), and the picture with them.
class TPresentation : public QObject {
    Q_OBJECT

public:
    TPresentation(TDraw3D *view, TSamplingLab *sampling);

    void Enter();
    void Leave();
    bool Active() const { return Presenting; }

    // The overlays' scale on a picture `height` pixels high: as on the
    // 600-pixel view, and at least so much that the labels' font (LabelFont)
    // is 1/40 of the height: max(1, height / 600, height / (40 em)), em the
    // font's size in pixels.
    static double OverlayScaleFor(int height, const QFont &font);

    // How long the pointer may rest before it hides.
    static constexpr int PointerRestMs = 1500;

    QAction *PresentAction = nullptr; // F11: enters, or leaves while presenting
    QAction *LeaveAction = nullptr;   // Esc, enabled while presenting

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FitBeforePass();
    // The tooltips' (the inspector's among them) and the view window's menus'
    // fonts `scale` times as large as they were; 1 puts them back.
    void ScaleSmallPrint(double scale);
    void HidePointer();
    void ShowPointer();

    TDraw3D *View;
    TSamplingLab *Sampling;
    bool Presenting = false;
    bool PointerHidden = false;
    QCursor PointerShape; // the view's pointer before it hid
    QTimer PointerRest;
    // As they were on entering.
    QSize NormalSize;
    QRect NormalGeometry;
    double NormalX1 = 0, NormalX2 = 0, NormalY1 = 0, NormalY2 = 0;
    double PresentedX1 = 0, PresentedX2 = 0, PresentedY1 = 0, PresentedY2 = 0; // the window fitted last
    bool ViewSet = false; // a view was set while presenting, and fitted before its pass
    int NormalDivider = 0, PresentedDivider = 0;
    std::vector<std::pair<QPointer<QMenu>, QFont>> SmallPrint; // the menus' fonts while presenting
    std::optional<QFont> NormalToolTipFont;
};

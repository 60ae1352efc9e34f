#pragma once

#include "ViewParameters.h"
#include "ViewState.h"

#include <QWidget>

#include <functional>

class QLabel;
class QMenu;
class QScrollArea;
class TImageView;

// The view window: the 600 x 600 view image, drawn unscaled at the top left of
// a white client area (a smaller window scrolls), and the view state it shows.
// It is the application's main window: closing it ends the program, and
// minimising it takes the other two windows with it.
class TDraw3D : public QWidget, public ViewState {
    Q_OBJECT

public:
    explicit TDraw3D(QWidget *parent = nullptr);

    // Shows the window, runs one render pass with the texture window's texture
    // (none before the first load) and repaints the view image once. Throws what
    // the pass throws; the image is repainted either way. With PassElsewhere set
    // it only asks for the pass (see there) and returns at once.
    void RenderPlane();

    // Sizes the view image and the controls that show it (see ViewState).
    void SetImageSize(int width, int height);

    // Mouse navigation over the view image; positions are in the image's pixels.
    void ImageMouseDown(Qt::MouseButton button, Qt::MouseButtons buttons, int X, int Y);
    void ImageMouseMove(Qt::MouseButtons buttons, int X, int Y);
    void ImageMouseUp(Qt::MouseButton button, Qt::MouseButtons buttons, int X, int Y);

    QScrollArea *Scroller = nullptr; // the client area; scrolls when the window is smaller
    QWidget *Panel = nullptr;        // white, holds the image controls
    TImageView *ImageView = nullptr; // draws the view image
    QLabel *MemoryImage = nullptr;   // hidden, unused

    // The view window's own menu, for the teaching aids to add their items to.
    // A right click that does not drag (press and release with no move between
    // them) or the menu key opens it; while it is empty nothing opens.
    QMenu *ContextMenu = nullptr;

    // The pass to run instead of the render pass, for the teaching aids'
    // pictures: it renders `texture` into the view image as RenderPlane would.
    // Empty, the default, runs the render pass itself.
    std::function<void(const Bitmap *texture)> PassInstead;

    // A pass run off the GUI thread, for the costly pictures. RenderPlane hands
    // it a copy of the view as it stands (its geometry checked), the texture
    // and the pass's number, and returns at once; the finished picture comes
    // back through ShowPass. A view whose geometry fails runs PassInstead here
    // instead, and throws as before. Empty, the default: the pass runs here.
    std::function<void(const ViewState &view, const Bitmap *texture, unsigned long long pass)> PassElsewhere;

    // Run as every RenderPlane begins, before the view is read: for a teaching
    // aid that holds the view to a rule of its own (presentation mode fits the
    // y bounds to the screen, whichever way the view was set). Empty, the
    // default, changes nothing.
    std::function<void()> BeforePass;

    // Passes asked for so far; each RenderPlane is the next one.
    unsigned long long PassesAsked = 0;

    // Puts the picture of pass `pass` and the geometry it was drawn with on
    // show, as a pass here would leave them, unless a newer pass has been asked
    // for since: a stale picture is never shown. True when shown.
    bool ShowPass(ViewState &&drawn, unsigned long long pass);
    // Puts the picture of an earlier pass than the newest on show, a view
    // passed through while the newest one's picture is on its way: the
    // picture and the geometry it was drawn with, ShownFigures its figures;
    // the view's own figures stay the newest, which input goes on from.
    void ShowPassOnTheWay(ViewState &&drawn);

    // The angles, distance and window of the picture on show: those of the
    // last complete pass. The view's own may already be a newer view's, whose
    // picture is on its way.
    ViewParameters ShownFigures;
    // The view state of the picture on show: this one with ShownFigures.
    ViewState PictureState() const;

    // The last render pass ran to its end: the mapping, Eye and axes are those
    // of the picture on show. False before the first pass and after a failed one.
    bool PassComplete = false;

signals:
    // After every render pass, complete or failed.
    void rendered();

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void MinimiseOthers();
    void RestoreOthers();

    void OpenContextMenu(QPoint globalPos);

    QList<QWidget *> MinimisedWithMe; // the windows that went down with this one
    bool RightClickPending = false;   // the right button went down and nothing has moved since
};

extern TDraw3D *Draw3D;

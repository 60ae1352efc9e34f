#include "SceneWindow.h"

#include "Graph3d.h"
#include "PictureTexture.h"
#include "Presentation.h"
#include "TeachingAids.h"
#include "UnitOfTexture.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {
// Paints the scene's picture at its own size; the mouse goes on to the window.
class TSceneCanvas : public QWidget {
public:
    explicit TSceneCanvas(const QImage &picture)
        : Picture(picture)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.drawImage(0, 0, Picture);
    }

private:
    const QImage &Picture;
};
} // namespace

TSceneWindow::TSceneWindow(TDraw3D *view, TFormOfTexture *textureWindow, TTeachingAids *aids)
    : QWidget(view, Qt::Window) // a window of its own that goes with the view window
    , View(view)
    , TextureWindow(textureWindow)
    , Aids(aids)
{
    setObjectName("Scene");
    setWindowTitle(tr("Scene"));
    const QSize size(Scene.Camera.Image.Width(), Scene.Camera.Image.Height());
    Canvas = new TSceneCanvas(Scene.Picture);
    Canvas->setFixedSize(size);
    Canvas->setAccessibleName(tr("Scene from outside"));
    Canvas->setAccessibleDescription(tr("The eye, the screen window and the view's pyramid over the textured plane"));
    Scroller = new QScrollArea(this);
    Scroller->setFrameShape(QFrame::NoFrame);
    Scroller->setWidget(Canvas);
    Scroller->viewport()->installEventFilter(this); // the wheel moves the camera, never the picture
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Scroller);
    resize(size);
    setMaximumSize(size);

    FrameAllAction = new QAction(tr("Frame all"), this);
    FrameAllAction->setShortcut(QKeySequence(Qt::Key_Home));
    FrameAllAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(FrameAllAction);
    connect(FrameAllAction, &QAction::triggered, this, [this] {
        Scene.FrameAll(View->PictureState(), View->PassComplete);
        Redraw();
    });

    // F11: the scene at the screen's size, for a lecture room; F11 or Esc back.
    PresentAction = new QAction(tr("Presentation mode"), this);
    PresentAction->setObjectName("scene.present");
    PresentAction->setShortcuts({QKeySequence(Qt::Key_F11)});
    PresentAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(PresentAction);
    connect(PresentAction, &QAction::triggered, this, [this] { Present(!Presenting()); });
    auto *leave = new QAction(tr("Leave presentation mode"), this);
    leave->setShortcut(QKeySequence(Qt::Key_Escape));
    leave->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(leave);
    connect(leave, &QAction::triggered, this, [this] { Present(false); });

    OpenAction = new QAction(tr("Scene"), View);
    OpenAction->setObjectName("window.scene");
    OpenAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_3));
    OpenAction->setShortcutContext(Qt::ApplicationShortcut);
    View->addAction(OpenAction); // the shortcut works while the view window exists
    View->ContextMenu->addAction(OpenAction);
    connect(OpenAction, &QAction::triggered, this, [this] {
        show();
        raise();
        activateWindow();
    });

    connect(View, &TDraw3D::rendered, this, [this] {
        InspectedPixel.reset();
        if (isVisible())
            Redraw();
    });
    connect(aids, &TTeachingAids::pixelInspected, this,
            [this](int column, int row) { Inspected(QPoint(column, row)); });
    connect(aids, &TTeachingAids::inspectionEnded, this, [this] { Inspected(std::nullopt); });
}

void TSceneWindow::Redraw()
{
    Scene.Repeat = PictureRepeats && PictureRepeats();
    Scene.Draw(View->PictureState(), View->PassComplete, &Aids->PictureTexture->Texture(), InspectedPixel);
    Canvas->update();
}

void TSceneWindow::Present(bool on)
{
    if (on == Presenting())
        return;
    QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QSize size = on ? screen->size() : QSize(600, 600);
    if (on)
        NormalGeometry = geometry();
    PresentedSize = on ? size : QSize();
    Scene.Camera.SetImageSize(size.width(), size.height());
    // The labels as presentation mode scales the view's.
    Scene.LabelScale = on ? TPresentation::OverlayScaleFor(size.height(), font()) : 1;
    Canvas->setFixedSize(size);
    setMaximumSize(on ? QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX) : size);
    if (on) {
        setGeometry(screen->geometry());
        showFullScreen();
    } else {
        showNormal();
        setGeometry(NormalGeometry);
    }
    Scene.FrameAll(View->PictureState(), View->PassComplete);
    Redraw();
}

void TSceneWindow::Inspected(std::optional<QPoint> pixel)
{
    if (pixel == InspectedPixel)
        return;
    InspectedPixel = pixel;
    if (isVisible())
        Redraw();
}

void TSceneWindow::MoveCamera(double turn, double tilt, double nearer)
{
    Scene.Azimuth = std::fmod(Scene.Azimuth + turn + 360, 360);
    Scene.Elevation = std::clamp(Scene.Elevation + tilt, -89.0, 89.0);
    Scene.Distance = std::clamp(Scene.Distance * nearer, 15.0, 600.0);
    Redraw();
}

bool TSceneWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Scroller->viewport() && event->type() == QEvent::Wheel) {
        wheelEvent(static_cast<QWheelEvent *>(event));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TSceneWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!Aimed && View->PassComplete) {
        // The first look: half a quarter turn off the eye's side and higher,
        // with the screen window seen aslant, framing the eye and the square.
        Aimed = true;
        Scene.Azimuth = std::fmod(std::fmod(View->ShownFigures.AlfaView - 45, 360) + 360, 360);
        Scene.Elevation = 40;
        Scene.FrameAll(View->PictureState(), true);
    }
    Redraw();
}

void TSceneWindow::mousePressEvent(QMouseEvent *event)
{
    if (DragButton == Qt::NoButton && (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)) {
        DragButton = event->button();
        DragFrom = event->position().toPoint();
    }
}

void TSceneWindow::mouseMoveEvent(QMouseEvent *event)
{
    if (DragButton == Qt::NoButton)
        return;
    const QPoint at = event->position().toPoint();
    const QPoint step = at - DragFrom;
    DragFrom = at;
    if (DragButton == Qt::LeftButton)
        MoveCamera(-0.5 * step.x(), 0.5 * step.y(), 1); // the scene follows the pointer
    else
        MoveCamera(0, 0, std::pow(1.01, step.y()));
}

void TSceneWindow::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == DragButton)
        DragButton = Qt::NoButton;
}

void TSceneWindow::wheelEvent(QWheelEvent *event)
{
    // One notch (120 eighths of a degree) brings the camera 10 % nearer.
    MoveCamera(0, 0, std::pow(0.9, event->angleDelta().y() / 120.0));
}

#pragma once

#include "ScenePicture.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <functional>
#include <optional>

class QAction;
class QScrollArea;
class TDraw3D;
class TFormOfTexture;
class TTeachingAids;

// The "Scene" window: the view's scene seen from an outside camera (see
// TScenePicture). "Scene" in the view window's context menu or Ctrl+3 opens
// it; closing hides it. A left drag turns the camera (half a degree a pixel),
// a right drag moves it nearer or farther (1 % a pixel), as does the wheel
// (10 % a notch). It follows every render pass and the pixel inspector, and
// only reads the view and the texture. Home frames the scene (see
// TScenePicture::FrameAll), as the first opening after a render does. The
// picture scrolls when the window is made smaller than it.
class TSceneWindow : public QWidget {
    Q_OBJECT

public:
    TSceneWindow(TDraw3D *view, TFormOfTexture *textureWindow, TTeachingAids *aids);

    QAction *OpenAction = nullptr; // "Scene", Ctrl+3, in the view window's context menu
    QAction *FrameAllAction = nullptr; // "Frame all", Home, in this window
    QScrollArea *Scroller = nullptr;   // the client area; scrolls when the window is smaller
    TScenePicture Scene;
    // Whether the picture on show repeats the texture over the plane (the
    // sampling lab's answer); read at every redraw. None: never.
    std::function<bool()> PictureRepeats;

    // Draws the scene anew from the view as it stands.
    void Redraw();

    // Presentation mode (F11 here, F11 or Esc to leave): the window fills the
    // screen and the scene is drawn at the screen's size, the camera's window
    // kept across and fitted up and down, framed as Home frames it; leaving
    // brings the 600 x 600 picture back.
    void Present(bool on);
    bool Presenting() const { return PresentedSize.isValid(); }
    QAction *PresentAction = nullptr; // F11

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void Inspected(std::optional<QPoint> pixel);
    void MoveCamera(double turn, double tilt, double nearer);

    TDraw3D *View;
    TFormOfTexture *TextureWindow;
    TTeachingAids *Aids;
    QWidget *Canvas = nullptr; // shows Scene.Picture
    std::optional<QPoint> InspectedPixel;
    QSize PresentedSize; // while presenting: the screen's
    QRect NormalGeometry;
    bool Aimed = false; // the camera has taken its first place from a view
    Qt::MouseButton DragButton = Qt::NoButton;
    QPoint DragFrom;
};

#pragma once

#include "ScenePicture.h"

#include <QPoint>
#include <QWidget>

#include <optional>

class QAction;
class TDraw3D;
class TFormOfTexture;
class TTeachingAids;

// The "Scene" window: the view's scene seen from an outside camera (see
// TScenePicture). "Scene" in the view window's context menu or Ctrl+3 opens
// it; closing hides it. A left drag turns the camera (half a degree a pixel),
// a right drag moves it nearer or farther (1 % a pixel), as does the wheel
// (10 % a notch). It follows every render pass and the pixel inspector, and
// only reads the view and the texture.
class TSceneWindow : public QWidget {
    Q_OBJECT

public:
    TSceneWindow(TDraw3D *view, TFormOfTexture *textureWindow, TTeachingAids *aids);

    QAction *OpenAction = nullptr; // "Scene", Ctrl+3, in the view window's context menu
    TScenePicture Scene;

    // Draws the scene anew from the view as it stands.
    void Redraw();

protected:
    void paintEvent(QPaintEvent *event) override;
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
    std::optional<QPoint> InspectedPixel;
    bool Aimed = false; // the camera has taken its first place from a view
    Qt::MouseButton DragButton = Qt::NoButton;
    QPoint DragFrom;
};

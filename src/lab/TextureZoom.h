#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>

#include <optional>

class QAction;
class TDraw3D;
class TFormOfTexture;
class TTeachingAids;

// Zoom in the texture window: Ctrl+wheel, Ctrl++ and Ctrl+-, "Fit" and "1:1"
// in its menu. The zooms are whole numbers up to MaxZoom and their inverses
// down to 1/MaxZoom, so that a texel is always drawn as a square of whole
// screen pixels (or every n-th texel is shown); Ctrl++ and Ctrl+- go to the
// next power of two. From 8x on a grid outlines every texel. The texel that
// the pixel inspector marks is scrolled to the window's middle (and with it
// the pixel's shapes), the view footprint into sight, when they change.
// Every scroll repaints the whole window, the legends at its corner included.
class TTextureZoom : public QObject {
    Q_OBJECT

public:
    TTextureZoom(TFormOfTexture *textureWindow, TDraw3D *view, TTeachingAids *aids);

    // Sets the zoom, keeping the texel at `anchor` (a point of the viewport) where it is.
    void SetZoom(double zoom, std::optional<QPoint> anchor = std::nullopt);
    void ZoomIn(std::optional<QPoint> anchor = std::nullopt);
    void ZoomOut(std::optional<QPoint> anchor = std::nullopt);
    // The largest zoom at which the whole texture fits the window.
    void Fit();
    double Zoom() const;

    // The zoom after `zoom` one step in (+1) or out (-1): the next power of two.
    static double NextZoom(double zoom, int direction);
    // The largest zoom n or 1/n at which a texture of `texture` fits `room`.
    static double FitZoom(QSize texture, QSize room);
    // The zoom as a caption says it: "8×", "1/4×".
    static QString ZoomText(double zoom);

    static constexpr double MaxZoom = 64;

    QAction *ZoomInAction = nullptr;
    QAction *ZoomOutAction = nullptr;
    QAction *FitAction = nullptr;
    QAction *ActualSizeAction = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ScrollToMark();
    void ScrollToFootprint();
    void EnsureVisible(QRectF texels);

    TFormOfTexture *TextureWindow;
    TTeachingAids *Aids;
    QString Title; // the window's own title, which it keeps at 1:1
    std::optional<QPoint> LastMark;
    QRectF LastFootprint;
    int WheelRest = 0; // eighths of a degree not yet a whole notch
};

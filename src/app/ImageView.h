#pragma once

#include <QImage>
#include <QWidget>

#include <functional>
#include <vector>

class Bitmap;
class QPainter;

// Draws a Bitmap unscaled from its top-left corner and reports the mouse in
// the picture's pixels. Every paint reads the bitmap afresh, so whoever writes
// into it only has to repaint.
class TImageView : public QWidget {
    Q_OBJECT

public:
    explicit TImageView(QWidget *parent = nullptr);

    // The picture to draw; the view keeps a pointer, the owner keeps the bitmap
    // and resizes the control with it when the bitmap's size changes.
    void SetPicture(const Bitmap *picture);
    // Takes the picture's size when both its width and height are above 0.
    void FitPicture();
    // Drawn over the picture after it, in the picture's pixels and in the order
    // added; never into the picture. An overlay with nothing to show draws nothing.
    void AddOverlay(std::function<void(QPainter &)> overlay);

    // Draws the picture `zoom` times enlarged (below 1: reduced), each screen
    // pixel showing the picture pixel under its top-left corner, so that at a
    // whole zoom every pixel is a square of zoom x zoom. The overlays keep
    // drawing in picture pixels; the mouse is reported in picture pixels. From
    // GridZoom on a grid of one-pixel mid-grey lines marks the top and left edge
    // of every picture pixel. At 1 the picture is drawn as it always was.
    void SetZoom(double zoom);
    double Zoom() const { return Scale; }
    static constexpr double GridZoom = 8;

    // Above 1 the overlays draw their text, lines and legends that many times
    // their size, for a room (presentation mode): at zoom 1 they paint in a
    // painter scaled by it, so that a picture pixel is 1 / scale of their
    // units (OverlayArea gives the picture's size in them). At 1, the default,
    // they draw as they always did.
    void SetOverlayScale(double scale);
    double OverlayScale() const { return OverlayFactor; }
    QSizeF OverlayArea() const;

signals:
    void mousePressed(Qt::MouseButton button, Qt::MouseButtons buttons, int x, int y);
    void mouseMoved(Qt::MouseButtons buttons, int x, int y);
    void mouseReleased(Qt::MouseButton button, Qt::MouseButtons buttons, int x, int y);
    // The pointer has rested over pixel (x, y): the moment for a tooltip.
    void toolTipRequested(int x, int y, QPoint globalPos);
    void pointerLeft();

protected:
    bool event(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void UpdateOpaque();
    QSize ShownSize() const;
    int PixelAt(double coordinate) const;
    void PaintZoomed(const QRect &exposed);
    // Widens the picture's pixels in `area` (picture pixels) into Shown.
    void WidenIntoShown(const QRect &area);

    const Bitmap *Picture = nullptr;
    std::vector<std::function<void(QPainter &)>> Overlays;
    // The picture as 32-bit pixels, the window's own layout, rewritten at
    // every paint into the same buffer.
    QImage Shown;
    double Scale = 1; // screen pixels a picture pixel
    double OverlayFactor = 1; // the overlays' units a picture pixel, inverted
};

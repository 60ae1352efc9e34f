#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>

#include <optional>

class QAction;
class QActionGroup;
class QPainter;
class TDraw3D;

// The loupe: a magnifier that follows the pointer over the view window's
// picture ("Loupe" in its menu, key L). It shows the picture's pixels around
// the pointer's, each drawn as a square Magnification pixels across (4, 8 or
// 16, chosen in the menu) with grid lines between them, the pointer's pixel
// (the one the inspector describes) outlined black and white inside its
// square. It sits above
// and to the right of the pointer, inside the picture, and works in every
// mode and in presentation mode; it reads the picture on show and draws over
// it, never into it.
class TLoupe : public QObject {
    Q_OBJECT

public:
    explicit TLoupe(TDraw3D *view);

    int Magnification() const;
    static constexpr int Side = 176; // the loupe's box, screen pixels a side

    // Where the loupe was drawn last (widget pixels) and the picture's pixel
    // at its middle; none while it is off or the pointer is not over the picture.
    std::optional<QRect> Drawn;
    QPoint Centre;

    QAction *ShowAction = nullptr; // "Loupe", L
    QActionGroup *Magnifications = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Paint(QPainter &painter);

    TDraw3D *View;
    std::optional<QPoint> Pointer; // over the picture, widget pixels
};

#pragma once

#include "ViewState.h"

#include <QObject>
#include <QRect>
#include <QRectF>

#include <functional>
#include <optional>
#include <vector>
#include <QString>

class QAction;
class QPainter;
class TDraw3D;

// The horizon's equation in the window coordinates of the screen plane and
// where it lies from the picture, for the inspector's tooltip:
// "Horizon: 0.000000 x + 0.906308 y + 0.422618 = 0 (screen frame), above the picture".
QString HorizonText(const ViewState &view);

// "Show horizon" in the view window's context menu (off at start): draws the
// horizon of the last complete pass over the view picture, the image of the
// plane's line at infinity, whether or not the square is in view; when it
// misses the picture, a note at the edge says on which side it lies.
class THorizonAid : public QObject {
    Q_OBJECT

public:
    explicit THorizonAid(TDraw3D *view);

    QAction *ShowHorizonAction = nullptr; // "Show horizon", objectName "overlay.horizon"

    // The boxes its label keeps clear of, in the overlays' units (the sampling
    // lab's captions and legends); none by default.
    std::function<std::vector<QRect>()> KeepClearOf;
    // Where its label was drawn last, in the overlays' units; none when it drew none.
    mutable std::optional<QRectF> LabelDrawn;

private:
    void Paint(QPainter &painter) const;

    TDraw3D *View;
};

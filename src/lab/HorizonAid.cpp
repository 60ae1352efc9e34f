#include "HorizonAid.h"

#include "Graph3d.h"
#include "Horizon.h"
#include "ImageView.h"
#include "LabText.h"

#include <QCoreApplication>
#include <QAction>
#include <QFont>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {
const QColor HorizonColour(0, 120, 130);

QString Where(HorizonPlace place)
{
    switch (place) {
    case HorizonPlace::InPicture:
        return QCoreApplication::translate("THorizonAid", "across the picture");
    case HorizonPlace::Above:
        return QCoreApplication::translate("THorizonAid", "above the picture");
    case HorizonPlace::Below:
        return QCoreApplication::translate("THorizonAid", "below the picture");
    case HorizonPlace::Left:
        return QCoreApplication::translate("THorizonAid", "left of the picture");
    case HorizonPlace::Right:
        return QCoreApplication::translate("THorizonAid", "right of the picture");
    case HorizonPlace::None:
        return QCoreApplication::translate("THorizonAid", "none: the line of sight is square to the plane");
    }
    return {};
}

// The label at `at`, moved down (or, in the picture's lower half, up) past
// every box of `clear` that it would meet; the box it takes.
QRectF Note(QPainter &painter, QPointF at, const QString &text, const std::vector<QRect> &clear, double height)
{
    const bool up = at.y() > height / 2;
    for (std::size_t moved = 0; moved <= clear.size(); ++moved) {
        const QRectF box = LabelBox(painter.font(), at, text);
        const auto met = std::find_if(clear.begin(), clear.end(), [&](const QRect &other) {
            return QRectF(other).intersects(box);
        });
        if (met == clear.end())
            break;
        at.ry() += up ? met->top() - 1 - box.bottom() : met->bottom() + 2 - box.top();
    }
    DrawLabel(painter, at, text, HorizonColour);
    return LabelBox(painter.font(), at, text);
}
} // namespace

QString HorizonText(const ViewState &view)
{
    const HorizonLine h = Horizon(view);
    return QCoreApplication::translate("THorizonAid", "Horizon: %1 x + %2 y + %3 = 0 (screen frame), %4")
        .arg(FixedFigure(h.A, 6), FixedFigure(h.B, 6), FixedFigure(h.C, 6),
             Where(WhereIsHorizon(view)));
}

THorizonAid::THorizonAid(TDraw3D *view)
    : QObject(view)
    , View(view)
{
    ShowHorizonAction = new QAction(tr("Show horizon"), View);
    ShowHorizonAction->setObjectName("overlay.horizon");
    ShowHorizonAction->setCheckable(true);
    View->ContextMenu->addAction(ShowHorizonAction);
    connect(ShowHorizonAction, &QAction::toggled, View->ImageView, qOverload<>(&QWidget::update));
    View->ImageView->AddOverlay([this](QPainter &painter) { Paint(painter); });
}

void THorizonAid::Paint(QPainter &painter) const
{
    LabelDrawn.reset();
    if (!ShowHorizonAction->isChecked() || !View->PassComplete)
        return;
    const std::vector<QRect> clear = KeepClearOf ? KeepClearOf() : std::vector<QRect>{};
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(LabelFont(painter.font()));
    // In the overlays' units, which are picture pixels but in presentation mode.
    const double W = View->ImageView->OverlayArea().width(), H = View->ImageView->OverlayArea().height();
    const double unit = View->ImageView->OverlayScale();
    // Pixel c covers c to c + 1 from its sample point on: the line goes
    // where the samples would cross it.
    if (const std::optional<HorizonSegment> segment = HorizonInPicture(*View)) {
        const QLineF line(segment->Column1 / unit, segment->Row1 / unit, segment->Column2 / unit, segment->Row2 / unit);
        painter.setPen(QPen(Qt::white, 4));
        painter.drawLine(line);
        painter.setPen(QPen(HorizonColour, 2));
        painter.drawLine(line);
        // Labelled at its right end: the sampling lab's captions and legends take the left.
        const QPointF right = line.p1().x() >= line.p2().x() ? line.p1() : line.p2();
        const double ascent = painter.fontMetrics().ascent();
        const double width = painter.fontMetrics().horizontalAdvance(tr("horizon"));
        LabelDrawn = Note(painter,
                          QPointF(std::clamp(right.x() - width - 6, 6.0, W - width - 6),
                                  std::clamp(right.y() - 8, ascent + 5, H - 8)),
                          tr("horizon"), clear, H);
    } else {
        const HorizonPlace place = WhereIsHorizon(*View);
        const QString text = place == HorizonPlace::None ? tr("no horizon") : tr("horizon %1").arg(Where(place));
        const double width = painter.fontMetrics().horizontalAdvance(text);
        // Above and below at the right, clear of the captions and the heat scale on the left.
        const double ascent = painter.fontMetrics().ascent();
        QPointF at(W - width - 6, ascent + 5);
        if (place == HorizonPlace::None)
            at.setX(W / 2 - width / 2);
        else if (place == HorizonPlace::Below)
            at.setY(H - painter.fontMetrics().descent() - 5);
        else if (place == HorizonPlace::Left)
            at = QPointF(6, H / 2);
        else if (place == HorizonPlace::Right)
            at = QPointF(W - width - 6, H / 2);
        LabelDrawn = Note(painter, at, text, clear, H);
    }
    painter.restore();
}

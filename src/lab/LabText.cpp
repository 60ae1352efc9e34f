#include "LabText.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

QString FixedFigure(double value, int decimals)
{
    QString text = QString::number(value, 'f', decimals);
    // "-0.000": every digit zero after rounding; the sign says nothing.
    if (text.startsWith('-') && std::all_of(text.begin() + 1, text.end(), [](QChar c) { return !c.isDigit() || c == '0'; }))
        text.remove(0, 1);
    return text;
}

QString Figure(double value, int decimals)
{
    return FixedFigure(value, decimals).replace('-', QChar(0x2212));
}

QFont LabelFont(QFont base)
{
    base.setPointSizeF(11);
    return base;
}

QRectF LabelBox(const QFont &font, QPointF at, const QString &text)
{
    const QFontMetricsF metrics(font);
    return QRectF(at.x(), at.y() - metrics.ascent(), metrics.horizontalAdvance(text), metrics.ascent() + metrics.descent())
        .adjusted(-3, -3, 3, 3);
}

void DrawLabel(QPainter &painter, QPointF at, const QString &text, const QColor &colour)
{
    const QRectF box = LabelBox(painter.font(), at, text);
    painter.save();
    painter.setPen(QPen(QColor(150, 150, 150), 1));
    painter.setBrush(QColor(255, 255, 255, 224));
    painter.drawRect(box.adjusted(0.5, 0.5, -0.5, -0.5));
    painter.setPen(colour);
    painter.drawText(at, text);
    painter.restore();
}

LabelLayout::LabelLayout(const QFont &font, QRectF picture)
    : Font(font)
    , Picture(picture)
{
}

void LabelLayout::Reserve(QRectF box)
{
    Taken.push_back(box);
}

bool LabelLayout::Free(const QRectF &box) const
{
    if (!Picture.contains(box))
        return false;
    for (const QRectF &other : Taken)
        if (other.intersects(box))
            return false;
    return true;
}

std::optional<QPointF> LabelLayout::Place(QPointF anchor, QPointF preferred, const QString &text)
{
    const QRectF box = LabelBox(Font, {0, 0}, text);
    // Offsets from the anchor to the box's centre in 8 directions; the box's
    // half size keeps it clear of the anchor itself.
    const double halfWidth = box.width() / 2, halfHeight = box.height() / 2;
    std::vector<QPointF> tries{anchor + preferred};
    for (const double reach : {12.0, 24.0, 40.0, 60.0, 96.0}) {
        for (int k = 0; k < 8; ++k) {
            const double angle = k * std::numbers::pi / 4;
            const QPointF centre = anchor + QPointF((halfWidth + reach) * std::cos(angle),
                                                    -(halfHeight + reach) * std::sin(angle));
            // The baseline point that puts the box's centre there.
            tries.push_back(centre - box.center());
        }
    }
    for (const QPointF at : tries) {
        const QRectF placed = box.translated(at);
        if (Free(placed)) {
            Taken.push_back(placed);
            return at;
        }
    }
    return std::nullopt;
}

QRect DrawCaption(QPainter &painter, QPoint topLeft, const QString &text, int width)
{
    const int flags = Qt::AlignLeft | Qt::TextWordWrap;
    const QRect box = painter.fontMetrics().boundingRect(QRect(topLeft, QSize(width, 4000)), flags, text);
    painter.fillRect(box.adjusted(-4, -2, 4, 2), QColor(255, 255, 255, 220));
    painter.setPen(Qt::black);
    painter.drawText(box, flags, text);
    return box.adjusted(-4, -2, 4, 2);
}

int LineHeight(const QPainter &painter)
{
    return painter.fontMetrics().height();
}

#include "TeachingPattern.h"

#include <QPainter>
#include <QPainterPath>

#include <array>

namespace {
// A digit as lit segments of a seven-segment display: a (top), b (top right),
// c (bottom right), d (bottom), e (bottom left), f (top left), g (middle).
constexpr std::array<const char *, 5> DigitSegments = {"", "bc", "abged", "abgcd", "fgbc"};

// Draws `digit` with its top-left corner at `origin`, `height` tall.
void DrawDigit(QPainter &painter, int digit, QPointF origin, double height)
{
    const double w = height / 2;
    const double h = height / 2;
    const QPointF topLeft = origin, topRight = origin + QPointF(w, 0);
    const QPointF midLeft = origin + QPointF(0, h), midRight = origin + QPointF(w, h);
    const QPointF bottomLeft = origin + QPointF(0, 2 * h), bottomRight = origin + QPointF(w, 2 * h);
    for (const char *segment = DigitSegments[digit]; *segment; ++segment) {
        switch (*segment) {
        case 'a': painter.drawLine(topLeft, topRight); break;
        case 'b': painter.drawLine(topRight, midRight); break;
        case 'c': painter.drawLine(midRight, bottomRight); break;
        case 'd': painter.drawLine(bottomLeft, bottomRight); break;
        case 'e': painter.drawLine(midLeft, bottomLeft); break;
        case 'f': painter.drawLine(topLeft, midLeft); break;
        case 'g': painter.drawLine(midLeft, midRight); break;
        }
    }
}
} // namespace

void PaintTeachingPattern(QPainter &painter, int size)
{
    const double s = size;
    const double half = s / 2;
    painter.setRenderHint(QPainter::Antialiasing, false);

    // Quadrants in reading order: 1 red, 2 green, 3 blue, 4 yellow.
    painter.fillRect(QRectF(0, 0, half, half), QColor(220, 40, 40));
    painter.fillRect(QRectF(half, 0, half, half), QColor(40, 170, 60));
    painter.fillRect(QRectF(0, half, half, half), QColor(40, 80, 220));
    painter.fillRect(QRectF(half, half, half, half), QColor(240, 210, 40));

    // A grid of eight cells a side, the centre lines bolder.
    const double cell = s / 8;
    painter.setPen(QPen(QColor(255, 255, 255), qMax(1.0, s / 256)));
    for (int i = 1; i < 8; ++i) {
        painter.drawLine(QPointF(i * cell, 0), QPointF(i * cell, s));
        painter.drawLine(QPointF(0, i * cell), QPointF(s, i * cell));
    }
    painter.setPen(QPen(Qt::black, qMax(1.0, s / 128)));
    painter.drawLine(QPointF(half, 0), QPointF(half, s));
    painter.drawLine(QPointF(0, half), QPointF(s, half));
    painter.setPen(QPen(Qt::black, qMax(1.0, s / 64), Qt::SolidLine, Qt::SquareCap));
    painter.drawRect(QRectF(0, 0, s - 1, s - 1));

    // The quadrant numbers, black, in each quadrant's centre.
    painter.setPen(QPen(Qt::black, qMax(1.0, s / 32), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    const double digitHeight = s / 4;
    for (int quadrant = 1; quadrant <= 4; ++quadrant) {
        const double left = (quadrant % 2 == 1 ? 0 : half) + half / 2 - digitHeight / 4;
        const double top = (quadrant <= 2 ? 0 : half) + half / 2 - digitHeight / 2;
        DrawDigit(painter, quadrant, QPointF(left, top), digitHeight);
    }

    // A white arrow on the vertical centre line, pointing to the top edge.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    QPainterPath arrow;
    arrow.moveTo(half, s / 32);
    arrow.lineTo(half + s / 16, s / 8);
    arrow.lineTo(half - s / 16, s / 8);
    arrow.closeSubpath();
    painter.drawPath(arrow);
}

QImage TeachingPattern(int size)
{
    QImage picture(size, size, QImage::Format_RGB888);
    QPainter painter(&picture);
    PaintTeachingPattern(painter, size);
    painter.end();
    return picture;
}

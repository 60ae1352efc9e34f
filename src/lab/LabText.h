#pragma once

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

class QPainter;

// A figure with fixed decimals and no sign when it rounds to zero:
// FixedFigure(-0.0000001, 6) is "0.000000", FixedFigure(-2.5, 1) is "-2.5".
QString FixedFigure(double value, int decimals);

// Figures as the lab prints them over its pictures: fixed decimals, a true
// minus sign (U+2212), and no sign on a figure that rounds to zero:
// Figure(-0.0004, 3) is "0.000", Figure(-1.25, 1) is "−1.3" (half away from
// zero, as QString::number rounds).
QString Figure(double value, int decimals);

// The font of every label the lab draws over a picture: `base` at 11 points
// (about 15 pixels on a 96-dpi screen), so that a room can read it.
QFont LabelFont(QFont base);

// The box that a label takes with its text's baseline starting at `at`: the
// text's ascent and descent and 3 pixels around, in the painter's pixels.
QRectF LabelBox(const QFont &font, QPointF at, const QString &text);

// Draws a label on a contrasting ground: its box in white at 88 % opacity with
// a grey rim, then the text in `colour` (every label colour of the lab is dark
// enough to read on white).
void DrawLabel(QPainter &painter, QPointF at, const QString &text, const QColor &colour);

// A caption of one or more lines at `topLeft` on a translucent white ground,
// so that it reads on any picture; a line longer than `width` pixels wraps
// at its spaces. The box it takes, its ground included.
QRect DrawCaption(QPainter &painter, QPoint topLeft, const QString &text, int width = 580);

// The height of one line of the painter's font, spacing included.
int LineHeight(const QPainter &painter);

// Places labels over a picture so that no two boxes meet: each label takes the
// first free place of a fixed list around its anchor point (its preferred
// offset first, then rings of 8 directions 12 to 96 pixels out), inside the
// picture and clear of every reserved box (captions, legends, insets).
class LabelLayout {
public:
    LabelLayout(const QFont &font, QRectF picture);

    // A box no label may cover, such as a caption's.
    void Reserve(QRectF box);

    // Where a label's baseline goes so that its box is free; none when every
    // place on the list is taken. The box is reserved.
    std::optional<QPointF> Place(QPointF anchor, QPointF preferred, const QString &text);

private:
    bool Free(const QRectF &box) const;

    QFont Font;
    QRectF Picture;
    std::vector<QRectF> Taken;
};

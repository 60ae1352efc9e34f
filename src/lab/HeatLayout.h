#pragma once

#include "SamplingPictures.h"

#include <QFontMetrics>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>
#include <vector>

// Where the heat map's texts go over a picture of `area` (the overlays'
// units), in the labels' font: the caption at the top left, wrapped within
// the picture; the scale at the bottom left under its row for the pixels no
// picture covers; a split's two labels beside the divider, above the scale.
// Every text's box holds the whole text as the font sets it, inside the
// picture, and no two boxes meet (the grounds, which take 4 pixels around a
// caption, included).
struct HeatLayout {
    QString CaptionText;
    QRect Caption;       // the caption's text, as wrapped
    QRect CaptionGround; // its white ground
    QString OutsideText; // "no picture covers the square here"
    QRect Outside;       // its text
    QRect OutsideSwatch; // the grey beside it
    QRect ScaleGround;   // the white ground of the scale and the row above it
    QRect Bar;           // the colours from 0 to HeatScaleTop, Step pixels an error
    int Step = 4;
    std::vector<std::pair<QRect, QString>> Ticks; // the figures under the bar
    // A split's labels, their text boxes and grounds, beside the divider at
    // `dividerX` (the overlays' units).
    std::optional<QRect> LeftLabel, RightLabel;
    QString LeftText, RightText;

    // Every box that takes room over the picture.
    std::vector<QRect> Boxes() const;
};

// The caption's text for `picture` and `facts`.
QString HeatCaption(const LabPicture &picture, const LabPictureFacts &facts);

HeatLayout LayOutHeatMap(const QFontMetrics &metrics, const LabPicture &picture, const LabPictureFacts &facts,
                         QSize area, int dividerX);

// Flags the caption is set with.
inline constexpr int HeatCaptionFlags = Qt::AlignLeft | Qt::TextWordWrap;

#include "HeatLayout.h"

#include "LabText.h"
#include "ModeLabels.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>

std::vector<QRect> HeatLayout::Boxes() const
{
    std::vector<QRect> boxes{CaptionGround, ScaleGround};
    for (const std::optional<QRect> &label : {LeftLabel, RightLabel})
        if (label)
            boxes.push_back(label->adjusted(-4, -2, 4, 2));
    return boxes;
}

QString HeatCaption(const LabPicture &picture, const LabPictureFacts &facts)
{
    const bool tiled = picture.Sampling.Repeat;
    QString means = QCoreApplication::translate("LabOverlays", "Mean error: %1 of 255 (largest %2) over the %3 pixels\n"
                                                               "that the %4 covers in either picture")
                        .arg(FixedFigure(facts.MeanError, 2))
                        .arg(facts.LargestError)
                        .arg(QLocale::c().toString(facts.CoveredPixels))
                        .arg(tiled ? QCoreApplication::translate("LabOverlays", "tiled plane")
                                   : QCoreApplication::translate("LabOverlays", "square"));
    if (picture.Right)
        means += QCoreApplication::translate("LabOverlays", "\nMean error left: %1, right: %2")
                     .arg(FixedFigure(facts.MeanErrorLeft, 2), FixedFigure(facts.MeanErrorRight, 2));
    const bool blended = picture.Truth == GroundTruth::Blended;
    return QCoreApplication::translate("LabOverlays", "Error of %1 against the ground truth, %2:\n%3\n"
                                                      "averaged over each pixel (%4\u00d7%4 samples%5)\n%6\n"
                                                      "Error: a pixel's largest channel difference")
        .arg(picture.Right ? ModeLabel(picture.Sampling) + " | " + ModeLabel(*picture.Right)
                           : ModeLabel(picture.Sampling))
        .arg(GroundTruthLabel(picture.Truth))
        .arg(blended ? QCoreApplication::translate("LabOverlays", "the texture blended bilinearly between texel centres")
                     : QCoreApplication::translate("LabOverlays", "the texture as little squares of constant colour"))
        .arg(GroundTruthSamples)
        .arg(picture.Sampling.LinearLight ? QCoreApplication::translate("LabOverlays", ", in linear light") : "")
        .arg(means);
}

HeatLayout LayOutHeatMap(const QFontMetrics &metrics, const LabPicture &picture, const LabPictureFacts &facts,
                         QSize area, int dividerX)
{
    HeatLayout layout;
    const int line = metrics.height();
    // The caption wraps at the picture's width less its margins; the box
    // it is drawn in is as wide as that, so that it wraps there again.
    layout.CaptionText = HeatCaption(picture, facts);
    const int wrap = std::max(40, area.width() - 16);
    const QRect bound = metrics.boundingRect(QRect(8, 6, wrap, 100000), HeatCaptionFlags, layout.CaptionText);
    layout.Caption = QRect(8, 6, wrap, bound.height());
    layout.CaptionGround = QRect(4, 4, std::max(bound.width(), 1) + 8, bound.height() + 4);

    // The scale: the bar, its figures below, the grey's row above.
    layout.OutsideText = picture.Sampling.Repeat
                             ? QCoreApplication::translate("LabOverlays", "no picture covers the plane here")
                             : QCoreApplication::translate("LabOverlays", "no picture covers the square here");
    const int outsideWidth = metrics.horizontalAdvance(layout.OutsideText) + 2;
    const int left = 16, barHeight = 14;
    const int barTop = area.height() - 28 - line;
    const int tickTop = barTop + barHeight + 3;
    const int outsideTop = barTop - line - 2;
    layout.Bar = QRect(left, barTop, layout.Step * (HeatScaleTop + 1), barHeight);
    layout.OutsideSwatch = QRect(left, outsideTop + (line - 12) / 2, 14, 12);
    layout.Outside = QRect(left + 20, outsideTop, outsideWidth, line);
    for (int error : {0, 16, 32, 48, HeatScaleTop}) {
        const QString text = error == HeatScaleTop ? QString("\u2265%1").arg(error) : QString::number(error);
        const int width = metrics.horizontalAdvance(text) + 2;
        const int x = left + layout.Step * error;
        layout.Ticks.push_back({QRect(x - width / 2, tickTop, width, line), text});
    }
    const int right = std::max({layout.Bar.right(), layout.Outside.right(), layout.Ticks.back().first.right()}) + 8;
    layout.ScaleGround = QRect(left - 6, outsideTop - 4, right - (left - 6), tickTop + line + 4 - (outsideTop - 4));

    if (picture.Right) {
        layout.LeftText = ModeLabel(picture.Sampling) + " \u25c0";
        layout.RightText = "\u25b6 " + ModeLabel(*picture.Right);
        const int labelTop = layout.ScaleGround.top() - 8 - line;
        const int leftWidth = metrics.horizontalAdvance(layout.LeftText) + 2;
        const int rightWidth = metrics.horizontalAdvance(layout.RightText) + 2;
        // Beside the divider, kept inside the picture.
        const int leftX = std::clamp(dividerX - 10 - leftWidth, 6, std::max(6, area.width() - 6 - leftWidth));
        const int rightX = std::clamp(dividerX + 10, 6, std::max(6, area.width() - 6 - rightWidth));
        layout.LeftLabel = QRect(leftX, labelTop, leftWidth, line);
        layout.RightLabel = QRect(rightX, labelTop, rightWidth, line);
        // A divider near an edge leaves one side no room: its label goes a line up.
        if (layout.LeftLabel->adjusted(-4, -2, 4, 2).intersects(layout.RightLabel->adjusted(-4, -2, 4, 2)))
            layout.LeftLabel->translate(0, -(line + 8));
    }
    return layout;
}

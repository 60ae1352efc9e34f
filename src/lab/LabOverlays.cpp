#include "LabOverlays.h"

#include "HeatLayout.h"
#include "ModeGrid.h"
#include "LabText.h"
#include "ModeLabels.h"

#include <QCoreApplication>
#include <QLocale>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <optional>

void PaintHeatScale(QPainter &painter, const LabPicture &picture, const LabPictureFacts &facts, QSize area,
                    double scale)
{
    painter.save();
    const QFontMetrics metrics = painter.fontMetrics();
    const HeatLayout layout = LayOutHeatMap(metrics, picture, facts, area, qRound(picture.Divider / scale));
    painter.fillRect(layout.CaptionGround, QColor(255, 255, 255, 220));
    painter.setPen(Qt::black);
    painter.drawText(layout.Caption, HeatCaptionFlags, layout.CaptionText);
    // The scale bar: one column of the bar for each error from 0 to the top,
    // under a row for the grey of the pixels that no picture covers.
    painter.fillRect(layout.ScaleGround, QColor(255, 255, 255, 220));
    painter.fillRect(layout.OutsideSwatch, QColor(HeatOutsideColour.Red, HeatOutsideColour.Green, HeatOutsideColour.Blue));
    painter.setPen(QColor(120, 120, 120));
    painter.drawRect(layout.OutsideSwatch.adjusted(0, 0, -1, -1));
    painter.setPen(Qt::black);
    painter.drawText(layout.Outside, Qt::AlignLeft | Qt::AlignVCenter, layout.OutsideText);
    for (int error = 0; error <= HeatScaleTop; ++error) {
        const Rgb colour = HeatColour(error);
        painter.fillRect(QRect(layout.Bar.left() + layout.Step * error, layout.Bar.top(), layout.Step,
                               layout.Bar.height()),
                         QColor(colour.Red, colour.Green, colour.Blue));
    }
    for (const auto &[box, text] : layout.Ticks) {
        const int x = box.center().x();
        painter.drawLine(x, layout.Bar.bottom() + 1, x, layout.Bar.bottom() + 3);
        painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop, text);
    }
    painter.restore();
}

void PaintHeatBar(QPainter &painter, int height)
{
    painter.save();
    // The scale bar: one column of the bar for each error from 0 to the top.
    const int line = LineHeight(painter);
    const int left = 16, barHeight = 14, step = 4, top = height - 14 - barHeight - line;
    // A row above the bar: the grey of the pixels that no picture covers.
    const QString outside = QCoreApplication::translate("LabOverlays", "no picture covers the square here");
    const int outsideWidth = painter.fontMetrics().horizontalAdvance(outside);
    painter.fillRect(QRect(left - 6, top - 6 - line, std::max(step * (HeatScaleTop + 1) + 40, outsideWidth + 32),
                           barHeight + 2 * line + 14),
                     QColor(255, 255, 255, 220));
    const int offTop = top - line - 2;
    painter.fillRect(QRect(left, offTop + (line - 12) / 2, 14, 12),
                     QColor(HeatOutsideColour.Red, HeatOutsideColour.Green, HeatOutsideColour.Blue));
    painter.setPen(QColor(120, 120, 120));
    painter.drawRect(QRect(left, offTop + (line - 12) / 2, 13, 11));
    painter.setPen(Qt::black);
    painter.drawText(QRect(left + 20, offTop, outsideWidth + 4, line), Qt::AlignLeft | Qt::AlignVCenter, outside);
    for (int error = 0; error <= HeatScaleTop; ++error) {
        const Rgb colour = HeatColour(error);
        painter.fillRect(QRect(left + step * error, top, step, barHeight),
                         QColor(colour.Red, colour.Green, colour.Blue));
    }
    painter.setPen(Qt::black);
    for (int error : {0, 16, 32, 48, HeatScaleTop}) {
        const int x = left + step * error;
        painter.drawLine(x, top + barHeight, x, top + barHeight + 3);
        painter.drawText(QRect(x - 20, top + barHeight + 3, 40, line), Qt::AlignHCenter,
                         error == HeatScaleTop ? QString("\u2265%1").arg(error) : QString::number(error));
    }
    painter.restore();
}

namespace {
// The legend's title: the mode whose levels are tinted, with its options.
QString MipLegendTitle(const SamplingOptions &options)
{
    const SamplingModeRow &row = ModeRow(options.Mode);
    QString title = row.TakesCap ? QCoreApplication::translate("LabOverlays", "Mip levels (%1, cap %2)").arg(ModeShortTitle(options.Mode)).arg(options.MaxAniso)
                                 : QCoreApplication::translate("LabOverlays", "Mip levels (trilinear)");
    if (row.TakesLodBias && options.LodBias != 0)
        title += QCoreApplication::translate("LabOverlays", ", LOD bias %1").arg(BiasText(options.LodBias));
    if (options.LinearLight && row.AveragesLight)
        title += QCoreApplication::translate("LabOverlays", ", linear light");
    if (options.Repeat)
        title += QCoreApplication::translate("LabOverlays", ", repeat");
    return title;
}
} // namespace

void PaintMipLegend(QPainter &painter, const LabPicture &picture, const MipPyramid &pyramid, const Bitmap &texture,
                    QSize area)
{
    painter.save();
    const int levels = std::max(1, pyramid.Levels());
    const QRect caption =
        DrawCaption(painter, {8, 6},
                    MipLegendTitle(picture.Sampling) +
                        QCoreApplication::translate("LabOverlays", "\nTint: the finer of the two levels read,\n"
                                                                   "shaded from dark to light texels"),
                    area.width() - 16);
    const int rowHeight = std::max(16, LineHeight(painter)), top = caption.bottom() + 8, strip = 24;
    const int textWidth = painter.fontMetrics().horizontalAdvance(
        QCoreApplication::translate("LabOverlays", "Level %1: %2\u00d7%3").arg(12).arg(4096).arg(4096));
    painter.fillRect(QRect(4, top - 4, 44 + textWidth, rowHeight * std::min(levels, MipLevelColours) + 8),
                     QColor(255, 255, 255, 220));
    painter.setPen(Qt::black);
    for (int level = 0; level < std::min(levels, MipLevelColours); ++level) {
        const Rgb colour = MipLevelColour(level);
        const int y = top + rowHeight * level;
        // The level's colour as the tint shades it, from black texels to white ones.
        for (int x = 0; x < strip; ++x) {
            const int luma = (255 * x + (strip - 1) / 2) / (strip - 1);
            const Rgb shaded = ShadedLevelColour(colour, luma, luma, luma);
            painter.fillRect(QRect(10 + x, y + (rowHeight - 12) / 2, 1, 12),
                             QColor(shaded.Red, shaded.Green, shaded.Blue));
        }
        const Bitmap &size = pyramid.Levels() > level ? pyramid.At(level) : texture;
        const QString text = level == MipLevelColours - 1 && levels > MipLevelColours
                                 ? QCoreApplication::translate("LabOverlays", "Level %1+").arg(level)
                                 : QCoreApplication::translate("LabOverlays", "Level %1: %2\u00d7%3").arg(level).arg(size.Width()).arg(size.Height());
        painter.drawText(QRect(40, y, textWidth + 4, rowHeight), Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    painter.restore();
}

void PaintDivider(QPainter &painter, const LabPicture &picture, const LabPictureFacts &facts, double scale,
                  QSize area)
{
    painter.save();
    const int x = qRound(picture.Divider / scale), height = area.height();
    // In the heat map the line stops at the caption and the scale, which it
    // would run through, and the side labels sit above the scale.
    std::optional<HeatLayout> heat;
    if (picture.Error) {
        heat = LayOutHeatMap(painter.fontMetrics(), picture, facts, area, x);
        QRegion open(QRect(QPoint(0, 0), area));
        for (const QRect &box : {heat->CaptionGround, heat->ScaleGround})
            open -= box;
        painter.setClipRegion(open);
    }
    painter.setPen(QPen(Qt::white, 3));
    painter.drawLine(x, 0, x, height);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(x, 0, x, height);
    painter.setClipping(false);
    const int line = LineHeight(painter);
    const QString left = ModeLabel(picture.Sampling) + " \u25c0";
    const QString right = "\u25b6 " + ModeLabel(*picture.Right);
    if (heat) {
        DrawCaption(painter, heat->LeftLabel->topLeft(), heat->LeftText, heat->LeftLabel->width());
        DrawCaption(painter, heat->RightLabel->topLeft(), heat->RightText, heat->RightLabel->width());
    } else {
        const int y = height - line - 6;
        const int leftWidth = painter.fontMetrics().horizontalAdvance(left);
        DrawCaption(painter, {x - leftWidth - 10, y}, left);
        DrawCaption(painter, {x + 10, y}, right);
    }
    painter.restore();
}

void PaintModeLabel(QPainter &painter, const LabPicture &picture, int height)
{
    painter.save();
    DrawCaption(painter, {10, height - LineHeight(painter) - 6}, ModeLabel(picture.Sampling));
    painter.restore();
}

void PaintProgress(QPainter &painter, const QString &text, int width)
{
    if (text.isEmpty())
        return;
    painter.save();
    painter.setFont(LabelFont(painter.font()));
    const int textWidth = painter.fontMetrics().horizontalAdvance(text);
    const QRect box(width - textWidth - 16, 6, textWidth + 8, LineHeight(painter) + 4);
    painter.fillRect(box, QColor(255, 255, 220, 235));
    painter.setPen(Qt::black);
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.drawText(box, Qt::AlignCenter, text);
    painter.restore();
}

void PaintGridLabels(QPainter &painter, const LabPicture &picture, const LabPictureFacts &facts, double scale,
                     QSize area)
{
    const std::optional<GridShape> shape = GridShapeFor(int(picture.Grid.size()));
    if (!shape)
        return;
    painter.save();
    const int width = qRound(area.width() * scale), height = qRound(area.height() * scale);
    for (int index = 0; index < int(picture.Grid.size()); ++index) {
        const PaneBox box = PaneOf(*shape, index, width, height);
        QString text = ModeLabel(picture.Grid[std::size_t(index)]);
        if (std::size_t(index) < facts.PaneMeanErrors.size())
            text += QCoreApplication::translate("LabOverlays", ": mean error %1")
                        .arg(FixedFigure(facts.PaneMeanErrors[std::size_t(index)], 2));
        // A thin line between the panes, then the label over the pane's top edge.
        painter.setPen(QPen(Qt::white, 1));
        if (box.Left > 0)
            painter.drawLine(QPointF(box.Left / scale, box.Top / scale),
                             QPointF(box.Left / scale, (box.Top + box.Height) / scale));
        if (box.Top > 0)
            painter.drawLine(QPointF(box.Left / scale, box.Top / scale),
                             QPointF((box.Left + box.Width) / scale, box.Top / scale));
        DrawCaption(painter, QPoint(qRound(box.Left / scale) + 8, qRound(box.Top / scale) + 6), text,
                    std::max(40, qRound(box.Width / scale) - 16));
    }
    painter.restore();
}

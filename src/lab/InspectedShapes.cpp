#include "InspectedShapes.h"

#include "LabText.h"
#include "SamplingPictures.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// The shapes' pens, cosmetic (a width in screen pixels at any zoom): each a
// wide halo under a narrow line, so that it shows on any texel.
const QColor PreimageColour(0, 230, 255);
const QColor ParallelogramColour(255, 140, 0);
const QColor EllipseColour(255, 235, 0);
const QColor EllipseHalo(90, 0, 140);

QPen ShapePen(const QColor &colour, double width, Qt::PenStyle style = Qt::SolidLine)
{
    QPen pen(colour, width, style);
    pen.setCosmetic(true);
    return pen;
}

// Draws with the halo, then the line.
template <class Draw> void Haloed(QPainter &painter, const QPen &halo, const QPen &line, Draw draw)
{
    painter.setPen(halo);
    draw();
    painter.setPen(line);
    draw();
}

void PaintShapes(QPainter &painter, const InspectedPixel &pixel, const Bitmap &texture)
{
    const auto polygon = [&](const std::vector<TexturePoint> &points) {
        QPolygonF outline;
        for (const TexturePoint &point : ClipToBox(points, {-4, -4}, {texture.Width() + 4.0, texture.Height() + 4.0}))
            outline << QPointF(point.Column, point.Row);
        return outline;
    };
    painter.setBrush(Qt::NoBrush);
    if (!pixel.Footprint.empty()) {
        const QPolygonF outline = polygon(pixel.Footprint);
        // Filled, as the parallelogram's outline nearly covers its own.
        QColor fill = PreimageColour;
        fill.setAlpha(90);
        painter.setBrush(fill);
        painter.setPen(ShapePen(PreimageColour, 2));
        painter.drawPolygon(outline);
        painter.setBrush(Qt::NoBrush);
    }
    if (!pixel.Parallelogram.empty()) {
        const QPolygonF outline = polygon(pixel.Parallelogram);
        Haloed(painter, ShapePen(Qt::black, 3), ShapePen(ParallelogramColour, 1.5, Qt::DashLine),
               [&] { painter.drawPolygon(outline); });
    }
    if (pixel.Ellipse) {
        // The ellipse x^T M^-1 x = 1 of the capped matrix: semi-axes Major and
        // CappedMinor, the major one at EwaMajorAngle from the u axis.
        const EwaEllipse &e = *pixel.Ellipse;
        painter.save();
        painter.translate(pixel.Centre.Column, pixel.Centre.Row);
        painter.rotate(EwaMajorAngle(e) * 180 / std::numbers::pi);
        Haloed(painter, ShapePen(EllipseHalo, 2.5), ShapePen(EllipseColour, 1.5, Qt::DashDotLine), [&] {
            painter.drawEllipse(QPointF(0, 0), e.Major, e.CappedMinor);
            painter.drawLine(QPointF(-e.Major, 0), QPointF(e.Major, 0));
            painter.drawLine(QPointF(0, -e.CappedMinor), QPointF(0, e.CappedMinor));
        });
        painter.restore();
    }
}

void PaintShapesLegend(QPainter &painter, const InspectedPixel &pixel, QRect shown)
{
    // In screen pixels at the top left of what the window shows, under the
    // view footprint's legend (one line of the same font, 4 pixels apart).
    painter.save();
    painter.resetTransform();
    const QFont font = LabelFont(painter.font());
    painter.setFont(font);
    const QFontMetrics metrics(font);
    struct Entry {
        QPen halo, line;
        QString text;
    };
    std::vector<Entry> entries;
    if (!pixel.Footprint.empty())
        entries.push_back({QPen(QColor(0, 230, 255, 90), 8), QPen(PreimageColour, 2), QCoreApplication::translate("InspectedShapes", "Pixel's area on the texture")});
    if (!pixel.Parallelogram.empty())
        entries.push_back({QPen(Qt::black, 3), QPen(ParallelogramColour, 1.5, Qt::DashLine),
                           QCoreApplication::translate("InspectedShapes", "Footprint vectors' parallelogram")});
    if (pixel.Ellipse)
        entries.push_back(
            {QPen(EllipseHalo, 2.5), QPen(EllipseColour, 1.5, Qt::DashDotLine), QCoreApplication::translate("InspectedShapes", "EWA's ellipse and axes")});
    const double step = metrics.height() + 8;
    double baseline = shown.top() + 4 + metrics.height() + 6 + 4 + 3 + metrics.ascent();
    const double left = shown.left() + 4;
    for (const Entry &entry : entries) {
        const QRectF box = LabelBox(font, {left + 34, baseline}, entry.text);
        painter.fillRect(QRectF(left, box.top(), 34, box.height()), QColor(255, 255, 255, 224));
        const double middle = box.center().y();
        Haloed(painter, entry.halo, entry.line,
               [&] { painter.drawLine(QPointF(left + 4, middle), QPointF(left + 30, middle)); });
        DrawLabel(painter, {left + 34, baseline}, entry.text, Qt::black);
        baseline += step;
    }
    if (!pixel.Levels.isEmpty())
        DrawLabel(painter, {left, baseline}, QCoreApplication::translate("InspectedShapes", "Read: %1").arg(pixel.Levels), Qt::black);
    painter.restore();
}
} // namespace

void PaintInspectedPixel(QPainter &painter, const InspectedPixel &pixel, bool shapes, const Bitmap &texture,
                         QRect shown)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // EWA's texels: dots of area in proportion to their weight, the heaviest 9 pixels across.
    double heaviest = 0;
    for (const SampleSite &site : pixel.Samples)
        heaviest = std::max(heaviest, site.Weight);
    for (const SampleSite &site : pixel.Samples) {
        const QPointF at(site.U, site.V);
        if (site.Level >= 0) {
            // The texel read, outlined at its level's size, in its level's colour.
            const double size = std::ldexp(1.0, site.Level);
            const Rgb colour = MipLevelColour(site.Level);
            QPen pen(QColor(colour.Red, colour.Green, colour.Blue), 2);
            pen.setCosmetic(true);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(QRectF(at.x() - size / 2, at.y() - size / 2, size, size));
        }
        const double inner = heaviest > 0 ? 1 + 8 * std::sqrt(site.Weight / heaviest) : 2.5;
        QPen dot(site.Level >= 0 ? Qt::black : Qt::white, inner + 2.5, Qt::SolidLine, Qt::RoundCap);
        dot.setCosmetic(true);
        painter.setPen(dot);
        painter.drawPoint(at);
        dot.setColor(site.Level >= 0 ? Qt::white : Qt::black);
        dot.setWidthF(inner);
        painter.setPen(dot);
        painter.drawPoint(at);
    }
    // The shapes' outlines over the sites, which would hide a thin pixel's.
    if (shapes) {
        PaintShapes(painter, pixel, texture);
        PaintShapesLegend(painter, pixel, shown);
    }
    painter.restore();
}

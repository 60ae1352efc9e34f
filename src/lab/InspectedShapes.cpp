#include "InspectedShapes.h"

#include "LabText.h"
#include "SamplingPictures.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QStringList>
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

void PaintShapesLegend(QPainter &painter, const InspectedPixel &pixel, QRect shown, const Bitmap &texture)
{
    // In screen pixels, where ShapesLegendPlace puts it.
    const QRectF shapes = painter.transform().mapRect(ShapesBounds(pixel, texture));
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
                           QCoreApplication::translate("InspectedShapes", "Footprint parallelogram")});
    if (pixel.Ellipse)
        entries.push_back(
            {QPen(EllipseHalo, 2.5), QPen(EllipseColour, 1.5, Qt::DashDotLine), QCoreApplication::translate("InspectedShapes", "EWA's ellipse and axes")});
    const double step = metrics.height() + 8;
    const QStringList read = pixel.Levels.isEmpty() ? QStringList() : ReadLines(pixel.Levels, metrics, shown.width());
    const QRect place = ShapesLegendPlace(shown, shapes, int(entries.size()), read, font);
    double baseline = place.top() + 3 + metrics.ascent();
    const double left = place.left();
    for (const Entry &entry : entries) {
        const QRectF box = LabelBox(font, {left + 34, baseline}, entry.text);
        painter.fillRect(QRectF(left, box.top(), 34, box.height()), QColor(255, 255, 255, 224));
        const double middle = box.center().y();
        Haloed(painter, entry.halo, entry.line,
               [&] { painter.drawLine(QPointF(left + 4, middle), QPointF(left + 30, middle)); });
        DrawLabel(painter, {left + 34, baseline}, entry.text, Qt::black);
        baseline += step;
    }
    for (const QString &line : read) {
        DrawLabel(painter, {left, baseline}, line, Qt::black);
        baseline += step;
    }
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
            // The texel read, outlined at its level's size, in its level's
            // colour over a rim that stands out from it, so that it shows on a
            // texel of its own colour.
            const double size = std::ldexp(1.0, site.Level);
            const Rgb colour = MipLevelColour(site.Level);
            const bool dark = 299 * colour.Red + 587 * colour.Green + 114 * colour.Blue < 100'000;
            QPen rim(dark ? Qt::white : Qt::black, 4);
            rim.setCosmetic(true);
            QPen pen(QColor(colour.Red, colour.Green, colour.Blue), 2);
            pen.setCosmetic(true);
            painter.setBrush(Qt::NoBrush);
            Haloed(painter, rim, pen, [&] { painter.drawRect(QRectF(at.x() - size / 2, at.y() - size / 2, size, size)); });
        }
        const double inner = SampleDotWidth(site.Weight, heaviest, site.Level, painter.transform().m11());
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
        PaintShapesLegend(painter, pixel, shown, texture);
    }
    painter.restore();
}

double SampleDotWidth(double weight, double heaviest, int level, double zoom)
{
    const double width = heaviest > 0 ? 1 + 8 * std::sqrt(weight / heaviest) : 2.5;
    // At most two fifths of the texels' spacing on screen, the rim included.
    const double spacing = zoom * std::ldexp(1.0, std::max(level, 0));
    return std::clamp(0.4 * spacing - 2.5, 1.0, width);
}

QRectF ShapesBounds(const InspectedPixel &pixel, const Bitmap &texture)
{
    QPolygonF points;
    for (const std::vector<TexturePoint> *shape : {&pixel.Footprint, &pixel.Parallelogram})
        for (const TexturePoint &point :
             ClipToBox(*shape, {-4, -4}, {texture.Width() + 4.0, texture.Height() + 4.0}))
            points << QPointF(point.Column, point.Row);
    QRectF bounds = points.boundingRect();
    if (pixel.Ellipse) {
        const double reach = pixel.Ellipse->Major;
        const QRectF ellipse(pixel.Centre.Column - reach, pixel.Centre.Row - reach, 2 * reach, 2 * reach);
        bounds = bounds.isNull() ? ellipse : bounds.united(ellipse);
    }
    return bounds;
}

QStringList ReadLines(const QString &levels, const QFontMetrics &metrics, int width)
{
    // "Read: levels 0 and 1, 43% of level 1", broken after its comma where
    // the window is narrower.
    const QString line = QCoreApplication::translate("InspectedShapes", "Read: %1").arg(levels);
    const int comma = line.indexOf(", ");
    if (metrics.horizontalAdvance(line) + 14 <= width || comma < 0)
        return {line};
    return {line.left(comma + 1), line.mid(comma + 2)};
}

QRect ShapesLegendPlace(QRect shown, QRectF shapes, int entries, const QStringList &read, const QFont &font)
{
    const QFontMetrics metrics(font);
    int width = 0;
    for (const QString &text : {QCoreApplication::translate("InspectedShapes", "Pixel's area on the texture"),
                                QCoreApplication::translate("InspectedShapes", "Footprint parallelogram"),
                                QCoreApplication::translate("InspectedShapes", "EWA's ellipse and axes")})
        width = std::max(width, 34 + metrics.horizontalAdvance(text) + 6);
    for (const QString &line : read)
        width = std::max(width, metrics.horizontalAdvance(line) + 6);
    const int height = (entries + int(read.size())) * (metrics.height() + 8);
    // Under the view footprint's legend at the top left; where the shapes lie
    // there, the other corners in turn, and the top left when none is clear.
    const int below = metrics.height() + 6 + 8;
    const QList<QRect> corners{
        QRect(shown.left() + 4, shown.top() + 4 + below, width, height),
        QRect(shown.right() - 4 - width, shown.top() + 4, width, height),
        QRect(shown.left() + 4, shown.bottom() - 4 - height, width, height),
        QRect(shown.right() - 4 - width, shown.bottom() - 4 - height, width, height)};
    for (const QRect &corner : corners)
        if (!QRectF(corner).intersects(shapes))
            return corner;
    return corners.first();
}

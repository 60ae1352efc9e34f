#pragma once

#include "Bitmap.h"
#include "Filter.h"
#include "PixelMapping.h"
#include "SampleSites.h"

#include <QFont>
#include <QFontMetrics>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QPainter;

// What the texture window shows of the inspected pixel, in texel units: the
// shapes while "Show view footprint" is on, the sample sites always.
struct InspectedPixel {
    std::vector<TexturePoint> Footprint;     // the exact preimage of its area; empty above the horizon
    std::vector<TexturePoint> Parallelogram; // the footprint vectors' parallelogram; empty behind the eye
    std::optional<EwaEllipse> Ellipse;       // EWA's (capped) ellipse, when finite, centred on Centre
    TexturePoint Centre;                     // the sample point
    QString Levels;                          // the levels read, as "levels 0 and 1"
    std::vector<SampleSite> Samples;

    bool IsEmpty() const { return Footprint.empty() && Samples.empty() && Parallelogram.empty(); }
    bool HasShapes() const { return !Footprint.empty() || !Parallelogram.empty(); }
};

// Draws the pixel's sample sites over the texture (each texel read outlined
// at its level's size in its level's colour; EWA's texels as dots of area in
// proportion to their weight), then, with `shapes`, its preimage, the
// footprint vectors' parallelogram and EWA's ellipse with their legend at the
// top left of `shown`, the part of the window on screen.
void PaintInspectedPixel(QPainter &painter, const InspectedPixel &pixel, bool shapes, const Bitmap &texture,
                         QRect shown);

// The width in screen pixels of a sample's dot of `weight` (the heaviest
// `heaviest`) on level `level` at `zoom` screen pixels a texel: in proportion
// of area to the weight, the heaviest 9 pixels across, but at most two fifths
// of the level's texels' spacing on screen (less the rim), so that at a low
// zoom the dots leave the shapes under them in sight.
double SampleDotWidth(double weight, double heaviest, int level, double zoom);

// The box, in texels, of the pixel's shapes: its area, parallelogram and ellipse.
QRectF ShapesBounds(const InspectedPixel &pixel, const Bitmap &texture);

// The legend's "Read: …" line, in two where it is wider than `width`.
QStringList ReadLines(const QString &levels, const QFontMetrics &metrics, int width);

// Where the shapes' legend of `entries` shapes and the `read` lines goes in
// `shown` (screen pixels): under the view footprint's legend at the top left,
// or the first other corner clear of `shapes` (screen pixels).
QRect ShapesLegendPlace(QRect shown, QRectF shapes, int entries, const QStringList &read, const QFont &font);

#pragma once

#include "Bitmap.h"
#include "Filter.h"
#include "PixelMapping.h"
#include "SampleSites.h"

#include <QRect>
#include <QString>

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

#pragma once

#include "PixelMapping.h"

#include <QObject>
#include <QPoint>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QAction;
class QPainter;
class TPictureTexture;
class TDraw3D;
class TFormOfTexture;

// The inspector's text for one pixel: its column and row, its point x, y on the
// screen plane, the line's direction S, the hit's line parameter t and point,
// and the texel with its colour, or why no texel is drawn.
QString InspectorText(const PixelMapping &pixel);

// The lines that follow it, for the same pixel of `view`: the eye E, the hit
// point as P = E + t * S, the frame that each figure is in, and the horizon's
// equation.
QString InspectorFrameText(const ViewState &view, const PixelMapping &pixel);

// Two aids for seeing the inverse mapping at work. Both read the view state and
// the texture and write neither; they run only between render passes.
// - The pixel inspector: resting the pointer over the view image with no button
//   held shows the pixel's mapping in a tooltip and marks its texel in the
//   texture window until the pointer leaves the image.
// - The footprint: with "Show view footprint" checked in the texture window's
//   context menu, the texture window outlines what the last view showed.
class TTeachingAids : public QObject {
    Q_OBJECT

public:
    TTeachingAids(TDraw3D *view, TFormOfTexture *textureWindow);

    // Drawn over the texture window's picture, never into the texture (texel
    // units): the texel that the view pixel under the pointer shows, and the
    // outline of the part of the texture that the last view showed.
    std::optional<QPoint> MarkedTexel;
    std::vector<TexturePoint> Footprint;
    QAction *ShowFootprintAction = nullptr; // "Show view footprint", in the texture window's context menu
    // The texture of the picture on show, which the inspector describes; the
    // marks in the texture window only while it shows that texture.
    TPictureTexture *PictureTexture = nullptr;

    // More lines for the inspector's tooltip from other aids, after its own, in
    // the order added: each gets the pixel's column and row (of a complete
    // pass) and returns its lines, or an empty text for none.
    void AddInspectorLines(std::function<QString(int column, int row)> lines);
    // What the inspector says instead of its figures for a picture that they
    // would not describe (a grid of modes, whose panes are views of their
    // own); an empty text, or none set, for the figures.
    std::function<QString()> PictureNote;
signals:
    // The inspector shows the mapping of view pixel (column, row) of the last
    // complete pass; inspectionEnded when it shows nothing any more.
    void pixelInspected(int column, int row);
    void inspectionEnded();

private:
    void MarkTexel(std::optional<QPoint> texel);
    void SetFootprint(std::vector<TexturePoint> footprint);
    void Paint(QPainter &painter) const;
    // Says what the magenta outline is, in a box at the window's top left.
    void PaintFootprintLegend(QPainter &painter) const;
    void Inspect(int column, int row, QPoint globalPos);
    void EndInspection();
    void UpdateFootprint();

    TDraw3D *View;
    TFormOfTexture *TextureWindow;
    std::vector<std::function<QString(int column, int row)>> MoreLines;
};

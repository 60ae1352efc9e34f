#pragma once

// The world of the scene window's picture as one camera sees it: the grid
// and the square, the axes, the eye with its angles, the viewing pyramid,
// the screen window with the view's picture on it and the inspected pixel's
// line, with the labels they leave to be placed. The main picture and its
// inset both draw it.

#include "PixelMapping.h"
#include "Vector.h"
#include "ViewState.h"

#include <QColor>
#include <QImage>
#include <QPen>
#include <QPointF>
#include <QString>

#include <optional>
#include <vector>

class QPainter;

// A label that waits for its place until every line is drawn: it names the
// point Anchor of the picture and would rather stand at Anchor + Preferred.
struct PendingLabel {
    QPointF Anchor;
    QPointF Preferred;
    QString Text;
    QColor Colour;
};

// What the scene shows of one view, worked out once for both cameras.
struct SceneContents {
    const ViewState *View = nullptr;
    bool Rendered = false;
    QImage ViewPicture; // the view's picture, sharing the view's bytes
    std::vector<Vector> Footprint; // what the view shows of the square, on the plane
    std::optional<PixelMapping> Pixel;
    std::vector<Vector> PixelArea; // the inspected pixel's area on the plane (PixelPreimage)
    bool SquareOpaque = false; // the render pass drew the textured square, which hides what lies behind it
    double Opaque = 10;        // the textured ground's half width: the square's, or the tiles' with repeat
};

inline constexpr double Pi = 3.141592653589793;
// How far before the camera a line is cut, world units along the line of sight.
inline constexpr double Nearest = 0.1;

// The colours of the scene's lines, points and labels, the legend's too.
inline const QColor GridColour(215, 215, 215);
inline const QColor SquareColour(110, 110, 110);
inline const QColor XColour(200, 0, 0), YColour(0, 140, 0), ZColour(0, 0, 220);
inline const QColor EyeColour(0, 0, 0);
inline const QColor AlfaColour(190, 100, 0), BetaColour(130, 0, 170);
inline const QColor EdgeColour(0, 120, 210);
inline const QColor FootprintColour(230, 0, 150);
inline const QColor WindowColour(0, 0, 100);
inline const QColor PixelColour(255, 70, 0);
inline const QColor PixelAreaColour(0, 150, 170);
// How far out a pixel's area astride the horizon is cut, world units.
inline constexpr double PixelAreaReach = 100;

inline Vector Along(Vector from, Vector direction, double t)
{
    return {from.x + t * direction.x, from.y + t * direction.y, from.z + t * direction.z};
}

// A pen for what the textured square hides from the camera: the same colour,
// faint and dotted.
inline QPen Hidden(QPen pen)
{
    QColor colour = pen.color();
    colour.setAlpha(80);
    pen.setColor(colour);
    pen.setStyle(Qt::DotLine);
    return pen;
}

// The corners of the view's window on the screen, clockwise on the picture
// from its top-left: pixel (0, 0) samples (X1, -Y2), and the picture ends at
// (X2, -Y1), one pixel past the last sample.
std::vector<Vector> WindowCornersOf(const ViewState &view);

// Draws the world of `scene` through `camera`; `closeUp` for the inset
// around the eye (shorter labels, the screen window named). The ground is
// the tiles' outlines with `repeat`, the grid and the square otherwise.
void DrawSceneWorld(QPainter &painter, const ViewState &camera, const SceneContents &scene, bool repeat,
                    bool closeUp, std::vector<PendingLabel> &labels);

#pragma once

#include "ViewState.h"

#include <QImage>
#include <QPoint>
#include <QRectF>

#include <optional>
#include <vector>

class LabelLayout;
class QPainter;
struct PendingLabel;
struct SceneContents;

// The scene of a view seen from outside: the textured square drawn by the
// render pass from an outside camera, the axes, a grid, the eye with its
// angles, the screen window with the view's picture on it, the four edges of
// the viewing pyramid down to the plane and the inspected pixel's line. An
// inset magnifies the surroundings of the eye, where the window lies. The
// camera always looks at the origin.
class TScenePicture {
public:
    explicit TScenePicture(int width = 600, int height = 600);

    // The outside camera, moved by the scene window's mouse handlers.
    double Azimuth = 340;  // degrees, from +x toward +y
    double Elevation = 28; // degrees above the plane z = 0; kept within -89..89
    double Distance = 95;  // from the origin, world units
    // The camera's window -HalfWindow..HalfWindow both ways: about 48 degrees
    // of view.
    static constexpr double HalfWindow = 0.45;
    static constexpr int InsetSize = 240; // pixels, a side
    // The view's picture repeats the texture over the plane: the scene then
    // draws the 3 x 3 tiles around and including the square (x and y from
    // -RepeatReach to RepeatReach), says so in its caption, and outlines the
    // tiles instead of the grid.
    bool Repeat = false;
    static constexpr double RepeatReach = 30; // world units
    // The labels' size, times the 11 points of LabelFont: larger on a
    // presentation's screen.
    double LabelScale = 1;

    // Draws the scene of `view` as its last pass left it (`rendered` false:
    // no pass has completed, only the square, the axes and the grid show).
    // `inspected` is the pixel of the view under the inspector.
    void Draw(const ViewState &view, bool rendered, const Bitmap *texture, std::optional<QPoint> inspected);

    // Frame all: the nearest Distance (from 15 to 600) from which the camera,
    // at its azimuth and elevation, shows the square's corners and, once a
    // view is rendered, the eye and the screen window's corners inside
    // FreeArea and clear of the inset's box.
    void FrameAll(const ViewState &view, bool rendered);

    // The part of the picture between the caption at the top and the legend
    // at the bottom, 12 pixels in from the sides.
    QRectF FreeArea() const;
    // Where the inset sits when it shows: the bottom right corner.
    QRectF InsetBox() const;

    QImage Picture;   // the scene, 32-bit
    ViewState Camera; // the outside camera, and the square it sees
    ViewState Inset;  // the same camera with a narrow window around the eye
    double InsetMagnification = 0; // how many times the inset enlarges; 0: no inset
    // The box of every label of the last picture (caption lines, legend texts,
    // the world's labels, the inset's title and labels): no two meet.
    std::vector<QRectF> LabelBoxes;

private:
    bool AimInset(const ViewState &view);
    void DrawInset(QPainter &painter, const SceneContents &scene, const Bitmap *texture, LabelLayout &layout);
};

#include "ScenePicture.h"

#include "ViewParameters.h"

#include "LabText.h"
#include "OutsideCamera.h"
#include "PixelLine.h"
#include "PixelMapping.h"
#include "Sampling.h"
#include "SceneWorld.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {
// The ground as a camera sees it: the square by the render pass itself, or
// with `repeat` the tiled plane's nearest pass cut to x and y within
// -reach..reach (what lies beyond stays white).
void RenderGround(ViewState &camera, const Bitmap *texture, bool repeat, double reach)
{
    if (!repeat || texture == nullptr || texture->IsEmpty()) {
        camera.RenderPlane(texture);
        return;
    }
    SamplingOptions tiled;
    tiled.Repeat = true;
    MipPyramid unused; // nearest reads no pyramid
    RenderSampled(camera, texture, tiled, unused);
    const PixelLine line(camera);
    for (int row = 0; row < camera.Image.Height(); ++row) {
        std::uint8_t *pixel = camera.Image.ScanLine(row);
        for (int column = 0; column < camera.Image.Width(); ++column, pixel += 3) {
            const Vector S = line.Direction(camera.PixelToX(column), camera.PixelToY(row));
            double x = 0, y = 0;
            if (!InFront(line, S.z))
                continue;
            HitPoint(line, S.x, S.y, S.z, x, y);
            if (!(std::abs(x) < reach && std::abs(y) < reach))
                std::memset(pixel, 0xff, 3);
        }
    }
}


void ToPicture(const Bitmap &image, QImage &picture)
{
    if (picture.width() != image.Width() || picture.height() != image.Height())
        picture = QImage(image.Width(), image.Height(), QImage::Format_RGB32);
    for (int row = 0; row < image.Height(); ++row)
        BgrRowToXrgb(image.ScanLine(row), reinterpret_cast<std::uint32_t *>(picture.scanLine(row)),
                     image.Width());
}
} // namespace

namespace {
// The outside camera, its window -HalfWindow..HalfWindow across and fitted
// up and down to a picture of another aspect than the square's.
void AimSceneCamera(ViewState &camera, double azimuth, double elevation, double distance)
{
    AimOutsideCamera(camera, azimuth, elevation, distance, TScenePicture::HalfWindow);
    const int width = camera.Image.Width(), height = camera.Image.Height();
    if (width == height || width <= 0)
        return;
    const YBounds fitted = FittedYBounds(camera.X1, camera.X2, camera.Y1, camera.Y2, width, height);
    camera.Y1 = fitted.Y1;
    camera.Y2 = fitted.Y2;
    camera.SetWindow(camera.X1, camera.X2, camera.Y1, camera.Y2);
}
} // namespace

TScenePicture::TScenePicture(int width, int height)
{
    Camera.SetImageSize(width, height);
    Inset.SetImageSize(InsetSize, InsetSize);
}

namespace {
// The caption's lines, top left: what the picture shows.
QStringList CaptionLines(const TScenePicture &scene, const ViewState &view, bool rendered)
{
    QStringList lines{scene.Repeat ? QCoreApplication::translate("ScenePicture", "Scene from outside; texture repeated: the 3 × 3 tiles, x and y from −30 to 30")
                                   : QCoreApplication::translate("ScenePicture", "Scene from outside"),
                      QCoreApplication::translate("ScenePicture", "Camera: azimuth %1°, elevation %2°, distance %3")
                          .arg(Figure(scene.Azimuth, 1), Figure(scene.Elevation, 1), Figure(scene.Distance, 1))};
    if (rendered)
        lines << QCoreApplication::translate("ScenePicture", "View: α = %1°, β = %2°, D = %3")
                     .arg(Figure(view.AlfaView, 1), Figure(view.BetaView, 1), Figure(view.CenterDist, 1))
              << QCoreApplication::translate("ScenePicture", "Window: x %1 to %2, y %3 to %4")
                     .arg(Figure(view.X1, 3), Figure(view.X2, 3), Figure(view.Y1, 3), Figure(view.Y2, 3));
    else
        lines << QCoreApplication::translate("ScenePicture", "No view rendered yet");
    return lines;
}

struct LegendEntry {
    QColor Colour;
    Qt::PenStyle Style;
    const char *Text;
};
const LegendEntry Legend[] = {
    {EdgeColour, Qt::SolidLine, QT_TRANSLATE_NOOP("ScenePicture", "pyramid edge to the plane before the eye")},
    {EdgeColour, Qt::DashLine, QT_TRANSLATE_NOOP("ScenePicture", "pyramid edge meeting it behind the eye, or never")},
    {FootprintColour, Qt::SolidLine, QT_TRANSLATE_NOOP("ScenePicture", "what the view shows of the square")},
    {WindowColour, Qt::SolidLine, QT_TRANSLATE_NOOP("ScenePicture", "screen window, with the view's picture")},
    {PixelColour, Qt::SolidLine, QT_TRANSLATE_NOOP("ScenePicture", "inspected pixel: eye, screen point, hit")},
    {QColor(60, 60, 60, 80), Qt::DotLine, QT_TRANSLATE_NOOP("ScenePicture", "any line where the square hides it")},
};
constexpr int LegendEntries = sizeof Legend / sizeof Legend[0];

// The height of one label line, its box included.
double LineHeight(const QFont &font)
{
    return LabelBox(font, {0, 0}, "Mg").height() + 2;
}

// Puts the labels that the world's drawing left, each where its box meets no
// other box, and draws them; `placed` gains their boxes moved by `offset`
// (where the painter's picture lies in the scene's).
void PlaceLabels(QPainter &painter, LabelLayout &layout, const std::vector<PendingLabel> &labels, QPointF offset,
                 std::vector<QRectF> &placed)
{
    for (const PendingLabel &label : labels)
        if (const auto at = layout.Place(label.Anchor, label.Preferred, label.Text)) {
            DrawLabel(painter, *at, label.Text, label.Colour);
            placed.push_back(LabelBox(painter.font(), *at, label.Text).translated(offset));
        }
}
} // namespace

QRectF TScenePicture::InsetBox() const
{
    return QRectF(Picture.width() - InsetSize - 8, Picture.height() - InsetSize - 8, InsetSize, InsetSize);
}

QRectF TScenePicture::FreeArea() const
{
    QFont font = LabelFont(QFont());
    font.setPointSizeF(font.pointSizeF() * LabelScale);
    const double line = LineHeight(font);
    const double top = 6 + 4 * line + 6, bottom = 6 + LegendEntries * line + 6;
    return QRectF(12, top, Camera.Image.Width() - 24, Camera.Image.Height() - top - bottom);
}

void TScenePicture::FrameAll(const ViewState &view, bool rendered)
{
    std::vector<Vector> points{{-10, -10, 0}, {10, -10, 0}, {10, 10, 0}, {-10, 10, 0}};
    if (rendered && !view.Image.IsEmpty()) {
        points.push_back(view.Eye);
        for (const Vector Q : WindowCornersOf(view))
            points.push_back(Q);
    }
    const QRectF free = FreeArea();
    const QRectF inset = InsetBox();
    ViewState camera;
    camera.SetImageSize(Camera.Image.Width(), Camera.Image.Height());
    // The nearest place, 3 % steps from 15 to 600 units, from which every point
    // shows in the free area and clear of the inset.
    for (double distance = 15; distance <= 600; distance *= 1.03) {
        AimSceneCamera(camera, Azimuth, Elevation, distance);
        const bool fits = std::all_of(points.begin(), points.end(), [&](Vector P) {
            const ImagePoint p = ProjectToImage(camera, P);
            const QPointF at(p.Column, p.Row);
            return p.Defined && p.T < -Nearest && free.contains(at) && !inset.contains(at);
        });
        if (fits) {
            Distance = distance;
            return;
        }
    }
    Distance = 600;
}

namespace {
// What the scene shows of `view`: its picture, what it shows of the square
// and the inspected pixel's line and area, on the plane.
SceneContents SceneOf(const ViewState &view, bool rendered, const Bitmap *texture, std::optional<QPoint> inspected,
                      bool repeat, double reach)
{
    SceneContents scene;
    scene.View = &view;
    scene.Rendered = rendered && !view.Image.IsEmpty();
    scene.SquareOpaque = texture && !texture->IsEmpty();
    scene.Opaque = repeat ? reach : 10;
    if (scene.Rendered) {
        scene.ViewPicture = QImage(view.Image.Bits(), view.Image.Width(), view.Image.Height(),
                                   view.Image.BytesPerLine(), QImage::Format_BGR888);
        if (texture && !texture->IsEmpty()) {
            for (const TexturePoint &point : ViewFootprint(view, texture))
                scene.Footprint.push_back({view.TexX1 + point.Column * (view.TexX2 - view.TexX1) / texture->Width(),
                                           view.TexY1 + point.Row * (view.TexY2 - view.TexY1) / texture->Height(), 0});
        }
        if (inspected) {
            scene.Pixel = MapPixel(view, texture, inspected->x(), inspected->y());
            // In texels of any size: they go back to world units at once.
            const int Wt = texture && !texture->IsEmpty() ? texture->Width() : 1;
            const int Ht = texture && !texture->IsEmpty() ? texture->Height() : 1;
            const double perUnit =
                std::max(Wt / std::fabs(view.TexX2 - view.TexX1), Ht / std::fabs(view.TexY2 - view.TexY1));
            for (const TexturePoint &point :
                 PixelPreimage(view, Wt, Ht, inspected->x(), inspected->y(), PixelAreaReach * perUnit))
                scene.PixelArea.push_back({view.TexX1 + point.Column * (view.TexX2 - view.TexX1) / Wt,
                                           view.TexY1 + point.Row * (view.TexY2 - view.TexY1) / Ht, 0});
        }
    }
    return scene;
}
} // namespace

// The window lies one unit before the eye and is a few tenths wide: where
// the eye and the window's corners take little of the picture, a narrow
// window of the same camera around them, 0.7 times their extent either way.
bool TScenePicture::AimInset(const ViewState &view)
{
    std::vector<Vector> near = WindowCornersOf(view);
    near.push_back(view.Eye);
    double low[2] = {1e300, 1e300}, high[2] = {-1e300, -1e300};
    bool inFront = true;
    for (const Vector P : near) {
        const ImagePoint p = ProjectToImage(Camera, P);
        inFront = inFront && p.Defined && p.T < -Nearest;
        const double xy[2] = {(p.Column - Camera.ShiftX) / Camera.ScaleX, (p.Row - Camera.ShiftY) / Camera.ScaleY};
        for (int i = 0; i < 2; ++i) {
            low[i] = std::min(low[i], xy[i]);
            high[i] = std::max(high[i], xy[i]);
        }
    }
    const double half = 0.7 * std::max({high[0] - low[0], high[1] - low[1], 1e-6});
    if (!inFront || !(half < HalfWindow / 4))
        return false;
    const double cx = (low[0] + high[0]) / 2, cy = (low[1] + high[1]) / 2;
    Inset.AlfaView = Azimuth;
    Inset.BetaView = Elevation;
    Inset.CenterDist = Distance;
    // Rows show y from -Y2 at the top to -Y1 at the bottom.
    Inset.X1 = cx - half;
    Inset.X2 = cx + half;
    Inset.Y1 = -cy - half;
    Inset.Y2 = -cy + half;
    InsetMagnification = HalfWindow / half * InsetSize / Camera.Image.Width();
    return true;
}

// The inset around the eye at the bottom right, with its own labels, and
// where its region lies in the scene.
void TScenePicture::DrawInset(QPainter &painter, const SceneContents &scene, const Bitmap *texture,
                              LabelLayout &layout)
{
    InsetMagnification = 0;
    if (!scene.Rendered || !AimInset(*scene.View))
        return;
    RenderGround(Inset, texture, Repeat, RepeatReach);
    const QFont font = painter.font();
    const QRectF box = InsetBox();
    const QString title = QCoreApplication::translate("ScenePicture", "Around the eye, × %1").arg(Figure(InsetMagnification, 0));
    const QPointF titleAt(4, 3 + 3 + QFontMetricsF(font).ascent());
    QImage inset;
    ToPicture(Inset.Image, inset);
    QPainter insetPainter(&inset);
    insetPainter.setRenderHint(QPainter::Antialiasing);
    insetPainter.setFont(font);
    std::vector<PendingLabel> closeLabels;
    DrawSceneWorld(insetPainter, Inset, scene, Repeat, true, closeLabels);
    LabelLayout insetLayout(font, QRectF(0, 0, InsetSize, InsetSize));
    const QRectF titleBox = LabelBox(font, titleAt, title);
    insetLayout.Reserve(titleBox);
    LabelBoxes.push_back(titleBox.translated(box.topLeft()));
    PlaceLabels(insetPainter, insetLayout, closeLabels, box.topLeft(), LabelBoxes);
    DrawLabel(insetPainter, titleAt, title, Qt::black);
    insetPainter.end();

    const QRectF region(QPointF(Inset.X1 * Camera.ScaleX + Camera.ShiftX, -Inset.Y2 * Camera.ScaleY + Camera.ShiftY),
                        QPointF(Inset.X2 * Camera.ScaleX + Camera.ShiftX, -Inset.Y1 * Camera.ScaleY + Camera.ShiftY));
    painter.setPen(QPen(QColor(80, 80, 80), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(region.adjusted(-2, -2, 2, 2));
    painter.setPen(QPen(QColor(80, 80, 80), 1, Qt::DotLine));
    painter.drawLine(region.adjusted(-2, -2, 2, 2).bottomRight(), box.topLeft());
    painter.drawImage(box.topLeft(), inset);
    painter.setPen(QPen(QColor(80, 80, 80), 1));
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    layout.Reserve(box);
}

void TScenePicture::Draw(const ViewState &view, bool rendered, const Bitmap *texture,
                         std::optional<QPoint> inspected)
{
    // The square as the outside camera sees it, by the render pass itself
    // (with repeat, the tiles around it).
    AimSceneCamera(Camera, Azimuth, Elevation, Distance);
    RenderGround(Camera, texture, Repeat, RepeatReach);
    ToPicture(Camera.Image, Picture);
    const SceneContents scene = SceneOf(view, rendered, texture, inspected, Repeat, RepeatReach);

    QPainter painter(&Picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = LabelFont(painter.font());
    font.setPointSizeF(font.pointSizeF() * LabelScale);
    painter.setFont(font);
    const double line = LineHeight(font);
    LabelLayout layout(font, QRectF(QPointF(0, 0), QSizeF(Picture.size())));
    LabelBoxes.clear();

    // What the picture shows, top left, one box a line; the legend, bottom
    // left: their places are reserved before any other label is placed.
    const QStringList caption = CaptionLines(*this, view, scene.Rendered);
    const auto captionAt = [&](int i) { return QPointF(9, 6 + 3 + QFontMetricsF(font).ascent() + i * line); };
    const auto legendAt = [&](int i) {
        return QPointF(40, Picture.height() - 6 - 3 - QFontMetricsF(font).descent() - (LegendEntries - 1 - i) * line);
    };
    for (int i = 0; i < caption.size(); ++i) {
        LabelBoxes.push_back(LabelBox(font, captionAt(i), caption[i]));
        layout.Reserve(LabelBoxes.back());
    }
    for (int i = 0; i < LegendEntries; ++i) {
        LabelBoxes.push_back(LabelBox(font, legendAt(i), QCoreApplication::translate("ScenePicture", Legend[i].Text)));
        const QRectF box = LabelBoxes.back();
        layout.Reserve(box.united(QRectF(6, box.top(), 34, box.height())));
    }

    std::vector<PendingLabel> labels;
    DrawSceneWorld(painter, Camera, scene, Repeat, false, labels);

    DrawInset(painter, scene, texture, layout);

    // The world's labels, clear of each other, the caption, the legend and the inset.
    PlaceLabels(painter, layout, labels, {0, 0}, LabelBoxes);

    for (int i = 0; i < caption.size(); ++i)
        DrawLabel(painter, captionAt(i), caption[i], Qt::black);
    for (int i = 0; i < LegendEntries; ++i) {
        const QRectF box = LabelBox(font, legendAt(i), QCoreApplication::translate("ScenePicture", Legend[i].Text));
        painter.fillRect(QRectF(6, box.top(), 34, box.height()), QColor(255, 255, 255, 224));
        painter.setPen(QPen(Legend[i].Colour, 2, Legend[i].Style));
        painter.drawLine(QPointF(9, box.center().y()), QPointF(35, box.center().y()));
        DrawLabel(painter, legendAt(i), QCoreApplication::translate("ScenePicture", Legend[i].Text), Qt::black);
    }
}

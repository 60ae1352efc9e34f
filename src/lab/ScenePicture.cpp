#include "ScenePicture.h"

#include "LabText.h"
#include "OutsideCamera.h"
#include "PixelLine.h"
#include "PixelMapping.h"
#include "Sampling.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

// A label that waits for its place until every line is drawn: it names the
// point Anchor of the picture and would rather stand at Anchor + Preferred.
struct PendingLabel {
    QPointF Anchor;
    QPointF Preferred;
    QString Text;
    QColor Colour;
};

struct TScenePicture::Scene {
    const ViewState *View = nullptr;
    bool Rendered = false;
    QImage ViewPicture; // the view's picture, sharing the view's bytes
    std::vector<Vector> Footprint; // what the view shows of the square, on the plane
    std::optional<PixelMapping> Pixel;
    std::vector<Vector> PixelArea; // the inspected pixel's area on the plane (PixelPreimage)
    bool SquareOpaque = false; // the render pass drew the textured square, which hides what lies behind it
    double Opaque = 10;        // the textured ground's half width: the square's, or the tiles' with repeat
};

namespace {
constexpr double Pi = 3.141592653589793;
// How far before the camera a line is cut, world units along the line of sight.
constexpr double Nearest = 0.1;

const QColor GridColour(215, 215, 215);
const QColor SquareColour(110, 110, 110);
const QColor XColour(200, 0, 0), YColour(0, 140, 0), ZColour(0, 0, 220);
const QColor EyeColour(0, 0, 0);
const QColor AlfaColour(190, 100, 0), BetaColour(130, 0, 170);
const QColor EdgeColour(0, 120, 210);
const QColor FootprintColour(230, 0, 150);
const QColor WindowColour(0, 0, 100);
const QColor PixelColour(255, 70, 0);
const QColor PixelAreaColour(0, 150, 170);
// How far out a pixel's area astride the horizon is cut, world units.
constexpr double PixelAreaReach = 100;


Vector Along(Vector from, Vector direction, double t)
{
    return {from.x + t * direction.x, from.y + t * direction.y, from.z + t * direction.z};
}

// A pen for what the textured square hides from the camera: the same colour,
// faint and dotted.
QPen Hidden(QPen pen)
{
    QColor colour = pen.color();
    colour.setAlpha(80);
    pen.setColor(colour);
    pen.setStyle(Qt::DotLine);
    return pen;
}

// Draws world lines and points through one camera's projection.
class WorldPen {
public:
    WorldPen(QPainter &painter, const ViewState &camera, bool squareOpaque, double opaque,
             std::vector<PendingLabel> &labels)
        : Painter(painter)
        , Camera(camera)
        , SquareOpaque(squareOpaque)
        , Opaque(opaque)
        , Labels(labels)
    {
    }

    // True when the textured square (with repeat, the tiles drawn) lies
    // between the camera and P: the line from the camera's eye to P crosses
    // the plane z = 0 inside it.
    bool HiddenBySquare(Vector P) const
    {
        const Vector C = Camera.Eye;
        if (!SquareOpaque || !(C.z * P.z < 0))
            return false;
        const double t = C.z / (C.z - P.z);
        const double x = C.x + t * (P.x - C.x), y = C.y + t * (P.y - C.y);
        return std::abs(x) <= Opaque && std::abs(y) <= Opaque;
    }

    // The point on the picture, in the painter's pixels: pixel c covers c to
    // c + 1 from its sample point on. None behind or too near the camera.
    std::optional<QPointF> At(Vector P) const
    {
        const ImagePoint p = ProjectToImage(Camera, P);
        if (!p.Defined || p.T > -Nearest)
            return std::nullopt;
        return QPointF(p.Column, p.Row);
    }

    // The segment A..B; the parts that the square hides from the camera faint
    // and dotted (decided at 64 steps along it).
    void Line(Vector A, Vector B, const QPen &pen) const
    {
        if (!ClipInFront(Camera, A, B, Nearest))
            return;
        constexpr int Steps = 64;
        const auto at = [&](int i) { return Along(A, VecSub(B, A), double(i) / Steps); };
        int from = 0;
        bool hidden = HiddenBySquare(Along(A, VecSub(B, A), 0.5 / Steps));
        for (int i = 1; i <= Steps; ++i) {
            const bool next = i < Steps && HiddenBySquare(Along(A, VecSub(B, A), (i + 0.5) / Steps));
            if (i == Steps || next != hidden) {
                Segment(at(from), at(i), hidden ? Hidden(pen) : pen);
                from = i;
                hidden = next;
            }
        }
    }

    void Segment(Vector A, Vector B, const QPen &pen) const
    {
        const ImagePoint a = ProjectToImage(Camera, A), b = ProjectToImage(Camera, B);
        QPointF from(a.Column, a.Row), to(b.Column, b.Row);
        // Only the part over the picture: a dashed line is dashed all along.
        if (!ClipToPicture(from, to))
            return;
        Painter.setPen(pen);
        Painter.drawLine(from, to);
    }

    void Polyline(const std::vector<Vector> &points, const QPen &pen) const
    {
        for (std::size_t i = 1; i < points.size(); ++i)
            Line(points[i - 1], points[i], pen);
    }

    void Dot(Vector P, double radius, QColor fill, QColor ring) const
    {
        if (const auto at = At(P)) {
            if (HiddenBySquare(P)) {
                fill.setAlpha(80);
                ring.setAlpha(80);
            }
            Painter.setPen(QPen(ring, 1.5));
            Painter.setBrush(fill);
            Painter.drawEllipse(*at, radius, radius);
            Painter.setBrush(Qt::NoBrush);
        }
    }

    void Text(Vector P, QPointF offset, const QString &text, const QColor &colour) const
    {
        if (const auto at = At(P))
            Labels.push_back({*at, offset, text, colour});
    }

private:
    // Cuts the segment to the picture and a margin of 8 pixels (Liang and
    // Barsky); false when nothing is left.
    bool ClipToPicture(QPointF &from, QPointF &to) const
    {
        const double margin = 8;
        const double low[2] = {-margin, -margin};
        const double high[2] = {Camera.Image.Width() + margin, Camera.Image.Height() + margin};
        const double start[2] = {from.x(), from.y()};
        const double step[2] = {to.x() - from.x(), to.y() - from.y()};
        double t0 = 0, t1 = 1;
        for (int i = 0; i < 2; ++i) {
            for (const auto &[p, q] : {std::pair{-step[i], start[i] - low[i]}, {step[i], high[i] - start[i]}}) {
                if (p == 0) {
                    if (q < 0)
                        return false;
                    continue;
                }
                const double r = q / p;
                if (p < 0)
                    t0 = std::max(t0, r);
                else
                    t1 = std::min(t1, r);
            }
        }
        if (t0 > t1)
            return false;
        to = QPointF(start[0] + t1 * step[0], start[1] + t1 * step[1]);
        from = QPointF(start[0] + t0 * step[0], start[1] + t0 * step[1]);
        return true;
    }

    QPainter &Painter;
    const ViewState &Camera;
    bool SquareOpaque;
    double Opaque;
    std::vector<PendingLabel> &Labels;
};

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

// The corners of the view's window on the screen, clockwise on the picture
// from its top-left: pixel (0, 0) samples (X1, -Y2), and the picture ends at
// (X2, -Y1), one pixel past the last sample.
std::vector<Vector> WindowCornersOf(const ViewState &view)
{
    return {ScreenPoint(view, view.X1, -view.Y2), ScreenPoint(view, view.X2, -view.Y2),
            ScreenPoint(view, view.X2, -view.Y1), ScreenPoint(view, view.X1, -view.Y1)};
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

TScenePicture::TScenePicture(int width, int height)
{
    Camera.SetImageSize(width, height);
    Inset.SetImageSize(InsetSize, InsetSize);
}

namespace {
// The caption's lines, top left: what the picture shows.
QStringList CaptionLines(const TScenePicture &scene, const ViewState &view, bool rendered)
{
    QStringList lines{scene.Repeat ? "Scene from outside; texture repeated: the 3 × 3 tiles, x and y from −30 to 30"
                                   : "Scene from outside",
                      QString("Camera: azimuth %1°, elevation %2°, distance %3")
                          .arg(Figure(scene.Azimuth, 1), Figure(scene.Elevation, 1), Figure(scene.Distance, 1))};
    if (rendered)
        lines << QString("View: α = %1°, β = %2°, D = %3")
                     .arg(Figure(view.AlfaView, 1), Figure(view.BetaView, 1), Figure(view.CenterDist, 1))
              << QString("Window: x %1 to %2, y %3 to %4")
                     .arg(Figure(view.X1, 3), Figure(view.X2, 3), Figure(view.Y1, 3), Figure(view.Y2, 3));
    else
        lines << "No view rendered yet";
    return lines;
}

struct LegendEntry {
    QColor Colour;
    Qt::PenStyle Style;
    const char *Text;
};
const LegendEntry Legend[] = {
    {EdgeColour, Qt::SolidLine, "pyramid edge to the plane before the eye"},
    {EdgeColour, Qt::DashLine, "pyramid edge meeting it behind the eye, or never"},
    {FootprintColour, Qt::SolidLine, "what the view shows of the square"},
    {WindowColour, Qt::SolidLine, "screen window, with the view's picture"},
    {PixelColour, Qt::SolidLine, "inspected pixel: eye, screen point, hit"},
    {QColor(60, 60, 60, 80), Qt::DotLine, "any line where the square hides it"},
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
    const QFont font = LabelFont(QFont());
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
        AimOutsideCamera(camera, Azimuth, Elevation, distance, HalfWindow);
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

void TScenePicture::Draw(const ViewState &view, bool rendered, const Bitmap *texture,
                         std::optional<QPoint> inspected)
{
    // The square as the outside camera sees it, by the render pass itself
    // (with repeat, the tiles around it).
    AimOutsideCamera(Camera, Azimuth, Elevation, Distance, HalfWindow);
    RenderGround(Camera, texture, Repeat, RepeatReach);
    ToPicture(Camera.Image, Picture);

    Scene scene;
    scene.View = &view;
    scene.Rendered = rendered && !view.Image.IsEmpty();
    scene.SquareOpaque = texture && !texture->IsEmpty();
    scene.Opaque = Repeat ? RepeatReach : 10;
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

    QPainter painter(&Picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont font = LabelFont(painter.font());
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
        LabelBoxes.push_back(LabelBox(font, legendAt(i), Legend[i].Text));
        const QRectF box = LabelBoxes.back();
        layout.Reserve(box.united(QRectF(6, box.top(), 34, box.height())));
    }

    std::vector<PendingLabel> labels;
    DrawWorld(painter, Camera, scene, false, labels);

    // The window lies one unit before the eye and is a few tenths wide: a
    // narrow window of the same camera around the eye shows it.
    InsetMagnification = 0;
    if (scene.Rendered) {
        std::vector<Vector> near = WindowCornersOf(view);
        near.push_back(view.Eye);
        double low[2] = {1e300, 1e300}, high[2] = {-1e300, -1e300};
        bool inFront = true;
        for (const Vector P : near) {
            const ImagePoint p = ProjectToImage(Camera, P);
            inFront = inFront && p.Defined && p.T < -Nearest;
            const double xy[2] = {(p.Column - Camera.ShiftX) / Camera.ScaleX,
                                  (p.Row - Camera.ShiftY) / Camera.ScaleY};
            for (int i = 0; i < 2; ++i) {
                low[i] = std::min(low[i], xy[i]);
                high[i] = std::max(high[i], xy[i]);
            }
        }
        const double half = 0.7 * std::max({high[0] - low[0], high[1] - low[1], 1e-6});
        if (inFront && half < HalfWindow / 4) {
            const double cx = (low[0] + high[0]) / 2, cy = (low[1] + high[1]) / 2;
            Inset.AlfaView = Azimuth;
            Inset.BetaView = Elevation;
            Inset.CenterDist = Distance;
            // Rows show y from -Y2 at the top to -Y1 at the bottom.
            Inset.X1 = cx - half;
            Inset.X2 = cx + half;
            Inset.Y1 = -cy - half;
            Inset.Y2 = -cy + half;
            RenderGround(Inset, texture, Repeat, RepeatReach);
            InsetMagnification = HalfWindow / half * InsetSize / Camera.Image.Width();

            const QRectF box = InsetBox();
            const QString title = QString("Around the eye, × %1").arg(Figure(InsetMagnification, 0));
            const QPointF titleAt(4, 3 + 3 + QFontMetricsF(font).ascent());
            QImage inset;
            ToPicture(Inset.Image, inset);
            QPainter insetPainter(&inset);
            insetPainter.setRenderHint(QPainter::Antialiasing);
            insetPainter.setFont(font);
            std::vector<PendingLabel> closeLabels;
            DrawWorld(insetPainter, Inset, scene, true, closeLabels);
            LabelLayout insetLayout(font, QRectF(0, 0, InsetSize, InsetSize));
            const QRectF titleBox = LabelBox(font, titleAt, title);
            insetLayout.Reserve(titleBox);
            LabelBoxes.push_back(titleBox.translated(box.topLeft()));
            PlaceLabels(insetPainter, insetLayout, closeLabels, box.topLeft(), LabelBoxes);
            DrawLabel(insetPainter, titleAt, title, Qt::black);
            insetPainter.end();

            // Where the inset's region lies in the scene.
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
    }

    // The world's labels, clear of each other, the caption, the legend and the inset.
    PlaceLabels(painter, layout, labels, {0, 0}, LabelBoxes);

    for (int i = 0; i < caption.size(); ++i)
        DrawLabel(painter, captionAt(i), caption[i], Qt::black);
    for (int i = 0; i < LegendEntries; ++i) {
        const QRectF box = LabelBox(font, legendAt(i), Legend[i].Text);
        painter.fillRect(QRectF(6, box.top(), 34, box.height()), QColor(255, 255, 255, 224));
        painter.setPen(QPen(Legend[i].Colour, 2, Legend[i].Style));
        painter.drawLine(QPointF(9, box.center().y()), QPointF(35, box.center().y()));
        DrawLabel(painter, legendAt(i), Legend[i].Text, Qt::black);
    }
}

void TScenePicture::DrawWorld(QPainter &painter, const ViewState &camera, const Scene &scene, bool closeUp,
                              std::vector<PendingLabel> &labels) const
{
    const WorldPen pen(painter, camera, scene.SquareOpaque, scene.Opaque, labels);
    const Vector origin{0, 0, 0};

    // A grid of 5 units around the square, in the plane, and the square's
    // edges; with repeat the tiles' edges, every 20 units, instead.
    const QPen grid(GridColour, 1);
    for (int k = -30; k <= 30 && Repeat; k += 20) {
        const double s = k;
        pen.Line({s, -30, 0}, {s, 30, 0}, QPen(SquareColour, 1));
        pen.Line({-30, s, 0}, {30, s, 0}, QPen(SquareColour, 1));
    }
    for (int k = -30; k <= 30 && !Repeat; k += 5) {
        const double s = k;
        if (std::abs(k) < 10) {
            for (const auto &[a, b] : {std::pair{-30.0, -10.0}, {10.0, 30.0}}) {
                pen.Line({s, a, 0}, {s, b, 0}, grid);
                pen.Line({a, s, 0}, {b, s, 0}, grid);
            }
        } else if (std::abs(k) > 10) {
            pen.Line({s, -30, 0}, {s, 30, 0}, grid);
            pen.Line({-30, s, 0}, {30, s, 0}, grid);
        }
    }
    pen.Polyline({{-10, -10, 0}, {10, -10, 0}, {10, 10, 0}, {-10, 10, 0}, {-10, -10, 0}}, QPen(SquareColour, 1));

    // The world axes, 15 units each.
    const struct {
        Vector tip;
        QColor colour;
        const char *name;
    } axes[] = {{{15, 0, 0}, XColour, "x"}, {{0, 15, 0}, YColour, "y"}, {{0, 0, 15}, ZColour, "z"}};
    for (const auto &axis : axes) {
        pen.Line(origin, axis.tip, QPen(axis.colour, 2));
        pen.Dot(axis.tip, 2.5, axis.colour, axis.colour);
        pen.Text(axis.tip, {5, -5}, axis.name, axis.colour);
    }
    pen.Text(origin, {-14, 14}, "O", Qt::black);

    if (!scene.Rendered)
        return;
    const ViewState &view = *scene.View;
    const Vector E = view.Eye;

    // The eye, its foot on the plane and the angles.
    const Vector foot{E.x, E.y, 0};
    const double reach = std::hypot(E.x, E.y, E.z);
    const double radius = std::clamp(0.4 * reach, 2.0, 25.0);
    pen.Line(origin, E, QPen(QColor(60, 60, 60), 1.5));
    pen.Line(origin, foot, QPen(QColor(60, 60, 60), 1, Qt::DotLine));
    pen.Line(foot, E, QPen(QColor(60, 60, 60), 1, Qt::DotLine));
    // The arc sweeps the azimuth taken into 0..360, where the eye stands.
    const double alfa = std::fmod(std::fmod(view.AlfaView, 360) + 360, 360) * Pi / 180;
    const double beta = std::clamp(view.BetaView, -360.0, 360.0) * Pi / 180; // ends at the eye for any elevation
    std::vector<Vector> alfaArc, betaArc;
    for (int i = 0; i <= 60; ++i) {
        const double a = alfa * i / 60, b = beta * i / 60;
        alfaArc.push_back({radius * std::cos(a), radius * std::sin(a), 0});
        betaArc.push_back({radius * std::cos(b) * std::cos(alfa), radius * std::cos(b) * std::sin(alfa),
                           radius * std::sin(b)});
    }
    pen.Polyline(alfaArc, QPen(AlfaColour, 2));
    pen.Polyline(betaArc, QPen(BetaColour, 2));
    if (!closeUp) {
        // Each value a little outside the middle of its arc.
        const double a = alfa / 2, b = beta / 2, out = 1.3 * radius;
        pen.Text({out * std::cos(a), out * std::sin(a), 0}, {-20, 5}, QString("α = %1°").arg(Figure(view.AlfaView, 1)),
                 AlfaColour);
        pen.Text({out * std::cos(b) * std::cos(alfa), out * std::cos(b) * std::sin(alfa), out * std::sin(b)}, {-20, 5},
                 QString("β = %1°").arg(Figure(view.BetaView, 1)), BetaColour);
    }

    // The pyramid: from the eye through the corners of the window, on to the
    // plane. The corner pixels' points, so that the edges end at their hits.
    const int W = view.Image.Width(), H = view.Image.Height();
    const double far = 1.5 * std::max(reach, 30.0); // how far an edge that never meets the plane is drawn
    for (const QPoint corner : {QPoint(0, 0), QPoint(W - 1, 0), QPoint(W - 1, H - 1), QPoint(0, H - 1)}) {
        const Vector Q = ScreenPoint(view, view.PixelToX(corner.x()), view.PixelToY(corner.y()));
        const Vector onward = VecSub(E, Q);
        const PlaneMeeting meeting = MeetPlane(E, onward);
        if (meeting.Meets && meeting.T > 0) {
            pen.Line(E, meeting.Point, QPen(EdgeColour, 1.5));
            pen.Dot(meeting.Point, 2.5, EdgeColour, EdgeColour);
        } else {
            const double length = VecLength(onward);
            pen.Line(E, Along(E, onward, far / length), QPen(EdgeColour, 1.5, Qt::DashLine));
            if (meeting.Meets)
                pen.Line(E, meeting.Point, QPen(EdgeColour, 1.5, Qt::DashLine));
        }
    }
    if (scene.Footprint.size() > 2) {
        std::vector<Vector> ring = scene.Footprint;
        ring.push_back(ring.front());
        pen.Polyline(ring, QPen(FootprintColour, 1.5));
    }

    // The window on the screen, with the view's picture on it.
    const std::vector<Vector> corners = WindowCornersOf(view);
    QPolygonF quad;
    for (const Vector Q : corners)
        if (const auto at = pen.At(Q))
            quad << *at;
    if (quad.size() == 4) {
        QTransform onScreen;
        const QPolygonF picture{QPointF(0, 0), QPointF(W, 0), QPointF(W, H), QPointF(0, H)};
        Vector middle{0, 0, 0};
        for (const Vector Q : corners)
            middle = {middle.x + Q.x / 4, middle.y + Q.y / 4, middle.z + Q.z / 4};
        const bool behindSquare = pen.HiddenBySquare(middle);
        if (QTransform::quadToQuad(picture, quad, onScreen)) {
            painter.save();
            if (behindSquare)
                painter.setOpacity(0.3);
            painter.setTransform(onScreen, true);
            painter.drawImage(QPointF(0, 0), scene.ViewPicture);
            painter.restore();
        }
        painter.setPen(behindSquare ? Hidden(QPen(WindowColour, 1.5)) : QPen(WindowColour, 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawPolygon(quad);
        if (closeUp)
            labels.push_back({quad.boundingRect().bottomLeft(), {-20, 16}, "screen window", WindowColour});
    }

    pen.Dot(E, 4, EyeColour, Qt::white);
    pen.Text(E, {7, -7}, closeUp ? "E" : "E (eye)", EyeColour);

    // The inspected pixel: its area on the plane, the eye, its point on the
    // screen, its hit on the plane.
    if (scene.PixelArea.size() > 2) {
        std::vector<Vector> ring = scene.PixelArea;
        ring.push_back(ring.front());
        pen.Polyline(ring, QPen(PixelAreaColour, 2));
        pen.Text(scene.PixelArea.front(), {8, -10}, "pixel's area", PixelAreaColour);
    }
    if (scene.Pixel) {
        const PixelMapping &m = *scene.Pixel;
        const Vector Q = ScreenPoint(view, m.X, m.Y);
        const Vector onward = VecSub(E, Q);
        pen.Line(E, Q, QPen(PixelColour, 2));
        pen.Dot(Q, 2.5, PixelColour, PixelColour);
        if (m.HasHit) {
            const Vector P{m.PlaneX, m.PlaneY, 0};
            pen.Line(Q, P, QPen(PixelColour, 2));
            pen.Dot(P, 4, Qt::white, PixelColour);
            pen.Text(P, {8, 14}, QString("P, t = %1").arg(Figure(m.T, 3)), PixelColour);
        } else if (const PlaneMeeting meeting = MeetPlane(E, onward); meeting.Meets) {
            pen.Line(E, meeting.Point, QPen(PixelColour, 2, Qt::DashLine));
            pen.Line(Q, Along(E, onward, far / VecLength(onward)), QPen(PixelColour, 2, Qt::DashLine));
            pen.Dot(meeting.Point, 4, Qt::white, PixelColour);
            pen.Text(meeting.Point, {8, 14}, QString("P, t = %1, behind the eye").arg(Figure(m.T, 3)),
                     PixelColour);
        } else {
            pen.Line(Q, Along(E, onward, far / VecLength(onward)), QPen(PixelColour, 2, Qt::DashLine));
        }
    }
}

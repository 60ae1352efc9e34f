#include "ScenePicture.h"

#include "OutsideCamera.h"
#include "PixelMapping.h"

#include <QFont>
#include <QPainter>
#include <QPolygonF>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <vector>

struct TScenePicture::Scene {
    const ViewState *View = nullptr;
    bool Rendered = false;
    QImage ViewPicture; // the view's picture, sharing the view's bytes
    std::vector<Vector> Footprint; // what the view shows of the square, on the plane
    std::optional<PixelMapping> Pixel;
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

QString Number(double value, int decimals)
{
    return QString::number(value, 'f', decimals).replace('-', QChar(0x2212));
}

Vector Along(Vector from, Vector direction, double t)
{
    return {from.x + t * direction.x, from.y + t * direction.y, from.z + t * direction.z};
}

// Text with a white halo, legible over the texture and the lines: the text
// in white one pixel off in eight directions, then in its colour (glyphs come
// from the font cache; outlines would cost a millisecond a label).
void Label(QPainter &painter, QPointF at, const QString &text, const QColor &colour)
{
    // Kept inside the picture, so that no label is cut off at the right.
    const double room = painter.device()->width() - painter.fontMetrics().horizontalAdvance(text) - 2;
    at.setX(std::max(2.0, std::min(at.x(), room)));
    painter.setPen(Qt::white);
    for (const QPointF offset : {QPointF(-1, -1), QPointF(0, -1), QPointF(1, -1), QPointF(-1, 0), QPointF(1, 0),
                                 QPointF(-1, 1), QPointF(0, 1), QPointF(1, 1)})
        painter.drawText(at + offset, text);
    painter.setPen(colour);
    painter.drawText(at, text);
}

// Draws world lines and points through one camera's projection.
class WorldPen {
public:
    WorldPen(QPainter &painter, const ViewState &camera)
        : Painter(painter)
        , Camera(camera)
    {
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

    void Line(Vector A, Vector B, const QPen &pen) const
    {
        if (!ClipInFront(Camera, A, B, Nearest))
            return;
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

    void Dot(Vector P, double radius, const QColor &fill, const QColor &ring) const
    {
        if (const auto at = At(P)) {
            Painter.setPen(QPen(ring, 1.5));
            Painter.setBrush(fill);
            Painter.drawEllipse(*at, radius, radius);
            Painter.setBrush(Qt::NoBrush);
        }
    }

    void Text(Vector P, QPointF offset, const QString &text, const QColor &colour) const
    {
        if (const auto at = At(P))
            Label(Painter, *at + offset, text, colour);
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
};

// The corners of the view's window on the screen, clockwise on the picture
// from its top-left: pixel (0, 0) samples (X1, -Y2), and the picture ends at
// (X2, -Y1), one pixel past the last sample.
std::vector<Vector> WindowCorners(const ViewState &view)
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

void TScenePicture::Draw(const ViewState &view, bool rendered, const Bitmap *texture,
                         std::optional<QPoint> inspected)
{
    // The square as the outside camera sees it, by the render pass itself.
    AimOutsideCamera(Camera, Azimuth, Elevation, Distance, HalfWindow);
    Camera.RenderPlane(texture);
    ToPicture(Camera.Image, Picture);

    Scene scene;
    scene.View = &view;
    scene.Rendered = rendered && !view.Image.IsEmpty();
    if (scene.Rendered) {
        scene.ViewPicture = QImage(view.Image.Bits(), view.Image.Width(), view.Image.Height(),
                                   view.Image.BytesPerLine(), QImage::Format_BGR888);
        if (texture && !texture->IsEmpty()) {
            for (const TexturePoint &point : ViewFootprint(view, texture))
                scene.Footprint.push_back({view.TexX1 + point.Column * (view.TexX2 - view.TexX1) / texture->Width(),
                                           view.TexY1 + point.Row * (view.TexY2 - view.TexY1) / texture->Height(), 0});
        }
        if (inspected)
            scene.Pixel = MapPixel(view, texture, inspected->x(), inspected->y());
    }

    QPainter painter(&Picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    font.setPixelSize(12);
    painter.setFont(font);
    DrawWorld(painter, Camera, scene, false);

    // The window lies one unit before the eye and is a few tenths wide: a
    // narrow window of the same camera around the eye shows it.
    InsetMagnification = 0;
    if (scene.Rendered) {
        std::vector<Vector> near = WindowCorners(view);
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
            Inset.RenderPlane(texture);
            InsetMagnification = HalfWindow / half * InsetSize / Camera.Image.Width();

            QImage inset;
            ToPicture(Inset.Image, inset);
            QPainter insetPainter(&inset);
            insetPainter.setRenderHint(QPainter::Antialiasing);
            insetPainter.setFont(font);
            DrawWorld(insetPainter, Inset, scene, true);
            insetPainter.end();

            // Where the inset's region lies in the scene.
            const QRectF region(QPointF(Inset.X1 * Camera.ScaleX + Camera.ShiftX, -Inset.Y2 * Camera.ScaleY + Camera.ShiftY),
                                QPointF(Inset.X2 * Camera.ScaleX + Camera.ShiftX, -Inset.Y1 * Camera.ScaleY + Camera.ShiftY));
            painter.setPen(QPen(QColor(80, 80, 80), 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(region.adjusted(-2, -2, 2, 2));

            const QRect box(Picture.width() - InsetSize - 8, Picture.height() - InsetSize - 8, InsetSize, InsetSize);
            painter.setPen(QPen(QColor(80, 80, 80), 1, Qt::DotLine));
            painter.drawLine(region.adjusted(-2, -2, 2, 2).bottomRight(), box.topLeft());
            painter.drawImage(box.topLeft(), inset);
            painter.setPen(QPen(QColor(80, 80, 80), 1));
            painter.drawRect(box.adjusted(0, 0, -1, -1));
            Label(painter, box.topLeft() + QPointF(4, 14),
                  QString("Around the eye, %1 times larger").arg(Number(InsetMagnification, 0)), Qt::black);
        }
    }

    // What the picture shows.
    Label(painter, {8, 16},
          QString("Scene from outside. Camera: azimuth %1°, elevation %2°, distance %3")
              .arg(Number(Azimuth, 1), Number(Elevation, 1), Number(Distance, 1)),
          Qt::black);
    if (scene.Rendered)
        Label(painter, {8, 32},
              QString("View: α = %1°, β = %2°, D = %3; window x %4 to %5, y %6 to %7")
                  .arg(Number(view.AlfaView, 1), Number(view.BetaView, 1), Number(view.CenterDist, 1),
                       Number(view.X1, 3), Number(view.X2, 3), Number(view.Y1, 3), Number(view.Y2, 3)),
              Qt::black);
    else
        Label(painter, {8, 32}, "No view rendered yet", Qt::black);

    // The legend, bottom left.
    struct Entry {
        QColor colour;
        Qt::PenStyle style;
        const char *text;
    };
    const Entry legend[] = {
        {EdgeColour, Qt::SolidLine, "pyramid edge to the plane before the eye"},
        {EdgeColour, Qt::DashLine, "pyramid edge meeting it behind the eye, or never"},
        {FootprintColour, Qt::SolidLine, "what the view shows of the square"},
        {WindowColour, Qt::SolidLine, "screen window, with the view's picture"},
        {PixelColour, Qt::SolidLine, "inspected pixel: eye, screen point, hit"},
    };
    const int entries = sizeof legend / sizeof legend[0];
    for (int i = 0; i < entries; ++i) {
        const double y = Picture.height() - 12 - 16.0 * (entries - 1 - i);
        painter.setPen(QPen(legend[i].colour, 2, legend[i].style));
        painter.drawLine(QPointF(8, y - 4), QPointF(34, y - 4));
        Label(painter, {40, y}, legend[i].text, Qt::black);
    }
}

void TScenePicture::DrawWorld(QPainter &painter, const ViewState &camera, const Scene &scene, bool closeUp) const
{
    const WorldPen pen(painter, camera);
    const Vector origin{0, 0, 0};

    // A grid of 5 units around the square, in the plane, and the square's edges.
    const QPen grid(GridColour, 1);
    for (int k = -30; k <= 30; k += 5) {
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
        pen.Text({out * std::cos(a), out * std::sin(a), 0}, {-20, 5}, QString("α = %1°").arg(Number(view.AlfaView, 1)),
                 AlfaColour);
        pen.Text({out * std::cos(b) * std::cos(alfa), out * std::cos(b) * std::sin(alfa), out * std::sin(b)}, {-20, 5},
                 QString("β = %1°").arg(Number(view.BetaView, 1)), BetaColour);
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
    const std::vector<Vector> corners = WindowCorners(view);
    QPolygonF quad;
    for (const Vector Q : corners)
        if (const auto at = pen.At(Q))
            quad << *at;
    if (quad.size() == 4) {
        QTransform onScreen;
        const QPolygonF picture{QPointF(0, 0), QPointF(W, 0), QPointF(W, H), QPointF(0, H)};
        if (QTransform::quadToQuad(picture, quad, onScreen)) {
            painter.save();
            painter.setTransform(onScreen, true);
            painter.drawImage(QPointF(0, 0), scene.ViewPicture);
            painter.restore();
        }
        painter.setPen(QPen(WindowColour, 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawPolygon(quad);
        if (closeUp)
            Label(painter, quad.boundingRect().bottomLeft() + QPointF(-20, 16), "screen window", WindowColour);
    }

    pen.Dot(E, 4, EyeColour, Qt::white);
    pen.Text(E, {7, -7}, closeUp ? "E" : "E (eye)", EyeColour);

    // The inspected pixel: eye, its point on the screen, its hit on the plane.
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
            pen.Text(P, {8, 14}, QString("P, t = %1").arg(Number(m.T, 3)), PixelColour);
        } else if (const PlaneMeeting meeting = MeetPlane(E, onward); meeting.Meets) {
            pen.Line(E, meeting.Point, QPen(PixelColour, 2, Qt::DashLine));
            pen.Line(Q, Along(E, onward, far / VecLength(onward)), QPen(PixelColour, 2, Qt::DashLine));
            pen.Dot(meeting.Point, 4, Qt::white, PixelColour);
            pen.Text(meeting.Point, {8, 14}, QString("P, t = %1, behind the eye").arg(Number(m.T, 3)),
                     PixelColour);
        } else {
            pen.Line(Q, Along(E, onward, far / VecLength(onward)), QPen(PixelColour, 2, Qt::DashLine));
        }
    }
}

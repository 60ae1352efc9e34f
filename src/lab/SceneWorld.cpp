#include "SceneWorld.h"

#include "LabText.h"
#include "OutsideCamera.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPolygonF>
#include <QTransform>

#include <algorithm>
#include <cmath>

std::vector<Vector> WindowCornersOf(const ViewState &view)
{
    return {ScreenPoint(view, view.X1, -view.Y2), ScreenPoint(view, view.X2, -view.Y2),
            ScreenPoint(view, view.X2, -view.Y1), ScreenPoint(view, view.X1, -view.Y1)};
}

namespace {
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

// A grid of 5 units around the square, in the plane, and the square's
// edges; with repeat the tiles' edges, every 20 units, instead. The world
// axes, 15 units each, and the origin.
void DrawGroundAndAxes(const WorldPen &pen, bool repeat)
{
    const Vector origin{0, 0, 0};
    const QPen grid(GridColour, 1);
    for (int k = -30; k <= 30 && repeat; k += 20) {
        const double s = k;
        pen.Line({s, -30, 0}, {s, 30, 0}, QPen(SquareColour, 1));
        pen.Line({-30, s, 0}, {30, s, 0}, QPen(SquareColour, 1));
    }
    for (int k = -30; k <= 30 && !repeat; k += 5) {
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
}

// The eye, its foot on the plane and the angles, their values named a
// little outside the middle of each arc except in the inset.
void DrawEyeAndAngles(const WorldPen &pen, const ViewState &view, bool closeUp)
{
    const Vector origin{0, 0, 0};
    const Vector E = view.Eye;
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
}

// The pyramid: from the eye through the corners of the window, on to the
// plane, and what the view shows of the square.
void DrawPyramid(const WorldPen &pen, const ViewState &view, const SceneContents &scene)
{
    const Vector E = view.Eye;
    const double reach = std::hypot(E.x, E.y, E.z);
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
}

// The window on the screen, with the view's picture on it; faint where the
// square hides it.
void DrawScreenWindow(QPainter &painter, const WorldPen &pen, const ViewState &view, const SceneContents &scene,
                      bool closeUp, std::vector<PendingLabel> &labels)
{
    const int W = view.Image.Width(), H = view.Image.Height();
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
            labels.push_back({quad.boundingRect().bottomLeft(), {-20, 16}, QCoreApplication::translate("ScenePicture", "screen window"), WindowColour});
    }
}

// The inspected pixel: its area on the plane, the eye, its point on the
// screen, its hit on the plane (or where its line meets it behind the eye).
void DrawInspectedLine(const WorldPen &pen, const ViewState &view, const SceneContents &scene)
{
    const Vector E = view.Eye;
    const double far = 1.5 * std::max(std::hypot(E.x, E.y, E.z), 30.0);
    if (scene.PixelArea.size() > 2) {
        std::vector<Vector> ring = scene.PixelArea;
        ring.push_back(ring.front());
        pen.Polyline(ring, QPen(PixelAreaColour, 2));
        pen.Text(scene.PixelArea.front(), {8, -10}, QCoreApplication::translate("ScenePicture", "pixel's area"), PixelAreaColour);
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
            pen.Text(P, {8, 14}, QCoreApplication::translate("ScenePicture", "P, t = %1").arg(Figure(m.T, 3)), PixelColour);
        } else if (const PlaneMeeting meeting = MeetPlane(E, onward); meeting.Meets) {
            pen.Line(E, meeting.Point, QPen(PixelColour, 2, Qt::DashLine));
            pen.Line(Q, Along(E, onward, far / VecLength(onward)), QPen(PixelColour, 2, Qt::DashLine));
            pen.Dot(meeting.Point, 4, Qt::white, PixelColour);
            pen.Text(meeting.Point, {8, 14}, QCoreApplication::translate("ScenePicture", "P, t = %1, behind the eye").arg(Figure(m.T, 3)),
                     PixelColour);
        } else {
            pen.Line(Q, Along(E, onward, far / VecLength(onward)), QPen(PixelColour, 2, Qt::DashLine));
        }
    }
}
} // namespace

void DrawSceneWorld(QPainter &painter, const ViewState &camera, const SceneContents &scene, bool repeat,
                    bool closeUp, std::vector<PendingLabel> &labels)
{
    const WorldPen pen(painter, camera, scene.SquareOpaque, scene.Opaque, labels);
    DrawGroundAndAxes(pen, repeat);
    if (!scene.Rendered)
        return;
    const ViewState &view = *scene.View;
    DrawEyeAndAngles(pen, view, closeUp);
    DrawPyramid(pen, view, scene);
    DrawScreenWindow(painter, pen, view, scene, closeUp, labels);
    pen.Dot(view.Eye, 4, EyeColour, Qt::white);
    pen.Text(view.Eye, {7, -7}, closeUp ? "E" : QCoreApplication::translate("ScenePicture", "E (eye)"), EyeColour);
    DrawInspectedLine(pen, view, scene);
}

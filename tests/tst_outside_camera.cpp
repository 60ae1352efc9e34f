// World points as a picture sees them, the pyramid of a view and its horizon,
// against the render pass's own per-pixel geometry.
#include "Horizon.h"
#include "OutsideCamera.h"
#include "PixelMapping.h"
#include "TestTextures.h"
#include "ViewState.h"

#include <QTest>

#include <cmath>

namespace {
// A view with its window mapping and frame as a render pass leaves them.
ViewState PreparedView(double alfa, double beta, double distance, double window)
{
    ViewState view = SquareWindowView(alfa, beta, distance, window);
    view.SetWindow(view.X1, view.X2, view.Y1, view.Y2);
    view.SetView(view.Eye, view.AlfaView, view.BetaView, view.CenterDist);
    return view;
}

double Distance(Vector a, Vector b)
{
    return VecLength(VecSub(a, b));
}

// The point that the camera's own pass puts on the line of the projected
// picture point: Eye + T * S(x, y). It is P again when the projection is right.
Vector BackOnTheLine(const ViewState &camera, const ImagePoint &point)
{
    const double x = (point.Column - camera.ShiftX) / camera.ScaleX;
    const double y = (point.Row - camera.ShiftY) / camera.ScaleY;
    const Vector S = LineDirection(camera, x, y);
    return {camera.Eye.x + point.T * S.x, camera.Eye.y + point.T * S.y, camera.Eye.z + point.T * S.z};
}

void AddViews()
{
    QTest::addColumn<double>("alfa");
    QTest::addColumn<double>("beta");
    QTest::addColumn<double>("distance");
    QTest::addColumn<double>("window");

    QTest::newRow("default view") << 30.0 << 25.0 << 50.0 << 0.1;
    QTest::newRow("horizon in the image") << 45.0 << 2.0 << 10.0 << 4.0;
    QTest::newRow("second quadrant") << 120.0 << 40.0 << 35.0 << 0.3;
    QTest::newRow("third quadrant, steep") << 200.0 << 60.0 << 40.0 << 0.3;
    QTest::newRow("fourth quadrant") << 300.0 << 35.0 << 30.0 << 0.4;
    QTest::newRow("straight down") << 30.0 << 90.0 << 25.0 << 0.5;
    QTest::newRow("eye below the plane") << 120.0 << -40.0 << 30.0 << 0.5;
    QTest::newRow("eye far below, wide") << 250.0 << -70.0 << 60.0 << 1.0;
}
} // namespace

class TestOutsideCamera : public QObject {
    Q_OBJECT
private slots:
    void hitPointsProjectOntoTheirPixels_data() { AddViews(); }
    void hitPointsProjectOntoTheirPixels();
    void outsideCameraSeesTheViewsGeometry_data() { AddViews(); }
    void outsideCameraSeesTheViewsGeometry();
    void eyeOnTheLineOfSight();
    void clipKeepsThePartInFront();
    void pyramidEdgesMeetThePlaneAtTheCornerHits_data() { AddViews(); }
    void pyramidEdgesMeetThePlaneAtTheCornerHits();
    void horizonHoldsTheFarPointsOfThePlane_data() { AddViews(); }
    void horizonHoldsTheFarPointsOfThePlane();
    void horizonSeparatesGroundFromLinesBehindTheEye();
    void horizonOutsideThePicture();
};

void TestOutsideCamera::hitPointsProjectOntoTheirPixels()
{
    QFETCH(double, alfa);
    QFETCH(double, beta);
    QFETCH(double, distance);
    QFETCH(double, window);
    const ViewState view = PreparedView(alfa, beta, distance, window);

    // Every hit of the pass, projected by the same view, falls on the sample
    // point of its own pixel, in front of the eye and at the pass's t.
    int hits = 0;
    for (int row = 0; row < 600; row += 23)
        for (int column = 0; column < 600; column += 29) {
            const PixelMapping m = MapPixel(view, nullptr, column, row);
            if (!m.HasHit)
                continue;
            ++hits;
            const ImagePoint p = ProjectToImage(view, {m.PlaneX, m.PlaneY, 0});
            QVERIFY(p.Defined);
            QVERIFY(p.InFront);
            QVERIFY2(std::fabs(p.Column - column) < 1e-6 && std::fabs(p.Row - row) < 1e-6,
                     qPrintable(QString("pixel (%1, %2) back at (%3, %4)")
                                    .arg(column).arg(row).arg(p.Column, 0, 'f', 9).arg(p.Row, 0, 'f', 9)));
            QVERIFY(std::fabs(p.T - m.T) <= 1e-9 * std::fabs(m.T));
        }
    QVERIFY(hits > 0);
}

void TestOutsideCamera::outsideCameraSeesTheViewsGeometry()
{
    QFETCH(double, alfa);
    QFETCH(double, beta);
    QFETCH(double, distance);
    QFETCH(double, window);
    const ViewState view = PreparedView(alfa, beta, distance, window);

    // The eye, the four corners of the window on the screen and the corner
    // pixels' hits, seen from cameras above and below the plane: each projects
    // to a picture point whose line, by the camera's own pass formula, passes
    // through it, at the parameter T; in front exactly when T < 0.
    std::vector<Vector> points{view.Eye};
    for (const double x : {view.X1, view.X2})
        for (const double y : {-view.Y2, -view.Y1})
            points.push_back(ScreenPoint(view, x, y));
    for (const QPoint corner : {QPoint(0, 0), QPoint(599, 0), QPoint(599, 599), QPoint(0, 599)}) {
        const PixelMapping m = MapPixel(view, nullptr, corner.x(), corner.y());
        if (m.HasHit)
            points.push_back({m.PlaneX, m.PlaneY, 0});
    }
    for (const auto &[azimuth, elevation] : {std::pair{75.0, 35.0}, {210.0, 60.0}, {330.0, 15.0}}) {
        ViewState camera;
        camera.SetImageSize(600, 600);
        AimOutsideCamera(camera, azimuth, elevation, 120, 0.6);
        for (const Vector P : points) {
            const ImagePoint p = ProjectToImage(camera, P);
            QVERIFY(p.Defined);
            QCOMPARE(p.InFront, p.T < 0);
            const double error = Distance(BackOnTheLine(camera, p), P);
            QVERIFY2(error <= 1e-9 * (1 + VecLength(P)),
                     qPrintable(QString("(%1, %2, %3) misses by %4").arg(P.x).arg(P.y).arg(P.z).arg(error)));
        }
    }
}

void TestOutsideCamera::eyeOnTheLineOfSight()
{
    // A camera at the same angles, farther out, sees the view's eye at the
    // centre of its picture, where it sees the origin, D' - D in front of it.
    const ViewState view = PreparedView(30, 25, 50, 0.1);
    ViewState camera;
    camera.SetImageSize(600, 600);
    AimOutsideCamera(camera, 30, 25, 80, 0.5);
    const ImagePoint eye = ProjectToImage(camera, view.Eye);
    const ImagePoint origin = ProjectToImage(camera, {});
    QVERIFY(eye.InFront && origin.InFront);
    QVERIFY(std::fabs(eye.Column - 300) < 1e-9 && std::fabs(eye.Row - 300) < 1e-9);
    QVERIFY(std::fabs(origin.Column - 300) < 1e-9 && std::fabs(origin.Row - 300) < 1e-9);
    QVERIFY(std::fabs(eye.T - -30) < 1e-9);
    QVERIFY(std::fabs(origin.T - -80) < 1e-9);
    // A point behind the camera is not in front.
    AimOutsideCamera(camera, 30, 25, 40, 0.5);
    QVERIFY(!ProjectToImage(camera, view.Eye).InFront);
}

void TestOutsideCamera::clipKeepsThePartInFront()
{
    ViewState camera;
    camera.SetImageSize(600, 600);
    AimOutsideCamera(camera, 0, 90, 10, 0.5); // looking straight down from z = 10
    Vector a{0, 0, 0}, b{0, 0, 20};
    QVERIFY(ClipInFront(camera, a, b, 1));
    QCOMPARE(a.z, 0.0);
    QVERIFY(std::fabs(b.z - 9) < 1e-9); // cut one unit before the camera
    Vector c{0, 0, 12}, d{5, 0, 30};
    QVERIFY(!ClipInFront(camera, c, d, 1)); // wholly behind
}

void TestOutsideCamera::pyramidEdgesMeetThePlaneAtTheCornerHits()
{
    QFETCH(double, alfa);
    QFETCH(double, beta);
    QFETCH(double, distance);
    QFETCH(double, window);
    const ViewState view = PreparedView(alfa, beta, distance, window);

    // The edge from the eye through the corner pixel's point on the screen
    // meets the plane where the pass finds that pixel's hit: onward past the
    // screen when the hit lies in front, backward through the eye when the
    // pass finds it behind, nowhere when the pass finds the line parallel.
    for (const QPoint corner : {QPoint(0, 0), QPoint(599, 0), QPoint(599, 599), QPoint(0, 599)}) {
        const PixelMapping m = MapPixel(view, nullptr, corner.x(), corner.y());
        const Vector Q = ScreenPoint(view, view.PixelToX(corner.x()), view.PixelToY(corner.y()));
        const PlaneMeeting edge = MeetPlane(view.Eye, VecSub(view.Eye, Q));
        const QByteArray where = QString("corner (%1, %2)").arg(corner.x()).arg(corner.y()).toLatin1();
        switch (m.Status) {
        case PixelStatus::ParallelToPlane:
            QVERIFY2(!edge.Meets, where);
            break;
        case PixelStatus::BehindEye:
            QVERIFY2(edge.Meets && edge.T <= 0, where);
            break;
        default:
            QVERIFY2(edge.Meets && edge.T > 0, where);
            QVERIFY2(Distance(edge.Point, {m.PlaneX, m.PlaneY, 0}) <= 1e-9 * (1 + std::hypot(m.PlaneX, m.PlaneY)),
                     where);
        }
    }
}

void TestOutsideCamera::horizonHoldsTheFarPointsOfThePlane()
{
    QFETCH(double, alfa);
    QFETCH(double, beta);
    QFETCH(double, distance);
    QFETCH(double, window);
    const ViewState view = PreparedView(alfa, beta, distance, window);
    const HorizonLine h = Horizon(view);

    // Points of the plane 10^8 units out in 24 directions lie on the line as
    // nearly as their distance allows (1 / 10^8 of the window's scale).
    const double scale = std::hypot(h.A, h.B, h.C);
    int seen = 0;
    for (int k = 0; k < 24; ++k) {
        const double phi = k * 3.141592653589793 / 12;
        const ImagePoint p = ProjectToImage(view, {1e8 * std::cos(phi), 1e8 * std::sin(phi), 0});
        if (!p.Defined)
            continue;
        const double x = (p.Column - view.ShiftX) / view.ScaleX;
        const double y = (p.Row - view.ShiftY) / view.ScaleY;
        if (std::fabs(x) > 1e3 || std::fabs(y) > 1e3)
            continue; // square to the line of sight: far off the screen
        ++seen;
        QVERIFY2(std::fabs(h.A * x + h.B * y + h.C) <= 1e-6 * scale * (1 + std::hypot(x, y)),
                 qPrintable(QString("direction %1 at x %2, y %3").arg(k * 15).arg(x).arg(y)));
    }
    if (beta == 90)
        QCOMPARE(seen, 0); // the plane's far points lie square to a line of sight straight down
    else
        QVERIFY(seen > 0);
    if (beta > 0 && beta < 90) {
        // Above the plane: the row where y = -tan beta.
        QVERIFY(std::fabs(h.A) < 1e-6 * scale);
        const double tanBeta = std::tan(beta * 3.141592653589793 / 180);
        QVERIFY(std::fabs(-h.C / h.B - -tanBeta) < 1e-6 * (1 + tanBeta));
    }
}

void TestOutsideCamera::horizonSeparatesGroundFromLinesBehindTheEye()
{
    // A low eye with a wide window: the horizon crosses the picture a little
    // above the middle (y = -tan 2 degrees, 75 pixels a unit: row 297.38).
    const ViewState view = PreparedView(45, 2, 10, 4);
    const std::optional<HorizonSegment> segment = HorizonInPicture(view);
    QVERIFY(segment);
    QCOMPARE(segment->Column1, 0.0);
    QCOMPARE(segment->Column2, 600.0);
    const double row = 300 - std::tan(2 * 3.141592653589793 / 180) * 75;
    QVERIFY(std::fabs(segment->Row1 - row) < 1e-6 && std::fabs(segment->Row2 - row) < 1e-6);
    // The pass agrees: the pixels of the row just above meet the plane behind
    // the eye, those just below in front of it.
    for (int column = 0; column < 600; column += 50) {
        QCOMPARE(MapPixel(view, nullptr, column, 297).Status, PixelStatus::BehindEye);
        QVERIFY(MapPixel(view, nullptr, column, 298).HasHit);
    }
}

void TestOutsideCamera::horizonOutsideThePicture()
{
    // The default view's horizon lies at y = -tan 25 degrees, far above the
    // window; looking straight down there is none at all.
    QVERIFY(!HorizonInPicture(PreparedView(30, 25, 50, 0.1)));
    QCOMPARE(WhereIsHorizon(PreparedView(30, 25, 50, 0.1)), HorizonPlace::Above);
    QVERIFY(!HorizonInPicture(PreparedView(30, 90, 50, 0.1)));
    QCOMPARE(WhereIsHorizon(PreparedView(30, 90, 50, 0.1)), HorizonPlace::None);
    // A window shifted far up (y is turned about 0: rows show -Y2 to -Y1)
    // looks past it: the horizon lies below.
    ViewState up = SquareWindowView(30, 25, 50, 0.1);
    up.SetWindow(-0.1, 0.1, 0.9, 1.1);
    up.SetView(up.Eye, 30, 25, 50);
    QCOMPARE(WhereIsHorizon(up), HorizonPlace::Below);
    QCOMPARE(WhereIsHorizon(PreparedView(45, 2, 10, 4)), HorizonPlace::InPicture);
    // A window wider than tan 25 degrees takes it in.
    QVERIFY(HorizonInPicture(PreparedView(30, 25, 50, 0.6)));
}

QTEST_APPLESS_MAIN(TestOutsideCamera)
#include "tst_outside_camera.moc"

#include "ViewState.h"

#include <QTest>

#include <cmath>
#include <cstring>
#include <random>

Q_DECLARE_METATYPE(Vector)

namespace {
QString Show(Vector v)
{
    return QString("(%1, %2, %3)").arg(v.x, 0, 'f', 6).arg(v.y, 0, 'f', 6).arg(v.z, 0, 'f', 6);
}

bool Near(Vector a, Vector b, double tolerance = 5e-7)
{
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance && std::fabs(a.z - b.z) <= tolerance;
}

const Vector Unset = {NAN, NAN, NAN}; // a figure the case does not pin
} // namespace

class TestGeometry : public QObject {
    Q_OBJECT
private slots:
    void vectorOperations();
    void setView_data();
    void setView();
    void leavesParametersAlone();
    void closedFormForEveryAngle();
    void soundFrame_data();
    void soundFrame();
    void writtenStepsToTheBit_data();
    void writtenStepsToTheBit();
    void originPixelOfTheStartView();
};

void TestGeometry::vectorOperations()
{
    const Vector difference = VecSub({1, 2, 3}, {4, 6, 8});
    QVERIFY(Near(difference, {3, 4, 5}, 0));
    QCOMPARE(Dot({1, 2, 3}, {4, 5, 6}), 32.0);
    QCOMPARE(VecLength({3, 4, 12}), 13.0);
}

void TestGeometry::setView_data()
{
    QTest::addColumn<double>("alfa");
    QTest::addColumn<double>("beta");
    QTest::addColumn<double>("distance");
    QTest::addColumn<Vector>("eye");
    QTest::addColumn<Vector>("viewDir");
    QTest::addColumn<Vector>("axisU");
    QTest::addColumn<Vector>("axisV");

    QTest::newRow("defaults 30, 25") << 30.0 << 25.0 << 50.0 << Vector{39.244278, 22.657695, 21.130913}
                                     << Vector{0.784886, 0.453154, 0.422618} << Vector{-0.5, 0.866025, 0}
                                     << Vector{-0.365998, -0.211309, 0.906308};
    QTest::newRow("alfa 0: the eye's own frame") << 0.0 << 25.0 << 50.0 << Vector{45.315389, 0, 21.130913}
                                                 << Vector{0.906308, 0, 0.422618} << Vector{0, 1.0, 0}
                                                 << Vector{-0.422618, 0, 0.906308};
    QTest::newRow("alfa 90, no correction") << 90.0 << 25.0 << 50.0 << Unset << Vector{0, 0.906308, 0.422618}
                                            << Vector{-1, 0, 0} << Vector{0, -0.422618, 0.906308};
    QTest::newRow("alfa 120, one quarter turn") << 120.0 << 25.0 << 50.0 << Unset << Vector{-0.453154, 0.784886, 0.422618}
                                                << Vector{-0.866025, -0.5, 0} << Vector{0.211309, -0.365998, 0.906308};
    QTest::newRow("alfa 180, one quarter turn") << 180.0 << 25.0 << 50.0 << Unset << Vector{-0.906308, 0, 0.422618}
                                                << Vector{0, -1, 0} << Vector{0.422618, 0, 0.906308};
    QTest::newRow("alfa 200, two quarter turns") << 200.0 << 25.0 << 50.0 << Unset << Unset
                                                 << Vector{0.342020, -0.939693, 0} << Vector{0.397131, 0.144544, 0.906308};
    QTest::newRow("alfa 270, negation") << 270.0 << 25.0 << 50.0 << Unset << Unset << Vector{1, 0, 0}
                                        << Vector{0, 0.422618, 0.906308};
    QTest::newRow("alfa 300, negation") << 300.0 << 25.0 << 50.0 << Unset << Unset << Vector{0.866025, 0.5, 0}
                                        << Vector{-0.211309, 0.365998, 0.906308};
    QTest::newRow("just above 90 the frame follows alfa") << 90.001 << 25.0 << 50.0 << Unset << Unset
                                                          << Vector{-1, -0.0000175, 0} << Unset;
    QTest::newRow("90.05, within 0.001 rad of 90") << 90.05 << 25.0 << 50.0 << Unset << Unset
                                                   << Vector{-0.999999619, -0.000872665, 0} << Unset;
    QTest::newRow("beta 0: eye in the plane") << 30.0 << 0.0 << 50.0 << Unset << Vector{0.866025, 0.5, 0}
                                              << Vector{-0.5, 0.866025, 0} << Vector{0, 0, 1.0};
    QTest::newRow("beta 0, alfa 120") << 120.0 << 0.0 << 50.0 << Unset << Vector{-0.5, 0.866025, 0}
                                      << Vector{-0.866025, -0.5, 0} << Vector{0, 0, 1.0};
    QTest::newRow("beta 90, looking straight down") << 30.0 << 90.0 << 50.0 << Vector{0, 0, 50} << Vector{0, 0, 1}
                                                    << Vector{-0.5, 0.866025, 0} << Vector{-0.866025, -0.5, 0};
    QTest::newRow("beta -25, eye below the plane") << 30.0 << -25.0 << 50.0 << Vector{39.244278, 22.657695, -21.130913}
                                                   << Vector{0.784886, 0.453154, -0.422618} << Vector{-0.5, 0.866025, 0}
                                                   << Vector{0.365998, 0.211309, 0.906308};
    QTest::newRow("beta -25, alfa 200") << 200.0 << -25.0 << 50.0 << Unset << Vector{-0.851651, -0.309976, -0.422618}
                                        << Vector{0.342020, -0.939693, 0} << Vector{-0.397131, -0.144544, 0.906308};
    QTest::newRow("beta -90") << 30.0 << -90.0 << 50.0 << Unset << Vector{0, 0, -1} << Vector{-0.5, 0.866025, 0}
                              << Vector{0.866025, 0.5, 0};
    QTest::newRow("alfa -45 is 315") << -45.0 << 25.0 << 50.0 << Vector{32.042819, -32.042819, 21.130913}
                                     << Vector{0.640856, -0.640856, 0.422618} << Vector{0.707107, 0.707107, 0}
                                     << Vector{-0.298836, 0.298836, 0.906308};
    QTest::newRow("alfa 370 is 10") << 370.0 << 25.0 << 50.0 << Vector{44.626947, 7.868935, 21.130913}
                                    << Vector{0.892539, 0.157379, 0.422618} << Vector{-0.173648, 0.984808, 0}
                                    << Vector{-0.416198, -0.073387, 0.906308};
    QTest::newRow("distance 0: eye at the origin") << 30.0 << 25.0 << 0.0 << Vector{0, 0, 0}
                                                   << Vector{0.784886, 0.453154, 0.422618} << Vector{-0.5, 0.866025, 0}
                                                   << Vector{-0.365998, -0.211309, 0.906308};
    // 1 - c*c lands a hair below 0 at these angles; the axes must stay finite.
    QTest::newRow("alfa 180, beta 30: square-root guard") << 180.0 << 30.0 << 50.0 << Unset << Unset
                                                          << Vector{0, -1, 0} << Vector{0.5, 0, 0.866025};
    QTest::newRow("alfa 360, beta 75: square-root guard") << 360.0 << 75.0 << 50.0 << Unset << Unset
                                                          << Vector{0, 1, 0} << Vector{-0.965926, 0, 0.258819};
}

void TestGeometry::setView()
{
    QFETCH(double, alfa);
    QFETCH(double, beta);
    QFETCH(double, distance);
    QFETCH(Vector, eye);
    QFETCH(Vector, viewDir);
    QFETCH(Vector, axisU);
    QFETCH(Vector, axisV);

    ViewState view;
    Vector computedEye;
    view.SetView(computedEye, alfa, beta, distance);
    const auto check = [](const char *what, Vector got, Vector expected) {
        if (std::isnan(expected.x))
            return true;
        const bool finite = std::isfinite(got.x) && std::isfinite(got.y) && std::isfinite(got.z);
        // Near 90-degree multiples the square root magnifies rounding to ~1e-8.
        if (finite && Near(got, expected, 2e-6))
            return true;
        qWarning("%s: got %s, expected %s", what, qPrintable(Show(got)), qPrintable(Show(expected)));
        return false;
    };
    QVERIFY(check("Eye", computedEye, eye));
    QVERIFY(check("ViewDir", view.ViewDir, viewDir));
    QVERIFY(check("AxisU", view.AxisU, axisU));
    QVERIFY(check("AxisV", view.AxisV, axisV));
}

void TestGeometry::leavesParametersAlone()
{
    ViewState view;
    view.AlfaView = 1;
    view.BetaView = 2;
    view.CenterDist = 3;
    view.SetView(view.Eye, 200, 25, 50);
    QCOMPARE(view.AlfaView, 1.0);
    QCOMPARE(view.BetaView, 2.0);
    QCOMPARE(view.CenterDist, 3.0);
    QVERIFY(Near(view.Eye, {-46.984631 * 0.906308, -17.101007 * 0.906308, 21.130913}, 1e-4));
}

// Whatever angles are typed, the frame is the closed form of the eye's angles:
// the construction's quadrants, the whole turns taken off the horizontal
// angle, an eye below the plane and the angles where the construction cannot
// be used all meet it.
void TestGeometry::closedFormForEveryAngle()
{
    ViewState view;
    for (double alfa = -725.5; alfa < 1100; alfa += 7.25) {
        for (double beta : {-200.0, -89.0, -60.0, -25.0, -1.0, 1.0, 25.0, 60.0, 89.0, 120.0, 271.0}) {
            view.SetView(view.Eye, alfa, beta, 50);
            const double a = alfa * M_PI / 180, b = beta * M_PI / 180;
            const Vector u = {-std::sin(a), std::cos(a), 0};
            const Vector v = {-std::cos(a) * std::sin(b), -std::sin(a) * std::sin(b), std::cos(b)};
            const Vector n = {std::cos(a) * std::cos(b), std::sin(a) * std::cos(b), std::sin(b)};
            const QString where = QString("alfa %1 beta %2").arg(alfa).arg(beta);
            QVERIFY2(Near(view.AxisU, u, 1e-7), qPrintable(where + " AxisU " + Show(view.AxisU)));
            QVERIFY2(Near(view.AxisV, v, 1e-7), qPrintable(where + " AxisV " + Show(view.AxisV)));
            QVERIFY2(Near(view.ViewDir, n, 1e-7), qPrintable(where + " ViewDir " + Show(view.ViewDir)));
            QVERIFY2(Near(view.Eye, {50 * n.x, 50 * n.y, 50 * n.z}, 1e-9), qPrintable(where + " Eye " + Show(view.Eye)));
        }
    }
}

namespace {
Vector Cross(Vector a, Vector b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// The default view (distance 50, window -0.1 to 0.1 on 600 x 600) with a
// texture of random texels, so that any change of a hit point shows.
Bitmap Rendered(double alfa, double beta)
{
    static const Bitmap texture = [] {
        Bitmap noise(256, 256);
        std::mt19937 random(3);
        for (int row = 0; row < 256; ++row)
            for (int byte = 0; byte < 3 * 256; ++byte)
                noise.ScanLine(row)[byte] = static_cast<std::uint8_t>(random());
        return noise;
    }();
    ViewState view;
    view.SetImageSize(600, 600);
    view.X1 = view.Y1 = -0.1;
    view.X2 = view.Y2 = 0.1;
    view.AlfaView = alfa;
    view.BetaView = beta;
    view.CenterDist = 50;
    view.RenderPlane(&texture);
    return view.Image;
}
} // namespace

// Angles typed anywhere, both sides of the plane, on and just past the
// quarter turns where the trace triangle degenerates.
void TestGeometry::soundFrame_data()
{
    QTest::addColumn<double>("alfa");
    QTest::addColumn<double>("beta");
    for (double alfa : {-720.0, -30.0, 0.0, 0.03, 45.0, 90.0, 90.03, 180.0, 180.03, 270.0, 359.99, 370.0})
        for (double beta : {-89.0, -25.0, -0.03, 0.03, 25.0, 89.0})
            QTest::addRow("alfa %g beta %g", alfa, beta) << alfa << beta;
}

void TestGeometry::soundFrame()
{
    QFETCH(double, alfa);
    QFETCH(double, beta);
    ViewState view;
    view.SetView(view.Eye, alfa, beta, 50);
    const Vector u = view.AxisU, v = view.AxisV, n = view.ViewDir;

    // Right-handed and orthonormal.
    const double tolerance = 1e-12;
    for (const double unitLength : {Dot(u, u), Dot(v, v), Dot(n, n)})
        QVERIFY2(std::fabs(unitLength - 1) <= tolerance, qPrintable(QString::number(unitLength - 1)));
    for (const double cosine : {Dot(u, v), Dot(u, n), Dot(v, n)})
        QVERIFY2(std::fabs(cosine) <= tolerance, qPrintable(QString::number(cosine)));
    const Vector uv = Cross(u, v);
    QVERIFY2(Near(uv, n, tolerance), qPrintable(Show(uv)));

    // The line of the window's centre (x = y = 0, direction u x v) through the
    // eye passes through the origin: its distance from it, relative to the
    // eye's, is rounding only.
    const double miss = VecLength(Cross(view.Eye, uv)) / VecLength(uv);
    QVERIFY2(miss <= 1e-12 * VecLength(view.Eye), qPrintable(QString::number(miss)));

    // A whole turn more is the same view, to the byte.
    QVERIFY(Rendered(alfa, beta) == Rendered(alfa + 360, beta));
}

namespace {
struct Frame {
    Vector Eye, U, V, N;
};

// The eye and the frame as the definitions write them out, step by step,
// each operation in the written order.
Frame WrittenFrame(double alfa, double beta, double D)
{
    const double pi = 3.141592653589793;
    const auto rad = [pi](double x) { return x * pi / 180; };
    alfa = std::fmod(alfa, 360);
    if (alfa < 0)
        alfa = alfa + 360;
    if (alfa == 360)
        alfa = 0;
    Frame f;
    f.Eye = {D * std::cos(rad(alfa)) * std::cos(rad(beta)), D * std::sin(rad(alfa)) * std::cos(rad(beta)),
             D * std::sin(rad(beta))};
    double a = alfa;
    if (a > 90)
        a = a - 90;
    if (a > 90)
        a = a - 90;
    const double w = rad(a), b = rad(beta);
    if (std::fabs(w) < 0.001 || std::fabs(w - pi) < 0.001 || std::fabs(b) < 0.001) {
        const double ca = std::cos(rad(alfa)), sa = std::sin(rad(alfa)), cb = std::cos(b), sb = std::sin(b);
        f.N = {ca * cb, sa * cb, sb};
        f.U = {-sa, ca, 0};
        f.V = {-ca * sb, -sa * sb, cb};
        return f;
    }
    const Vector d = {std::cos(w) * std::cos(b), std::sin(w) * std::cos(b), std::sin(b)};
    f.N = d;
    const Vector P1 = {1 / d.x, 0, 0}, P2 = {0, 1 / d.y, 0}, P3 = {0, 0, 1 / d.z}, O = {0, 0, 0};
    const auto dot = [](Vector g, Vector h) { return g.x * h.x + g.y * h.y + g.z * h.z; };
    const auto cosineAt = [&](Vector p, Vector q1, Vector q2) {
        const Vector g = {q1.x - p.x, q1.y - p.y, q1.z - p.z}, h = {q2.x - p.x, q2.y - p.y, q2.z - p.z};
        return dot(g, h) / std::sqrt(dot(g, g)) / std::sqrt(dot(h, h));
    };
    const auto sine = [](double c) { return 1 - c * c > 0 ? std::sqrt(1 - c * c) : 0.0; };
    const double c1 = cosineAt(d, P1, P3), c2 = cosineAt(d, P2, P3), c3 = cosineAt(P1, O, d),
                 c4 = cosineAt(P2, O, d);
    f.U = {-c3 * sine(c1), c4 * sine(c2), 0};
    f.V = {c3 * c1, c4 * c2, std::cos(b)};
    if (std::sin(b) < 0)
        f.V = {-f.V.x, -f.V.y, f.V.z};
    if (alfa <= 90)
        return f;
    f.N = {std::cos(rad(alfa)) * std::cos(rad(beta)), std::sin(rad(alfa)) * std::cos(rad(beta)),
           std::sin(rad(beta))};
    if (alfa >= 270) {
        f.U.x = -f.U.x;
        f.V.y = -f.V.y;
        return f;
    }
    for (int turns = alfa <= 180 ? 1 : 2; turns > 0; --turns) {
        f.U = {-f.U.y, f.U.x, f.U.z};
        f.V = {-f.V.y, f.V.x, f.V.z};
    }
    return f;
}

bool SameBits(Vector a, Vector b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}
} // namespace

void TestGeometry::writtenStepsToTheBit_data()
{
    soundFrame_data();
    QTest::addRow("alfa 300 beta 40") << 300.0 << 40.0;
    QTest::addRow("alfa 271 beta 10") << 271.0 << 10.0;
    QTest::addRow("alfa 160 beta 10") << 160.0 << 10.0;
}

// The frame to the last bit, every sign of zero included, as the written
// steps give it: the quadrant's corrections, the trace triangle and the
// frame written down directly near its degenerate angles.
void TestGeometry::writtenStepsToTheBit()
{
    QFETCH(double, alfa);
    QFETCH(double, beta);
    ViewState view;
    view.SetView(view.Eye, alfa, beta, 50);
    const Frame written = WrittenFrame(alfa, beta, 50);
    QVERIFY2(SameBits(view.Eye, written.Eye), qPrintable(Show(view.Eye)));
    QVERIFY2(SameBits(view.AxisU, written.U), qPrintable(Show(view.AxisU)));
    QVERIFY2(SameBits(view.AxisV, written.V), qPrintable(Show(view.AxisV)));
    QVERIFY2(SameBits(view.ViewDir, written.N), qPrintable(Show(view.ViewDir)));
}

// The start view's centre pixel looks at the origin itself: its hit point
// is (-0, -4.2e-15), just before y = 0, and it shows texel (128, 127) of a
// 256 x 256 texture, which the closed frame's rounding would not give.
void TestGeometry::originPixelOfTheStartView()
{
    Bitmap texture(256, 256);
    for (int row = 0; row < 256; ++row)
        for (int column = 0; column < 256; ++column) {
            std::uint8_t *texel = texture.ScanLine(row) + 3 * column;
            texel[0] = static_cast<std::uint8_t>(column);
            texel[1] = static_cast<std::uint8_t>(row);
            texel[2] = 90;
        }
    ViewState view;
    view.SetImageSize(600, 600);
    view.X1 = view.Y1 = -0.1;
    view.X2 = view.Y2 = 0.1;
    view.AlfaView = 30;
    view.BetaView = 25;
    view.CenterDist = 50;
    view.RenderPlane(&texture);
    const std::uint8_t *pixel = view.Image.ScanLine(300) + 3 * 300;
    QCOMPARE(int(pixel[0]), 128);
    QCOMPARE(int(pixel[1]), 127);
}

QTEST_APPLESS_MAIN(TestGeometry)
#include "tst_geometry.moc"

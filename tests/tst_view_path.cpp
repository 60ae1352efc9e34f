// Paths: the view at a time between keyframes, worked out by hand from the
// interpolation's definition, and the frames a path has.
#include "ViewPath.h"

#include <QTest>

#include <cmath>

// Registers ViewParameters with Qt's meta-type system, so that the data tables can hold it in a
// column and QFETCH can read it back.
Q_DECLARE_METATYPE(ViewParameters)

class TestViewPath : public QObject {
    Q_OBJECT
private slots:
    void viewAtTime_data();
    void viewAtTime();
    void alphaShortWay_data();
    void alphaShortWay();
    void frameCount_data();
    void frameCount();
};

namespace {
// A and B differ so that each rule shows: α has to cross 360, the distances have the ratio 100 so
// that their geometric mean is a round 100, and Y1 moves while Y2 stays.
constexpr ViewParameters A{350, 10, 10, -0.1, 0.1, -0.1, 0.1};
constexpr ViewParameters B{10, 50, 1000, -0.2, 0.2, -0.3, 0.1};
constexpr ViewParameters C{100, 80, 1000, -0.2, 0.2, -0.3, 0.1};

// A for 2 s, then B for 1 s, then C.
std::vector<PathStop> Lesson()
{
    // The number beside a view is the seconds until the next one, so the keyframes fall at 0, 2
    // and 3 s.
    return {{A, 2}, {B, 1}, {C, 0}};
}

bool Near(double a, double b)
{
    // The tolerance is relative above 1 and absolute below: 1e-9 for a distance of 1000, 1e-12 for
    // a window bound of 0.1.
    return std::abs(a - b) <= 1e-12 * std::max(1.0, std::abs(b));
}
} // namespace

void TestViewPath::viewAtTime_data()
{
    QTest::addColumn<std::vector<PathStop>>("stops");
    QTest::addColumn<double>("t");
    QTest::addColumn<ViewParameters>("expected");
    QTest::addColumn<bool>("exact"); // the figures of a keyframe, to the bit

    QTest::newRow("start: the first keyframe") << Lesson() << 0.0 << A << true;
    QTest::newRow("before the start: the first keyframe") << Lesson() << -1.0 << A << true;
    // u = 1/2, s = 1/2: α 350 + 20/2, β halfway, D = 10·√100, the window halfway.
    QTest::newRow("halfway: α through 360, D the geometric mean")
        << Lesson() << 1.0 << ViewParameters{360, 30, 100, -0.15, 0.15, -0.2, 0.1} << false;
    // u = 1/4, s = 1/16·(3 - 1/2) = 5/32: α 350 + 20·5/32, D = 10·100^(5/32).
    QTest::newRow("a quarter in: eased, slower than linear")
        << Lesson() << 0.5
        << ViewParameters{353.125, 16.25, 10 * std::pow(100.0, 5.0 / 32), -0.115625, 0.115625, -0.13125, 0.1}
        << false;
    // A time on a boundary belongs to the keyframe that starts there. Ending the first segment by
    // interpolation would leave α at 350 + 20 = 370.
    QTest::newRow("at the second keyframe: its own α 10, not 370") << Lesson() << 2.0 << B << true;
    // u = 1/2 of B to C: α 10 + 45, D stays 1000 exactly.
    QTest::newRow("second segment halfway") << Lesson() << 2.5 << ViewParameters{55, 65, 1000, -0.2, 0.2, -0.3, 0.1}
                                            << false;
    QTest::newRow("at the end: the last keyframe") << Lesson() << 3.0 << C << true;
    QTest::newRow("past the end: the last keyframe") << Lesson() << 99.0 << C << true;
    // A and B both fall at time 0 and the later one wins. A segment of no length has no usable u,
    // since that would be 0/0.
    QTest::newRow("a cut of 0 s: the next keyframe at once")
        << std::vector<PathStop>{{A, 0}, {B, 1}, {C, 0}} << 0.0 << B << true;
    QTest::newRow("one keyframe") << std::vector<PathStop>{{B, 5}} << 3.0 << B << true;
}

void TestViewPath::viewAtTime()
{
    QFETCH(std::vector<PathStop>, stops);
    QFETCH(double, t);
    QFETCH(ViewParameters, expected);
    QFETCH(bool, exact);
    const ViewParameters view = ViewOnPath(stops, t);
    // These rows must return the keyframe itself, so rounding left by an interpolation at u = 0 or
    // 1 fails here.
    if (exact) {
        QVERIFY(view == expected);
        return;
    }
    // Both arrays need the same order, because a failure message gives only the index: 0 is
    // AlfaView, 6 is Y2.
    const double got[] = {view.AlfaView, view.BetaView, view.CenterDist, view.X1, view.X2, view.Y1, view.Y2};
    const double want[] = {expected.AlfaView, expected.BetaView, expected.CenterDist, expected.X1,
                           expected.X2,       expected.Y1,       expected.Y2};
    for (int figure = 0; figure < 7; ++figure)
        QVERIFY2(Near(got[figure], want[figure]),
                 qPrintable(QString("figure %1: %2, expected %3").arg(figure).arg(got[figure], 0, 'g', 17)
                                .arg(want[figure], 0, 'g', 17)));
}

// The expected angle is from plus half the turn, with the turn brought into the range above -180
// up to 180. For 10 to 350, 340 becomes -20, giving 0; for 720 to 30, -690 becomes 30, giving 735.
// A turn of -180 counts as 180, hence 270 for 180 to 0.
void TestViewPath::alphaShortWay_data()
{
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<double>("halfway");
    QTest::newRow("10 to 350 turns back through 0") << 10.0 << 350.0 << 0.0;
    QTest::newRow("350 to 10 turns on through 360") << 350.0 << 10.0 << 360.0;
    QTest::newRow("-170 to 170 through -180") << -170.0 << 170.0 << -180.0;
    QTest::newRow("half a turn goes counter-clockwise") << 0.0 << 180.0 << 90.0;
    QTest::newRow("half a turn back goes counter-clockwise too") << 180.0 << 0.0 << 270.0;
    QTest::newRow("whole turns in the figures are not turned") << 720.0 << 30.0 << 735.0;
    QTest::newRow("the same angle stays") << 45.0 << 405.0 << 45.0;
}

void TestViewPath::alphaShortWay()
{
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(double, halfway);
    // Both views start out equal, so α is the one figure that changes along the path.
    ViewParameters a = StartView, b = StartView;
    a.AlfaView = from;
    b.AlfaView = to;
    // One second of two gives u = 1/2, where the easing is 1/2 as well, so the plain midpoint is
    // expected.
    QCOMPARE(ViewOnPath({{a, 2}, {b, 0}}, 1).AlfaView, halfway);
}

void TestViewPath::frameCount_data()
{
    QTest::addColumn<double>("duration");
    QTest::addColumn<int>("fps");
    QTest::addColumn<int>("frames");
    QTest::newRow("2 s at 30 fps: both ends") << 2.0 << 30 << 61;
    QTest::newRow("one keyframe: one frame") << 0.0 << 30 << 1;
    QTest::newRow("2.5 s at 1 fps: the end falls between frames") << 2.5 << 1 << 3;
    // In doubles 4.1 * 30 falls just under 123, so cutting it off would give 122 + 1 frames and
    // lose the one at the end.
    QTest::newRow("4.1 s at 30 fps: a product a hair below 123") << 4.1 << 30 << 124;
}

void TestViewPath::frameCount()
{
    QFETCH(double, duration);
    QFETCH(int, fps);
    QFETCH(int, frames);
    QCOMPARE(PathFrameCount(duration, fps), frames);
    // The last frame may not lie past the end of the path; the 1e-9 allows for rounding in its
    // time.
    QVERIFY(PathFrameTime(frames - 1, fps) <= duration + 1e-9);
}

QTEST_GUILESS_MAIN(TestViewPath)
#include "tst_view_path.moc"

#include "ViewState.h"

#include <QTest>

#include <cmath>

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
    void orthonormalWhereTheAnglesAreOrdinary();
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
    QTest::newRow("alfa 0 guarded") << 0.0 << 25.0 << 50.0 << Vector{45.315389, 0, 21.130913}
                                    << Vector{0.906307, 0.000906, 0.422618} << Vector{-0.001, 1.0, 0} << Unset;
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
    QTest::newRow("guard band above 90") << 90.001 << 25.0 << 50.0 << Unset << Unset << Vector{-1, -0.001, 0} << Unset;
    QTest::newRow("guard band, same as 90.001") << 90.05 << 25.0 << 50.0 << Unset << Unset << Vector{-1, -0.001, 0}
                                                << Unset;
    QTest::newRow("beta 0 guarded") << 30.0 << 0.0 << 50.0 << Unset << Vector{0.866025, 0.5, 0.001}
                                    << Unset << Vector{-0.000866, -0.0005, 1.0};
    QTest::newRow("beta 0, alfa 120: horizontal ViewDir") << 120.0 << 0.0 << 50.0 << Unset << Vector{-0.5, 0.866025, 0}
                                                          << Unset << Vector{0.0005, -0.000866, 1.0};
    QTest::newRow("beta 90, looking straight down") << 30.0 << 90.0 << 50.0 << Vector{0, 0, 50} << Vector{0, 0, 1}
                                                    << Vector{-0.5, 0.866025, 0} << Vector{-0.866025, -0.5, 0};
    QTest::newRow("beta -25, eye below the plane") << 30.0 << -25.0 << 50.0 << Unset << Vector{0.784886, 0.453154, -0.422618}
                                                   << Vector{-0.5, 0.866025, 0} << Vector{-0.365998, -0.211309, 0.906308};
    QTest::newRow("beta -90") << 30.0 << -90.0 << 50.0 << Unset << Vector{0, 0, -1} << Unset
                              << Vector{-0.866025, -0.5, 0};
    QTest::newRow("alfa -45: axes of 45") << -45.0 << 25.0 << 50.0 << Unset << Vector{0.640856, -0.640856, 0.422618}
                                          << Vector{-0.707107, 0.707107, 0} << Unset;
    QTest::newRow("alfa 370: axes of 10") << 370.0 << 25.0 << 50.0 << Unset << Unset << Vector{0.173648, 0.984808, 0}
                                          << Vector{-0.416198, 0.073387, 0.906308};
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

// Outside the guard bands the construction must give the closed form, in every
// quadrant: a right-handed orthonormal frame with U horizontal and V upward.
void TestGeometry::orthonormalWhereTheAnglesAreOrdinary()
{
    ViewState view;
    for (double alfa = 0.5; alfa < 360; alfa += 7.25) {
        for (double beta : {1.0, 25.0, 60.0, 89.0}) {
            view.SetView(view.Eye, alfa, beta, 50);
            const double a = alfa * M_PI / 180, b = beta * M_PI / 180;
            const Vector u = {-std::sin(a), std::cos(a), 0};
            const Vector v = {-std::cos(a) * std::sin(b), -std::sin(a) * std::sin(b), std::cos(b)};
            const Vector n = {std::cos(a) * std::cos(b), std::sin(a) * std::cos(b), std::sin(b)};
            const QString where = QString("alfa %1 beta %2").arg(alfa).arg(beta);
            QVERIFY2(Near(view.AxisU, u, 1e-7), qPrintable(where + " AxisU " + Show(view.AxisU)));
            QVERIFY2(Near(view.AxisV, v, 1e-7), qPrintable(where + " AxisV " + Show(view.AxisV)));
            QVERIFY2(Near(view.ViewDir, n, 1e-7), qPrintable(where + " ViewDir " + Show(view.ViewDir)));
        }
    }
}

QTEST_APPLESS_MAIN(TestGeometry)
#include "tst_geometry.moc"

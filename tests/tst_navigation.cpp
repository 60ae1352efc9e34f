/*
 * Feeds drag states, held buttons and pointer positions to DragMove and compares the returned
 * state and field texts with a table. Qt Test calls dragMove_data once to fill the table, then
 * dragMove once for each row, so a row is one complete move with no state carried over from
 * another. The moves depend only on their inputs, so no window and no application object are
 * needed.
 */
#include "Navigation.h"

#include <QTest>

// A table column holds its values in a QVariant, which needs the type declared as a metatype. The
// macro specialises a Qt template, so it has to stand outside any namespace.
Q_DECLARE_METATYPE(DragState)

class TestNavigation : public QObject {
    Q_OBJECT
private slots:
    void dragMove_data();
    void dragMove();
};



namespace {
// With the default last position of 300, 300, a row's pointer position shows the movement
// directly: x = 310 is 10 to the right, y = 290 is 10 up.
DragState View(double alfa, double beta, double dist, int lastX = 300, int lastY = 300)
{
    return DragState{alfa, beta, dist, lastX, lastY};
}
} // namespace

void TestNavigation::dragMove_data()
{
    // The order of the columns must match the order of the << values in each row, and QFETCH finds
    // a column by the name given here.
    QTest::addColumn<DragState>("old");
    QTest::addColumn<bool>("left");
    QTest::addColumn<bool>("right");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<double>("alfa");
    QTest::addColumn<double>("beta");
    QTest::addColumn<double>("dist");
    // Expected field texts; empty: the field is not rewritten.
    QTest::addColumn<QString>("alfaText");
    QTest::addColumn<QString>("betaText");
    QTest::addColumn<QString>("distText");

    // The return type is spelled out because a plain lambda would return by value, and QTestData
    // cannot be copied.
    const auto row = [](const char *name) -> QTestData & { return QTest::newRow(name); };

    // Left button: horizontal movement turns the eye, vertical raises it.
    row("left, 10 right lowers alfa") << View(30, 25, 50) << true << false << 310 << 300
                                      << 20.0 << 25.0 << 50.0 << " 20" << " 25" << "";
    // Screen y grows downwards, so 310 is 10 pixels down and beta goes from 25 to 35.
    row("left, 10 down raises beta") << View(30, 25, 50) << true << false << 300 << 310
                                     << 30.0 << 35.0 << 50.0 << " 30" << " 35" << "";
    // 0 - 10 = -10, and adding 360 gives 350. The texts are padded to three characters, hence "
    // 0".
    row("left before any Start starts from 0") << View(0, 0, 0) << true << false << 310 << 300
                                               << 350.0 << 0.0 << 0.0 << "350" << "  0" << "";
    row("alfa below 0 wraps up") << View(5, 25, 50) << true << false << 310 << 300
                                 << 355.0 << 25.0 << 50.0 << "355" << " 25" << "";
    row("alfa 360 or more wraps down") << View(355, 25, 50) << true << false << 290 << 300
                                       << 5.0 << 25.0 << 50.0 << "  5" << " 25" << "";
    // 350 + 10 = 360 must already wrap, so the upper bound is exclusive.
    row("alfa exactly 360 becomes 0") << View(350, 25, 50) << true << false << 290 << 300
                                      << 0.0 << 25.0 << 50.0 << "  0" << " 25" << "";
    // 10 - 400 = -390, and a single step of 360 leaves -30. A large jump can therefore leave alfa
    // negative, and the text shows it so.
    row("400 pixels wrap one step only") << View(10, 25, 50) << true << false << 700 << 300
                                         << -30.0 << 25.0 << 50.0 << "-30" << " 25" << "";
    // The last x is 700 as well, so the movement is zero; the wrap alone turns -30 into 330.
    row("still below 0 wraps on the next move") << View(-30, 25, 50, 700) << true << false << 700 << 300
                                                << 330.0 << 25.0 << 50.0 << "330" << " 25" << "";
    row("beta above 90 clamped") << View(30, 85, 50) << true << false << 300 << 310
                                 << 30.0 << 90.0 << 50.0 << " 30" << " 90" << "";
    row("beta below -90 clamped") << View(30, -85, 50) << true << false << 300 << 290
                                  << 30.0 << -90.0 << 50.0 << " 30" << "-90" << "";
    row("beta exactly 90 stays") << View(30, 80, 50) << true << false << 300 << 310
                                 << 30.0 << 90.0 << 50.0 << " 30" << " 90" << "";
    // The state keeps 27.5 while the text shows 28, so rounding does not build up over a series of
    // moves.
    row("fraction kept, text rounded") << View(30, 25.5, 50) << true << false << 300 << 302
                                       << 30.0 << 27.5 << 50.0 << " 30" << " 28" << "";
    // The movement is -20 across and -10 down, giving 30 + 20 = 50 and 25 - 10 = 15. Negative
    // positions are ordinary input.
    row("pointer outside the image, negative") << View(30, 25, 50, 5, 5) << true << false << -15 << -5
                                               << 50.0 << 15.0 << 50.0 << " 50" << " 15" << "";

    // Right button: horizontal movement moves the eye nearer or farther.
    row("right, 20 left moves away") << View(30, 25, 50) << false << true << 280 << 300
                                     << 30.0 << 25.0 << 70.0 << "" << "" << " 70";
    // 50 - 45 = 5 lies under the minimum, so the distance becomes 10.
    row("right, 45 right clamped at 10") << View(30, 25, 50) << false << true << 345 << 300
                                         << 30.0 << 25.0 << 10.0 << "" << "" << " 10";
    row("distance exactly 10 stays") << View(30, 25, 20) << false << true << 310 << 300
                                     << 30.0 << 25.0 << 10.0 << "" << "" << " 10";
    // The distance text is written although the distance stays at 50: the held button decides
    // which texts are rewritten, not a change of value.
    row("right ignores vertical movement and alfa") << View(5, 25, 50) << false << true << 300 << 250
                                                    << 5.0 << 25.0 << 50.0 << "" << "" << " 50";

    // Both buttons: the angles first, then the distance, from the same delta.
    row("both buttons, 5 right") << View(30, 25, 50) << true << true << 305 << 300
                                 << 25.0 << 25.0 << 45.0 << " 25" << " 25" << " 45";

    // Neither (the middle button): nothing changes, nothing is rewritten.
    row("middle button") << View(30, 25, 50) << false << false << 350 << 200
                         << 30.0 << 25.0 << 50.0 << "" << "" << "";
}

void TestNavigation::dragMove()
{
    QFETCH(DragState, old);
    QFETCH(bool, left);
    QFETCH(bool, right);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(double, alfa);
    QFETCH(double, beta);
    QFETCH(double, dist);
    QFETCH(QString, alfaText);
    QFETCH(QString, betaText);
    QFETCH(QString, distText);

    const DragStep step = DragMove(old, left, right, x, y);

    // QCOMPARE allows doubles a small relative error, so an expected 0.0 leaves no tolerance. The
    // table's values are whole numbers or halves, which a double holds exactly.
    QCOMPARE(step.State.AlfaView, alfa);
    QCOMPARE(step.State.BetaView, beta);
    QCOMPARE(step.State.CenterDist, dist);
    // The last position follows the pointer whichever buttons are held.
    QCOMPARE(step.State.LastX, x);
    QCOMPARE(step.State.LastY, y);

    // An absent text becomes a null QString, which compares equal to the "" used in the table.
    const auto text = [](const std::optional<std::string> &t) {
        return t ? QString::fromStdString(*t) : QString();
    };
    QCOMPARE(text(step.AlfaText), alfaText);
    QCOMPARE(text(step.BetaText), betaText);
    QCOMPARE(text(step.DistText), distText);
}

QTEST_APPLESS_MAIN(TestNavigation)
#include "tst_navigation.moc"

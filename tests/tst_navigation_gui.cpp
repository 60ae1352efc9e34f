// The mouse handlers of the real view window, driven with mouse events that
// carry the buttons held, as the window system delivers them.
#include "Application.h"
#include "ControlPanel.h"
#include "ErrorBox.h"
#include "Graph3d.h"
#include "Graph3dMouse.h"
#include "GuiTestMain.h"
#include "ImageView.h"
#include "UnitOfTexture.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

#include <cstring>
#include <memory>

namespace {
constexpr char Typed[] = "typed"; // a field text that no drag writes

// Counts the paint events of a widget.
class PaintCounter : public QObject {
public:
    // Counts from the moment the filter is installed until it is removed.
    int Paints = 0;

protected:
    // Returning false passes the event on, so the watched widget still paints itself.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++Paints;
        return false;
    }
};

// Closes every error box that comes up, noting its text.
class ErrorBoxCloser : public QObject {
public:
    QStringList Texts;

    // A box run with its own event loop blocks the code that opened it. The timer keeps firing
    // inside that loop, so the box is closed and the test goes on instead of hanging.
    ErrorBoxCloser()
    {
        connect(&Timer, &QTimer::timeout, this, [this] {
            for (QWidget *window : QApplication::topLevelWidgets()) {
                // The cast gives null for other windows, and the name check leaves other message
                // boxes alone. Hidden boxes are skipped, so one that is already closed is not
                // noted twice.
                auto *box = qobject_cast<QMessageBox *>(window);
                if (box && box->objectName() == ErrorBoxName && box->isVisible()) {
                    Texts << box->text();
                    box->done(QMessageBox::Ok);
                }
            }
        });
        Timer.start(20);
    }

private:
    QTimer Timer;
};

// A 64 x 64 texture whose every texel differs from its neighbours.
Bitmap PatternTexture()
{
    // The first two bytes encode column and row, at most 4 * 63 = 252, so they fit a byte. The
    // third is a checkerboard of 8 x 8 squares, 20 or 220: column 9, row 0 gives (1 + 0) % 2 = 1,
    // hence 220. A picture rendered from a wrong angle or distance therefore differs visibly.
    Bitmap texture(64, 64);
    for (int row = 0; row < 64; ++row) {
        // Each row starts from its own ScanLine, so padding between rows does not matter; a texel
        // takes three bytes.
        std::uint8_t *texel = texture.ScanLine(row);
        for (int column = 0; column < 64; ++column, texel += 3) {
            texel[0] = static_cast<std::uint8_t>(4 * column);
            texel[1] = static_cast<std::uint8_t>(4 * row);
            texel[2] = static_cast<std::uint8_t>(((column / 8 + row / 8) % 2) * 200 + 20);
        }
    }
    return texture;
}
} // namespace

class TestNavigationGui : public QObject {
    Q_OBJECT
private slots:
    // Qt Test recognises these three by name: initTestCase runs once at the start, init before
    // each test function and each data row, cleanupTestCase once at the end. The tests run in the
    // order declared, and the last one replaces the shared App.
    void initTestCase();
    void init();
    void cleanupTestCase();

    void drag_data();
    void drag();
    void movesOutsideADragDoNothing();
    void dragBeforeStartRenders();

private:
    // `buttons` is the state after the event: a press includes its own button, a release leaves it
    // out, and a move has no button of its own.
    void Send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons);
    void Press(QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        Send(QEvent::MouseButtonPress, at, button, buttons);
    }
    void Move(QPoint at, Qt::MouseButtons buttons) { Send(QEvent::MouseMove, at, Qt::NoButton, buttons); }
    void Release(QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        Send(QEvent::MouseButtonRelease, at, button, buttons);
    }
    void SetView(double alfa, double beta, double dist);
    void SetTexts(const QString &text);
    QStringList Texts() const;

    // Owns the application under test. The tests use the globals Draw3D, Control_Panel and
    // FormOfTexture only while it exists.
    std::unique_ptr<TexelvueApplication> App;
};

// sendEvent calls the widget directly and returns when the handler is done, so results can be
// checked on the next line. The position is not limited to the widget, so a drag can run out of
// the image.
void TestNavigationGui::Send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QWidget *image = Draw3D->ImageView;
    QMouseEvent event(type, QPointF(at), QPointF(image->mapToGlobal(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(image, &event);
}

// Sets the starting view without touching the panel's texts or the last pointer position; the
// press that follows sets the latter.
void TestNavigationGui::SetView(double alfa, double beta, double dist)
{
    Draw3D->AlfaView = alfa;
    Draw3D->BetaView = beta;
    Draw3D->CenterDist = dist;
}

void TestNavigationGui::SetTexts(const QString &text)
{
    Control_Panel->EditAlfaView->setText(text);
    Control_Panel->EditBetaView->setText(text);
    Control_Panel->EditD->setText(text);
}

// The order must match the lists in the `texts` column.
QStringList TestNavigationGui::Texts() const
{
    return {Control_Panel->EditAlfaView->text(), Control_Panel->EditBetaView->text(), Control_Panel->EditD->text()};
}

void TestNavigationGui::initTestCase()
{
    App = std::make_unique<TexelvueApplication>();
    // Later code dereferences these pointers unchecked. A failed check in initTestCase makes Qt
    // Test skip all the test functions.
    QVERIFY(Draw3D);
    QVERIFY(Control_Panel);
    QVERIFY(FormOfTexture);
    // Start-up does not wait for anything: the view window is on screen once
    // the event loop has run.
    QVERIFY(QTest::qWaitForWindowExposed(Draw3D));
    // Stays loaded for all rows of drag(), which renders its expected picture from this same
    // texture.
    FormOfTexture->SetTexture(PatternTexture());
}

void TestNavigationGui::init()
{
    // A failed check returns from the test between press and release and would leave this global
    // true, so the next row would start inside a drag.
    Dragging = false;
    // drag() gives its expected view the same four bounds; they must be changed together.
    Draw3D->X1 = -0.1;
    Draw3D->X2 = 0.1;
    Draw3D->Y1 = -0.1;
    Draw3D->Y2 = 0.1;
    // A field that still holds this text after a move was not written by it.
    SetTexts(Typed);
}

void TestNavigationGui::cleanupTestCase()
{
    // Destroys the application at a fixed point of the run, not in the test object's destructor.
    App.reset();
}

void TestNavigationGui::drag_data()
{
    QTest::addColumn<double>("alfa");
    QTest::addColumn<double>("beta");
    QTest::addColumn<double>("dist");
    QTest::addColumn<Qt::MouseButtons>("held"); // pressed one after the other at `from`
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<double>("newAlfa");
    QTest::addColumn<double>("newBeta");
    QTest::addColumn<double>("newDist");
    QTest::addColumn<QStringList>("texts"); // EditAlfaView, EditBetaView, EditD

    const Qt::MouseButtons left = Qt::LeftButton, right = Qt::RightButton;
    QTest::newRow("left, 10 right") << 30.0 << 25.0 << 50.0 << left << QPoint(300, 300) << QPoint(310, 300)
                                    << 20.0 << 25.0 << 50.0 << QStringList{" 20", " 25", Typed};
    // 5 - 10 = -5, which wraps to 355.
    QTest::newRow("alfa wraps below 0") << 5.0 << 25.0 << 50.0 << left << QPoint(300, 300) << QPoint(310, 300)
                                        << 355.0 << 25.0 << 50.0 << QStringList{"355", " 25", Typed};
    QTest::newRow("alfa wraps above 360") << 355.0 << 25.0 << 50.0 << left << QPoint(300, 300)
                                          << QPoint(290, 300) << 5.0 << 25.0 << 50.0
                                          << QStringList{"  5", " 25", Typed};
    QTest::newRow("beta clamped at 90") << 30.0 << 85.0 << 50.0 << left << QPoint(300, 300) << QPoint(300, 310)
                                        << 30.0 << 90.0 << 50.0 << QStringList{" 30", " 90", Typed};
    QTest::newRow("beta clamped at -90") << 30.0 << -85.0 << 50.0 << left << QPoint(300, 300)
                                         << QPoint(300, 290) << 30.0 << -90.0 << 50.0
                                         << QStringList{" 30", "-90", Typed};
    // The image is 600 pixels wide, so x = 700 lies outside it. 10 - 400 = -390 is wrapped once,
    // to -30.
    QTest::newRow("400 pixels, out of the image") << 10.0 << 25.0 << 50.0 << left << QPoint(300, 300)
                                                  << QPoint(700, 300) << -30.0 << 25.0 << 50.0
                                                  << QStringList{"-30", " 25", Typed};
    QTest::newRow("fraction kept") << 30.0 << 25.5 << 50.0 << left << QPoint(300, 300) << QPoint(300, 302)
                                   << 30.0 << 27.5 << 50.0 << QStringList{" 30", " 28", Typed};
    QTest::newRow("right, 20 left") << 30.0 << 25.0 << 50.0 << right << QPoint(300, 300) << QPoint(280, 300)
                                    << 30.0 << 25.0 << 70.0 << QStringList{Typed, Typed, " 70"};
    // 50 - 45 = 5 is raised to the minimum of 10. The angle fields keep the typed text.
    QTest::newRow("right, clamped at 10") << 30.0 << 25.0 << 50.0 << right << QPoint(300, 300)
                                          << QPoint(345, 300) << 30.0 << 25.0 << 10.0
                                          << QStringList{Typed, Typed, " 10"};
    // The same 5 pixels count twice: alfa is 30 - 5 = 25 and the distance 50 - 5 = 45.
    QTest::newRow("both buttons") << 30.0 << 25.0 << 50.0 << (left | right) << QPoint(300, 300)
                                  << QPoint(305, 300) << 25.0 << 25.0 << 45.0
                                  << QStringList{" 25", " 25", " 45"};
    // The middle button starts a drag too: drag() expects Dragging, a new last position and one
    // repaint here as well, only with the view unchanged.
    QTest::newRow("middle button") << 30.0 << 25.0 << 50.0 << Qt::MouseButtons(Qt::MiddleButton)
                                   << QPoint(300, 300) << QPoint(350, 250) << 30.0 << 25.0 << 50.0
                                   << QStringList{Typed, Typed, Typed};
}

void TestNavigationGui::drag()
{
    QFETCH(double, alfa);
    QFETCH(double, beta);
    QFETCH(double, dist);
    QFETCH(Qt::MouseButtons, held);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(double, newAlfa);
    QFETCH(double, newBeta);
    QFETCH(double, newDist);
    QFETCH(QStringList, texts);

    SetView(alfa, beta, dist);
    // With two buttons, the second press restarts the drag from its own position.
    Qt::MouseButton last = Qt::MouseButton(held.toInt());
    // The first press lands at (377, 333) for a `from` of (300, 300). If the second press did not
    // restart the drag, the move to x = 305 would count as 72 to the left and alfa would become
    // 102, not 25.
    if (held == (Qt::LeftButton | Qt::RightButton)) {
        Press(from + QPoint(77, 33), Qt::LeftButton, Qt::LeftButton);
        last = Qt::RightButton;
    }
    Press(from, last, held);
    QVERIFY(Dragging);

    // Overwrites the picture, so the image comparison below can pass only if the move renders
    // again.
    Draw3D->FillImage(1, 2, 3); // anything but a render
    PaintCounter counter;
    // Installed after the fill and removed straight after the move. No event loop runs in between,
    // so the handler has to repaint at once; a repaint merely queued would not be counted.
    Draw3D->ImageView->installEventFilter(&counter);
    Move(to, held);
    // Must come before grab(), which makes the widget draw itself again.
    Draw3D->ImageView->removeEventFilter(&counter);

    QCOMPARE(Draw3D->AlfaView, newAlfa);
    QCOMPARE(Draw3D->BetaView, newBeta);
    QCOMPARE(Draw3D->CenterDist, newDist);
    QCOMPARE(Texts(), texts);
    QCOMPARE(LastX, to.x());
    QCOMPARE(LastY, to.y());

    // One render of the new view, painted once.
    QCOMPARE(counter.Paints, 1);
    // A separate view state, without a window, renders the same view. This checks which view the
    // handler rendered, not the arithmetic of RenderPlane.
    ViewState expected;
    expected.SetImageSize(600, 600);
    expected.AlfaView = newAlfa;
    expected.BetaView = newBeta;
    expected.CenterDist = newDist;
    expected.X1 = -0.1;
    expected.X2 = 0.1;
    expected.Y1 = -0.1;
    expected.Y2 = 0.1;
    expected.RenderPlane(&FormOfTexture->Texture);
    QVERIFY(Draw3D->Image == expected.Image);
    // Checks what the widget really shows, not just the stored picture. Both images need the same
    // format, because QImage treats different formats as unequal.
    const QImage shown = Draw3D->ImageView->grab().toImage().convertToFormat(QImage::Format_BGR888);
    // This QImage uses the bytes of `expected` without copying them, so `expected` must outlive
    // it.
    const QImage rendered(expected.Image.Bits(), 600, 600, expected.Image.BytesPerLine(), QImage::Format_BGR888);
    QVERIFY(shown == rendered);

    // In the two-button row the left button is still held after this release, yet the drag must be
    // over.
    Release(to, last, held & ~Qt::MouseButtons(last));
    QVERIFY(!Dragging);
}

void TestNavigationGui::movesOutsideADragDoNothing()
{
    SetView(30, 25, 50);
    // The picture is compared only at the end, so neither the ignored moves nor the presses and
    // releases may render.
    Draw3D->FillImage(1, 2, 3);
    const Bitmap before = Draw3D->Image;

    // Never pressed over the image: a left button held from elsewhere.
    Move(QPoint(310, 310), Qt::LeftButton);
    // Released: the drag is over.
    Press(QPoint(300, 300), Qt::LeftButton, Qt::LeftButton);
    Release(QPoint(300, 300), Qt::LeftButton, Qt::NoButton);
    // The event reports a left button held, so the handler must go by Dragging, not by the
    // buttons.
    Move(QPoint(320, 320), Qt::LeftButton);
    // Two buttons, one released: the other no longer drags.
    Press(QPoint(300, 300), Qt::LeftButton, Qt::LeftButton);
    Press(QPoint(300, 300), Qt::RightButton, Qt::LeftButton | Qt::RightButton);
    Release(QPoint(300, 300), Qt::RightButton, Qt::LeftButton);
    // If this move counted, alfa would fall from 30 to 0 and beta rise to 55.
    Move(QPoint(330, 330), Qt::LeftButton);

    QCOMPARE(Draw3D->AlfaView, 30.0);
    QCOMPARE(Draw3D->BetaView, 25.0);
    QCOMPARE(Draw3D->CenterDist, 50.0);
    QCOMPARE(Texts(), QStringList({Typed, Typed, Typed}));
    QVERIFY(Draw3D->Image == before);
}

// Straight after start-up, before any Start: the view state holds the panel's
// start values, so a drag renders the view from them, with no box.
void TestNavigationGui::dragBeforeStartRenders()
{
    // Without the reset, the new application would be built while the old one still exists, and
    // both would share the globals.
    App.reset();
    App = std::make_unique<TexelvueApplication>();
    QVERIFY(QTest::qWaitForWindowExposed(Draw3D));
    Dragging = false;
    ErrorBoxCloser closer;

    // No texture yet: white.
    Draw3D->FillImage(1, 2, 3);
    Press(QPoint(300, 300), Qt::LeftButton, Qt::LeftButton);
    Move(QPoint(310, 300), Qt::LeftButton);
    QCOMPARE(Draw3D->AlfaView, 20.0);
    QCOMPARE(Draw3D->BetaView, 25.0);
    QCOMPARE(Draw3D->CenterDist, 50.0);
    // "50" has no padding because it is the panel's start text: a left drag does not write EditD,
    // while a right drag would write " 50".
    QCOMPARE(Texts(), QStringList({" 20", " 25", "50"}));
    QVERIFY(Draw3D->PassComplete);
    Bitmap white(600, 600);
    // Fills whole rows, including any padding bytes at their ends.
    std::memset(white.Bits(), 255, static_cast<std::size_t>(white.BytesPerLine()) * 600);
    QVERIFY(Draw3D->Image == white);
    Release(QPoint(310, 300), Qt::LeftButton, Qt::NoButton);

    // A texture loaded, still no Start: the drag shows it.
    FormOfTexture->SetTexture(PatternTexture());
    // Continues from the view the first drag left: 10 pixels to the left move the distance from 50
    // to 60, and the angles stay 20 and 25.
    Press(QPoint(300, 300), Qt::RightButton, Qt::RightButton);
    Move(QPoint(290, 300), Qt::RightButton);
    Release(QPoint(290, 300), Qt::RightButton, Qt::NoButton);
    ViewState expected;
    expected.SetImageSize(600, 600);
    expected.AlfaView = 20;
    expected.BetaView = 25;
    expected.CenterDist = 60;
    expected.X1 = expected.Y1 = -0.1;
    expected.X2 = expected.Y2 = 0.1;
    expected.RenderPlane(&FormOfTexture->Texture);
    QVERIFY(Draw3D->Image == expected.Image);
    // Guards the comparison above, which would also pass if both renders ignored the texture and
    // came out white.
    QVERIFY(Draw3D->Image != white);
    QCOMPARE(Texts(), QStringList({" 20", " 25", " 60"}));
    QVERIFY(closer.Texts.isEmpty());
}

TEXELVUE_GUI_TEST_MAIN(TestNavigationGui)

#include "tst_navigation_gui.moc"

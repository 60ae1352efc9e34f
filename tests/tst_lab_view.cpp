// The view window's keys, wheel, Home, presets, undo and redo and the panel's
// tooltips, on the real windows, driven with the events that the window
// system sends.
#include "LabViewDriving.h"

class TestLabView : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void keyEqualsDrag_data();
    void keyEqualsDrag();
    void wheelEqualsDrag_data();
    void wheelEqualsDrag();
    void homeAndPresets();
    void undoRedo();
    void panelToolTips_data();
    void panelToolTips();

private:
    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons);
    void Drag(Qt::MouseButton button, QPoint by);
    // Sets the figures and the panel's step fields, renders, and forgets the drag.
    void Start(double alfa, double beta, double distance);
    void WaitForPicture();
    // Nearest, 8 probes, 4 x 4 samples, no split, no overlay.
    void DefaultChoices();

    std::unique_ptr<TexelvueApplication> App;
    TexelvueLab *Lab = nullptr;
    QTemporaryDir Folder;
};

void TestLabView::initTestCase()
{
    App = StartLabWindows(Lab);
    QVERIFY(QTest::qWaitForWindowActive(Draw3D));
}

void TestLabView::cleanupTestCase()
{
    App.reset();
}

void TestLabView::init()
{
    Dragging = false;
    Draw3D->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Draw3D));
}

void TestLabView::Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QWidget *image = Draw3D->ImageView;
    QMouseEvent event(type, QPointF(at), QPointF(image->mapToGlobal(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(image, &event);
}

void TestLabView::Drag(Qt::MouseButton button, QPoint by)
{
    const QPoint from(300, 300);
    Mouse(QEvent::MouseButtonPress, from, button, button);
    Mouse(QEvent::MouseMove, from + by, Qt::NoButton, button);
    Mouse(QEvent::MouseButtonRelease, from + by, button, Qt::NoButton);
}

void TestLabView::Start(double alfa, double beta, double distance)
{
    StartAt(Lab, alfa, beta, distance);
}

void TestLabView::WaitForPicture()
{
    WaitForLabPicture(Lab);
}

void TestLabView::DefaultChoices()
{
    DefaultChoicesOf(Lab);
}

void TestLabView::keyEqualsDrag_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<double>("alfa");
    QTest::addColumn<double>("beta");
    QTest::addColumn<double>("distance");
    QTest::addColumn<int>("button"); // the drag the key stands for
    QTest::addColumn<QPoint>("by");

    const Qt::KeyboardModifiers none = Qt::NoModifier, shift = Qt::ShiftModifier;
    const int left = Qt::LeftButton, right = Qt::RightButton;
    QTest::newRow("Left: pointer a pixel left") << int(Qt::Key_Left) << none << 30.0 << 25.0 << 50.0 << left
                                                << QPoint(-1, 0);
    QTest::newRow("Right: pointer a pixel right, alfa wraps")
        << int(Qt::Key_Right) << none << 0.5 << 25.0 << 50.0 << left << QPoint(1, 0);
    QTest::newRow("Up: pointer a pixel up") << int(Qt::Key_Up) << none << 30.0 << 25.0 << 50.0 << left
                                            << QPoint(0, -1);
    QTest::newRow("Down: pointer a pixel down") << int(Qt::Key_Down) << none << 30.0 << 25.0 << 50.0 << left
                                                << QPoint(0, 1);
    QTest::newRow("Shift+Left: ten pixels, alfa wraps above 360")
        << int(Qt::Key_Left) << shift << 355.0 << 25.0 << 50.0 << left << QPoint(-10, 0);
    QTest::newRow("Shift+Down: ten pixels, beta clamped at 90")
        << int(Qt::Key_Down) << shift << 30.0 << 85.0 << 50.0 << left << QPoint(0, 10);
    QTest::newRow("Shift+Up: ten pixels, fraction kept")
        << int(Qt::Key_Up) << shift << 30.0 << 25.5 << 50.0 << left << QPoint(0, -10);
    QTest::newRow("Shift+Right: ten pixels") << int(Qt::Key_Right) << shift << 30.0 << 25.0 << 50.0 << left
                                             << QPoint(10, 0);
    QTest::newRow("Page Up: a unit nearer") << int(Qt::Key_PageUp) << none << 30.0 << 25.0 << 50.0 << right
                                            << QPoint(1, 0);
    QTest::newRow("Page Down: a unit farther") << int(Qt::Key_PageDown) << none << 30.0 << 25.0 << 50.0 << right
                                               << QPoint(-1, 0);
    QTest::newRow("+: a unit nearer") << int(Qt::Key_Plus) << none << 30.0 << 25.0 << 50.0 << right
                                      << QPoint(1, 0);
    QTest::newRow("-: a unit farther") << int(Qt::Key_Minus) << none << 30.0 << 25.0 << 50.0 << right
                                       << QPoint(-1, 0);
    QTest::newRow("Shift+Page Up: ten nearer, clamped at 10")
        << int(Qt::Key_PageUp) << shift << 30.0 << 25.0 << 15.0 << right << QPoint(10, 0);
    QTest::newRow("Shift+Page Down: ten farther")
        << int(Qt::Key_PageDown) << shift << 30.0 << 25.0 << 50.0 << right << QPoint(-10, 0);
}

void TestLabView::keyEqualsDrag()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(double, alfa);
    QFETCH(double, beta);
    QFETCH(double, distance);
    QFETCH(int, button);
    QFETCH(QPoint, by);

    Start(alfa, beta, distance);
    Drag(Qt::MouseButton(button), by);
    const Outcome dragged = Observe();

    Start(alfa, beta, distance);
    QTest::keyClick(Draw3D, Qt::Key(key), modifiers);
    const Outcome keyed = Observe();

    QCOMPARE(keyed.Figures, dragged.Figures);
    QCOMPARE(keyed.Texts, dragged.Texts);
    QVERIFY(keyed.Picture == dragged.Picture);
    QVERIFY(keyed.Figures != QList<double>({alfa, beta, distance, -0.1, 0.1, -0.1, 0.1}));
}

void TestLabView::wheelEqualsDrag_data()
{
    QTest::addColumn<QList<int>>("deltas"); // eighths of a degree, one wheel event each
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QPoint>("by"); // the right drag they stand for

    QTest::newRow("a notch forward: a unit nearer") << QList<int>{120} << Qt::KeyboardModifiers() << QPoint(1, 0);
    QTest::newRow("a notch back: a unit farther") << QList<int>{-120} << Qt::KeyboardModifiers() << QPoint(-1, 0);
    QTest::newRow("two half notches: one unit") << QList<int>{60, 60} << Qt::KeyboardModifiers() << QPoint(1, 0);
    QTest::newRow("Shift: ten units") << QList<int>{120} << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                      << QPoint(10, 0);
    QTest::newRow("three notches at once") << QList<int>{-360} << Qt::KeyboardModifiers() << QPoint(-3, 0);
}

void TestLabView::wheelEqualsDrag()
{
    QFETCH(QList<int>, deltas);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QPoint, by);

    Start(30, 25, 50);
    Drag(Qt::RightButton, by);
    const Outcome dragged = Observe();

    Start(30, 25, 50);
    for (const int delta : deltas) {
        const QPoint at(300, 300);
        QWheelEvent wheel(QPointF(at), QPointF(Draw3D->ImageView->mapToGlobal(at)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(Draw3D->ImageView, &wheel);
    }
    const Outcome wheeled = Observe();
    QCOMPARE(wheeled.Figures, dragged.Figures);
    QCOMPARE(wheeled.Texts, dragged.Texts);
    QVERIFY(wheeled.Picture == dragged.Picture);
}

void TestLabView::homeAndPresets()
{
    Start(123, 45, 70);
    Control_Panel->EditX1->setText("-0.3");
    QTest::keyClick(Draw3D, Qt::Key_Home);
    QCOMPARE(Observe().Figures, QList<double>({30, 25, 50, -0.1, 0.1, -0.1, 0.1}));
    QCOMPARE(Observe().Texts, QStringList({"30", "25", "50", "-0.1", "0.1", "-0.1", "0.1"}));
    QVERIFY(Draw3D->PassComplete);

    struct Case {
        Qt::Key Key;
        double Alfa, Beta;
        QString AlfaText, BetaText;
    };
    for (const Case &preset : {Case{Qt::Key_F5, 123, 90, Typed, " 90"}, Case{Qt::Key_F6, 123, 5, Typed, "  5"},
                               Case{Qt::Key_F7, 123, 1, Typed, "  1"}, Case{Qt::Key_F8, 45, 35, " 45", " 35"}}) {
        Start(123, 45, 70);
        QTest::keyClick(Draw3D, preset.Key);
        const Outcome shown = Observe();
        QCOMPARE(shown.Figures, QList<double>({preset.Alfa, preset.Beta, 70, -0.1, 0.1, -0.1, 0.1}));
        QCOMPARE(shown.Texts.mid(0, 3), QStringList({preset.AlfaText, preset.BetaText, Typed}));
        ViewState reference = SquareWindowView(preset.Alfa, preset.Beta, 70, 0.1);
        reference.RenderPlane(&FormOfTexture->Texture);
        QVERIFY(shown.Picture == reference.Image);
    }
}

void TestLabView::undoRedo()
{
    TViewHistory *history = Lab->History;
    Start(30, 25, 50);
    const Outcome first = Observe();
    QVERIFY(history->CanUndo()); // the earlier tests' views lie behind it

    // A whole drag of several moves is one step.
    Mouse(QEvent::MouseButtonPress, {300, 300}, Qt::LeftButton, Qt::LeftButton);
    for (int x = 301; x <= 305; ++x)
        Mouse(QEvent::MouseMove, {x, 300}, Qt::NoButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, {305, 300}, Qt::LeftButton, Qt::NoButton);
    const Outcome dragged = Observe();
    QCOMPARE(dragged.Figures[0], 25.0);
    // A key step is one more; a drag that changes nothing is none.
    QTest::keyClick(Draw3D, Qt::Key_PageUp);
    const Outcome nearer = Observe();
    Drag(Qt::MiddleButton, {20, 20});

    QTest::keyClick(Draw3D, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Observe().Figures, dragged.Figures);
    QCOMPARE(Observe().Texts, dragged.Texts);
    QVERIFY(Observe().Picture == dragged.Picture);
    QTest::keyClick(Draw3D, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Observe().Figures, first.Figures);
    QCOMPARE(Observe().Texts, first.Texts);
    QVERIFY(Observe().Picture == first.Picture);

    QTest::keyClick(Draw3D, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(Observe().Figures, dragged.Figures);
    QTest::keyClick(Draw3D, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(Observe().Figures, nearer.Figures);
    QCOMPARE(Observe().Texts, nearer.Texts);
    QVERIFY(!history->CanRedo());
    QVERIFY(!history->RedoAction->isEnabled());

    // A new step after an undo drops what Redo would have brought back.
    QTest::keyClick(Draw3D, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(Draw3D, Qt::Key_F5);
    QVERIFY(!history->CanRedo());
    QTest::keyClick(Draw3D, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Observe().Figures, dragged.Figures);
}

void TestLabView::panelToolTips_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QStringList>("words"); // what its tooltip must name
    QTest::newRow("horizontal angle") << "EditAlfaView" << QStringList{"degrees", "--alpha"};
    QTest::newRow("vertical angle") << "EditBetaView" << QStringList{"degrees", "--beta"};
    QTest::newRow("distance") << "EditD" << QStringList{"world units", "--distance"};
    QTest::newRow("window x1") << "EditX1" << QStringList{"distance 1", "world units", "--x1"};
    QTest::newRow("window x2") << "EditX2" << QStringList{"distance 1", "world units", "--x2"};
    QTest::newRow("window y1") << "EditY1" << QStringList{"distance 1", "world units", "--y1"};
    QTest::newRow("window y2") << "EditY2" << QStringList{"world units", "--y2"};
    QTest::newRow("texture load") << "LoadingButton" << QStringList{"--texture"};
    QTest::newRow("start") << "Start_Button" << QStringList{"seven fields"};
    QTest::newRow("exit") << "Exit_Button" << QStringList{"End"};
}

void TestLabView::panelToolTips()
{
    QFETCH(QString, control);
    QFETCH(QStringList, words);
    const QWidget *widget = Control_Panel->findChild<QWidget *>(control);
    QVERIFY(widget);
    for (const QString &word : words)
        QVERIFY2(widget->toolTip().contains(word), qPrintable(control + ": " + widget->toolTip()));
}

TEXELVUE_GUI_TEST_MAIN(TestLabView)
#include "tst_lab_view.moc"

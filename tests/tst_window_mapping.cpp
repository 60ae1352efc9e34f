/*
 * Checks how a ViewState maps image pixels to window coordinates, and how its image is filled. The
 * mapping tests set the image size first and the window second, because the scales come from both.
 * The results are then read from the scale and shift fields or through PixelToX and PixelToY.
 * Windows that cannot be mapped must raise a TexelError, and the fields are inspected afterwards
 * to see how far the calculation got.
 */
#include "Errors.h"
#include "ViewState.h"

#include <QTest>

class TestWindowMapping : public QObject {
    Q_OBJECT
private slots:
    void newStateIsZero();
    void defaultWindow();
    void pixelToY_data();
    void pixelToY();
    void degenerateWindow_data();
    void degenerateWindow();
    void fillImage();
};

void TestWindowMapping::newStateIsZero()
{
    // Nothing is assigned after construction, so the zeros must come from the type's own initial
    // values.
    const ViewState view;
    for (double field : {view.AlfaView, view.BetaView, view.CenterDist, view.ScaleX, view.ScaleY, view.ShiftX,
                         view.ShiftY, view.X1, view.X2, view.Y1, view.Y2, view.PlaneX, view.PlaneY, view.TexX1,
                         view.TexX2, view.TexY1, view.TexY2, view.Eye.x, view.ViewDir.z, view.AxisU.x, view.AxisV.z})
        QCOMPARE(field, 0.0);
    QCOMPARE(int(view.TexelR) + view.TexelG + view.TexelB, 0);
    QVERIFY(view.Image.IsEmpty());
}

void TestWindowMapping::defaultWindow()
{
    ViewState view;
    view.SetImageSize(600, 600);
    view.SetWindow(-0.1, 0.1, -0.1, 0.1);
    // 600 pixels over a width of 0.2 give 3000 per unit, and the shift of 300 is the pixel where x
    // is 0. Pixel 599 is therefore (599 - 300) / 3000, about 0.099667.
    QCOMPARE(view.ScaleX, 3000.0);
    QCOMPARE(view.ScaleY, 3000.0);
    QCOMPARE(view.ShiftX, 300.0);
    QCOMPARE(view.ShiftY, 300.0);
    QCOMPARE(view.PixelToX(0), -0.1);
    QCOMPARE(view.PixelToX(300), 0.0);
    QVERIFY(qAbs(view.PixelToX(599) - 0.099667) < 5e-7);
    QCOMPARE(view.PixelToY(0), -0.1);
    QVERIFY(qAbs(view.PixelToY(599) - 0.099667) < 5e-7);
}

// This window is not symmetric about 0, so a missing sign change in y shows, which the default
// window would hide. Row 300 gives -0.2 + 300/3000 = -0.1.
void TestWindowMapping::pixelToY_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<double>("y");
    // Window y from 0 to 0.2: the rows run from -Y2 at the top to -Y1 below.
    QTest::newRow("top row gives -Y2") << 0 << -0.2;
    QTest::newRow("middle row") << 300 << -0.1;
    QTest::newRow("one past the last row gives -Y1") << 600 << 0.0;
}

void TestWindowMapping::pixelToY()
{
    QFETCH(int, row);
    QFETCH(double, y);
    ViewState view;
    view.SetImageSize(600, 600);
    view.SetWindow(-0.1, 0.1, 0, 0.2);
    // An absolute tolerance is used because QCOMPARE's relative one would accept nothing but an
    // exact 0 in the last row.
    QVERIFY2(qAbs(view.PixelToY(row) - y) < 1e-15, qPrintable(QString::number(view.PixelToY(row), 'g', 17)));
}

void TestWindowMapping::degenerateWindow_data()
{
    QTest::addColumn<double>("x1");
    QTest::addColumn<double>("x2");
    QTest::addColumn<double>("y1");
    QTest::addColumn<double>("y2");
    QTest::addColumn<bool>("scaleXStored");
    QTest::addColumn<QString>("message");
    QTest::newRow("no width stores nothing") << 0.1 << 0.1 << -0.1 << 0.1 << false << "Floating point division by zero";
    QTest::newRow("all bounds 0, as at start") << 0.0 << 0.0 << 0.0 << 0.0 << false << "Floating point division by zero";
    // ScaleX is stored before the height is divided by, so it keeps its new value when ScaleY
    // fails.
    QTest::newRow("no height stores ScaleX only") << -0.1 << 0.1 << 0.2 << 0.2 << true << "Floating point division by zero";
    // The width would be 2e308, above the largest double of about 1.8e308.
    QTest::newRow("width beyond a double") << -1e308 << 1e308 << -0.1 << 0.1 << false << "Floating point overflow";
}

void TestWindowMapping::degenerateWindow()
{
    QFETCH(double, x1);
    QFETCH(double, x2);
    QFETCH(double, y1);
    QFETCH(double, y2);
    QFETCH(bool, scaleXStored);
    QFETCH(QString, message);
    ViewState view;
    view.SetImageSize(600, 600);
    // 7 marks the fields as untouched; any other value afterwards means that SetWindow wrote to
    // them.
    view.ScaleX = view.ScaleY = view.ShiftX = view.ShiftY = 7;
    try {
        view.SetWindow(x1, x2, y1, y2);
        QFAIL("no failure raised");
    } catch (const TexelError &error) {
        QCOMPARE(QString(error.what()), message);
    }
    // With no height the width is still 0.2, so ScaleX becomes 3000 while the other three stay at
    // 7.
    QCOMPARE(view.ScaleX, scaleXStored ? 600 / (x2 - x1) : 7.0);
    QCOMPARE(view.ScaleY, 7.0);
    QCOMPARE(view.ShiftX, 7.0);
    QCOMPARE(view.ShiftY, 7.0);
}

void TestWindowMapping::fillImage()
{
    ViewState view;
    view.SetImageSize(5, 3); // rows of 15 bytes, padded to 16
    view.FillImage(255, 0, 0);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 5; ++column) {
            // Taking each row from ScanLine steps over the padding byte. The colour bytes lie in
            // the order blue, green, red, so pure red sets the third.
            const std::uint8_t *pixel = view.Image.ScanLine(row) + 3 * column;
            QCOMPARE(int(pixel[0]), 0);
            QCOMPARE(int(pixel[1]), 0);
            QCOMPARE(int(pixel[2]), 255);
        }
    view.FillImage(255, 255, 255);
    // Byte 14 is the last colour byte of the last row, 3 * 4 + 2; byte 15 is padding.
    QCOMPARE(int(view.Image.ScanLine(2)[14]), 255);
}

QTEST_APPLESS_MAIN(TestWindowMapping)
#include "tst_window_mapping.moc"

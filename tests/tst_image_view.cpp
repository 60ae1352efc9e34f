// The view image control shows the bitmap's pixels exactly, for widths that
// do and do not fill whole groups of four pixels.
#include "Bitmap.h"
#include "ImageView.h"

#include <QApplication>
#include <QImage>
#include <QTest>

#include <cstring>

class TestImageView : public QObject {
    Q_OBJECT
private slots:
    void showsTheBitmap_data();
    void showsTheBitmap();
};

void TestImageView::showsTheBitmap_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("one pixel") << 1 << 1;
    QTest::newRow("one group of four") << 4 << 2;
    QTest::newRow("groups and a tail of three") << 7 << 3;
    QTest::newRow("the view's size") << 600 << 600;
    QTest::newRow("tail of one, odd padding") << 301 << 5;
}

void TestImageView::showsTheBitmap()
{
    QFETCH(int, width);
    QFETCH(int, height);

    // Every byte differs from its neighbours: a byte taken from the wrong
    // channel or pixel shows.
    Bitmap picture(width, height);
    for (int row = 0; row < height; ++row)
        for (int byte = 0; byte < 3 * width; ++byte)
            picture.ScanLine(row)[byte] = static_cast<std::uint8_t>(byte * 7 + row * 13 + 1);

    TImageView view;
    view.SetPicture(&picture);
    view.FitPicture();
    const QImage shown = view.grab().toImage().convertToFormat(QImage::Format_BGR888);
    QCOMPARE(shown.size(), QSize(width, height));
    for (int row = 0; row < height; ++row)
        QVERIFY2(std::memcmp(shown.constScanLine(row), picture.ScanLine(row), 3 * std::size_t(width)) == 0,
                 qPrintable(QString("row %1").arg(row)));
}

QTEST_MAIN(TestImageView)
#include "tst_image_view.moc"

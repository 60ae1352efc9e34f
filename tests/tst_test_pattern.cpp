// The test patterns texel by texel at places worked out by hand from their
// definitions, and the names and sizes they are asked for by.
#include "TestPattern.h"

#include <QTest>

// Lets QtTest carry the enum through QVariant, which addColumn and QFETCH need; it must stand at
// global scope, after the enum's definition.
Q_DECLARE_METATYPE(TestPatternKind)

class TestTestPattern : public QObject {
    Q_OBJECT
private slots:
    void texels_data();
    void texels();
    void blackAndWhite();
    void starTexelByTexel();
    void parsed_data();
    void parsed();
};

// In all rows i counts columns from the left and j rows from the top. Star angles are taken from
// the middle of the picture to the middle of the texel, anticlockwise from the x axis: at size
// 256, column 200 is 200.5 - 128 = 72.5 to the right. A sector spans 6 degrees and the even ones
// are white, so 42.95 / 6 = 7.16 gives sector 7, black.
void TestTestPattern::texels_data()
{
    QTest::addColumn<TestPatternKind>("kind");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("i");
    QTest::addColumn<int>("j");
    QTest::addColumn<int>("value"); // 0 black, 255 white

    using enum TestPatternKind;
    // A checker-n texel lies in cell (i / n, j / n), in whole numbers, and is white when the two
    // add up to an even number. With checker-4, (5, 2) is in cell (1, 0), sum 1, black; (5, 6) is
    // in cell (1, 1), sum 2, white.
    QTest::newRow("checker-1 top left is white") << Checker1 << 64 << 0 << 0 << 255;
    QTest::newRow("checker-1 one texel right") << Checker1 << 64 << 1 << 0 << 0;
    QTest::newRow("checker-1 one texel down") << Checker1 << 64 << 0 << 1 << 0;
    QTest::newRow("checker-1 bottom right") << Checker1 << 64 << 63 << 63 << 255;
    QTest::newRow("checker-2 last of the first cell") << Checker2 << 256 << 1 << 1 << 255;
    QTest::newRow("checker-2 next cell") << Checker2 << 256 << 2 << 1 << 0;
    QTest::newRow("checker-4 (5, 2) in cell (1, 0)") << Checker4 << 256 << 5 << 2 << 0;
    QTest::newRow("checker-4 (5, 6) in cell (1, 1)") << Checker4 << 256 << 5 << 6 << 255;
    QTest::newRow("checker-8 (7, 8) in cell (0, 1)") << Checker8 << 4096 << 7 << 8 << 0;
    QTest::newRow("checker-8 (4095, 4095)") << Checker8 << 4096 << 4095 << 4095 << 255;
    // Star, 256: the centre of (200, 100) is 72.5 right, 27.5 up: 20.77 degrees, sector 3.
    QTest::newRow("star at 20.77 degrees, sector 3") << Star << 256 << 200 << 100 << 0;
    // (200, 60): 72.5 right, 67.5 up: 42.95 degrees, sector 7 (just below the diagonal).
    QTest::newRow("star at 42.95 degrees, sector 7") << Star << 256 << 200 << 60 << 0;
    // (190, 60): 62.5 right, 67.5 up: 47.20 degrees, sector 7 too.
    QTest::newRow("star at 47.20 degrees, sector 7") << Star << 256 << 190 << 60 << 0;
    // (180, 60): 52.5 right, 67.5 up: 52.13 degrees, sector 8.
    QTest::newRow("star at 52.13 degrees, sector 8") << Star << 256 << 180 << 60 << 255;
    // (128, 127): 0.5 right, 0.5 up, 45 degrees exactly: the middle of sector 7.
    QTest::newRow("star next to the centre, 45 degrees") << Star << 256 << 128 << 127 << 0;
    // (127, 128): 0.5 left, 0.5 down: 225 degrees, the middle of sector 37.
    QTest::newRow("star opposite, 225 degrees") << Star << 256 << 127 << 128 << 0;
    // (200, 128): 72.5 right, 0.5 down: 359.6 degrees, sector 59, the last.
    QTest::newRow("star just below the x axis, sector 59") << Star << 256 << 200 << 128 << 0;
    // (200, 127): 72.5 right, 0.5 up: 0.4 degrees, sector 0.
    QTest::newRow("star just above the x axis, sector 0") << Star << 256 << 200 << 127 << 255;
    // (100, 10): 27.5 left, 117.5 up: 103.17 degrees, sector 17.
    QTest::newRow("star at 103.17 degrees, sector 17") << Star << 256 << 100 << 10 << 0;
    // A texel is on a line when its column or its row is a multiple of 16.
    QTest::newRow("grid line down the left") << Grid << 64 << 0 << 5 << 0;
    QTest::newRow("grid line across the top") << Grid << 64 << 5 << 0 << 0;
    QTest::newRow("grid line at column 16") << Grid << 64 << 16 << 33 << 0;
    QTest::newRow("grid between lines") << Grid << 64 << 17 << 33 << 255;
    // At size 64 the lines are at 0, 16, 32 and 48; none closes the right or bottom edge, since 63
    // leaves 15.
    QTest::newRow("grid last column has no line") << Grid << 64 << 63 << 63 << 255;
    // Stripes, 256: stripe (2i + 1)^2 / 2048. i = 22: 2025, stripe 0; i = 23: 2209, stripe 1.
    QTest::newRow("stripes: the first stripe ends at 22") << Stripes << 256 << 22 << 0 << 255;
    // The row plays no part in stripes, so these rows use different ones. Even stripes are white,
    // and they narrow to the right.
    QTest::newRow("stripes: the second begins at 23") << Stripes << 256 << 23 << 200 << 0;
    QTest::newRow("stripes: 31 still in the second (3969)") << Stripes << 256 << 31 << 7 << 0;
    QTest::newRow("stripes: the third begins at 32 (4225)") << Stripes << 256 << 32 << 7 << 255;
    // 509^2 / 2048 = 126.5 and 511^2 / 2048 = 127.5, so the last stripes are one texel wide and
    // neighbouring columns alternate.
    QTest::newRow("stripes: 254 in stripe 126") << Stripes << 256 << 254 << 99 << 255;
    QTest::newRow("stripes: 255 in stripe 127") << Stripes << 256 << 255 << 99 << 0;
    // At 4096: i = 4095 gives 8191^2 / 32768 = 2047.5, stripe 2047.
    QTest::newRow("stripes at 4096, last column") << Stripes << 4096 << 4095 << 0 << 0;
    // The divisor is eight times the size, 32768 here: 8189^2 / 32768 = 2046.5, an even stripe.
    QTest::newRow("stripes at 4096, one before") << Stripes << 4096 << 4094 << 0 << 255;
}

void TestTestPattern::texels()
{
    QFETCH(TestPatternKind, kind);
    QFETCH(int, size);
    QFETCH(int, i);
    QFETCH(int, j);
    QFETCH(int, value);

    // The single-texel function and the finished bitmap are checked apart, because a bitmap need
    // not be made by asking for each texel.
    QCOMPARE(TestPatternTexel(kind, size, i, j), value);
    const Bitmap texture = MakeTestPattern({kind, size});
    QCOMPARE(texture.Width(), size);
    QCOMPARE(texture.Height(), size);
    const std::uint8_t *texel = texture.ScanLine(j) + 3 * i;
    QCOMPARE(int(texel[0]), value);
    QCOMPARE(int(texel[1]), value);
    QCOMPARE(int(texel[2]), value);
}

// Every pattern is black and white, about half of each (the grid (15/16)^2
// white).
void TestTestPattern::blackAndWhite()
{
    // Runs over the kinds that TestPatternKinds lists, so a kind added there is held to these
    // limits as well.
    for (const TestPatternKind kind : TestPatternKinds()) {
        for (const int size : {MinPatternSize, 1024}) {
            const QByteArray name = QByteArray(TestPatternName(kind).data()) + " at " + QByteArray::number(size);
            const Bitmap texture = MakeTestPattern({kind, size});
            long long white = 0, grey = 0;
            for (int j = 0; j < size; ++j) {
                const std::uint8_t *row = texture.ScanLine(j);
                for (int i = 0; i < size; ++i) {
                    const std::uint8_t *texel = row + 3 * i;
                    // Adds one for a texel whose channels differ or whose value is neither 0 nor
                    // 255.
                    grey += texel[0] != texel[1] || texel[1] != texel[2] || (texel[0] != 0 && texel[0] != 255);
                    // One channel is enough, as the check on grey has to pass before this count is
                    // used.
                    white += texel[0] == 255;
                }
            }
            QVERIFY2(grey == 0, name);
            const double share = double(white) / (double(size) * size);
            // The grid at 64 has 60 of 64 columns and rows free of lines, so its share is (60 /
            // 64)^2 = 0.879, between 0.87 and 0.89. The other kinds need more than 0.45.
            QVERIFY2(share > (kind == TestPatternKind::Grid ? 0.87 : 0.45) && share < 0.89, name);
        }
    }
}

// The star is made from a quarter of it; every texel must still be the one
// its own angle gives.
void TestTestPattern::starTexelByTexel()
{
    const int size = 1024;
    const Bitmap star = MakeTestPattern({TestPatternKind::Star, size});
    int wrong = 0;
    for (int j = 0; j < size; ++j)
        for (int i = 0; i < size; ++i)
            wrong += star.ScanLine(j)[3 * i] != TestPatternTexel(TestPatternKind::Star, size, i, j);
    QCOMPARE(wrong, 0);
}

// Where `valid` is false, kind and size are only fillers: parsed returns before it would compare
// them.
void TestTestPattern::parsed_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<TestPatternKind>("kind");
    QTest::addColumn<int>("size");

    using enum TestPatternKind;
    QTest::newRow("name alone takes 256") << "star" << true << Star << 256;
    QTest::newRow("smallest") << "checker-1:64" << true << Checker1 << 64;
    QTest::newRow("largest") << "checker-8:4096" << true << Checker8 << 4096;
    QTest::newRow("grid 512") << "grid:512" << true << Grid << 512;
    QTest::newRow("stripes 1024") << "stripes:1024" << true << Stripes << 1024;
    QTest::newRow("checker-2, checker-4") << "checker-4:128" << true << Checker4 << 128;
    QTest::newRow("unknown name") << "checker-3" << false << Checker1 << 0;
    QTest::newRow("name in capitals") << "Star" << false << Checker1 << 0;
    QTest::newRow("empty") << "" << false << Checker1 << 0;
    // Within the range from 64 to 4096, but refused because only powers of two are sizes.
    QTest::newRow("not a power of two") << "star:300" << false << Checker1 << 0;
    QTest::newRow("below 64") << "star:32" << false << Checker1 << 0;
    QTest::newRow("above 4096") << "star:8192" << false << Checker1 << 0;
    QTest::newRow("empty size") << "star:" << false << Checker1 << 0;
    // The size must be plain digits: a sign or a blank is refused even though the number after it
    // is a valid size.
    QTest::newRow("signed size") << "star:+256" << false << Checker1 << 0;
    QTest::newRow("size with a blank") << "star: 256" << false << Checker1 << 0;
    QTest::newRow("two sizes") << "star:256:256" << false << Checker1 << 0;
    // The value would be 256, but five characters are more than the longest size, 4096, takes.
    QTest::newRow("leading zero, too long") << "star:00256" << false << Checker1 << 0;
}

void TestTestPattern::parsed()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(TestPatternKind, kind);
    QFETCH(int, size);

    const std::optional<TestPattern> pattern = ParseTestPattern(text.toStdString());
    QCOMPARE(pattern.has_value(), valid);
    // An absent pattern was the expected result here, as the comparison above has passed.
    if (!pattern)
        return;
    QCOMPARE(pattern->Kind, kind);
    QCOMPARE(pattern->Size, size);
    // The text form has to parse back to the same pattern. It always carries the size, so "star"
    // comes back as "star:256".
    QCOMPARE(ParseTestPattern(TestPatternText(*pattern)), pattern);
    QVERIFY(QString::fromStdString(TestPatternText(*pattern)).endsWith(QString(":%1").arg(size)));
}

// No application object is created; these tests need neither events nor windows.
QTEST_APPLESS_MAIN(TestTestPattern)
#include "tst_test_pattern.moc"

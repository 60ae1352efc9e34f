// The mapping of single pixels that the teaching aids show, against the render
// pass's own pixels and against figures worked out by hand.
#include "PixelMapping.h"
#include "TestTextures.h"
#include "ViewState.h"

#include <QTest>

#include <cmath>
#include <tuple>

Q_DECLARE_METATYPE(PixelStatus)

namespace {
// A view after one pass of the reference loop, as the inspector finds it.
ViewState RenderedView(double alfa, double beta, double distance, double window, const Bitmap *texture)
{
    ViewState view = SquareWindowView(alfa, beta, distance, window);
    view.RenderPlaneReference(texture);
    return view;
}

bool Near(double a, double b, double tolerance)
{
    return std::fabs(a - b) <= tolerance;
}

// A pixel position's line worked out from the frame: screen point
// x = X1 + column (X2 - X1) / W, y = row (Y2 - Y1) / H - Y2, direction
// x AxisU + y AxisV + ViewDir; the eye looks along its negative.
struct Sight {
    bool inFront;
    double u, v; // the hit point in texels
    double sz;
};
Sight SightAt(const ViewState &view, int Wt, int Ht, double column, double row)
{
    const double x = view.X1 + column * (view.X2 - view.X1) / view.Image.Width();
    const double y = row * (view.Y2 - view.Y1) / view.Image.Height() - view.Y2;
    const Vector &a = view.AxisU, &b = view.AxisV, &n = view.ViewDir;
    const double sx = x * a.x + y * b.x + n.x, sy = x * a.y + y * b.y + n.y, sz = x * a.z + y * b.z + n.z;
    const double t = -view.Eye.z / sz;
    const double px = view.Eye.x + t * sx, py = view.Eye.y + t * sy;
    return {t < 0, (px - view.TexX1) * Wt / (view.TexX2 - view.TexX1),
            (py - view.TexY1) * Ht / (view.TexY2 - view.TexY1), sz};
}

double Distance(TexturePoint a, double u, double v)
{
    return std::hypot(a.Column - u, a.Row - v);
}
} // namespace

class TestPixelMapping : public QObject {
    Q_OBJECT
private slots:
    void agreesWithThePassEverywhere_data();
    void agreesWithThePassEverywhere();
    void defaultViewFigures_data();
    void defaultViewFigures();
    void linesThatMissTheGround();
    void footprintOfTheDefaultView();
    void footprintCutAtTheHorizon();
    void noFootprintWithoutGroundInFront();
    void clipToBox();
    void preimageOfAPixel();
    void preimageCutAtTheHorizon();
};

void TestPixelMapping::agreesWithThePassEverywhere_data()
{
    QTest::addColumn<double>("alfa");
    QTest::addColumn<double>("beta");
    QTest::addColumn<double>("distance");
    QTest::addColumn<double>("window");
    QTest::addColumn<int>("textureWidth");
    QTest::addColumn<int>("textureHeight");

    QTest::newRow("default view") << 30.0 << 25.0 << 50.0 << 0.1 << 256 << 256;
    QTest::newRow("horizon in the image") << 45.0 << 2.0 << 10.0 << 4.0 << 256 << 256;
    QTest::newRow("third quadrant, steep") << 200.0 << 60.0 << 40.0 << 0.3 << 256 << 256;
    QTest::newRow("fourth quadrant, non-square texture") << 300.0 << 35.0 << 30.0 << 0.4 << 200 << 100;
    QTest::newRow("eye in the plane") << 30.0 << 0.0 << 8.0 << 0.1 << 256 << 256;
    QTest::newRow("eye below the plane") << 120.0 << -40.0 << 30.0 << 0.5 << 64 << 64;
    QTest::newRow("typed 370, below the plane") << 370.0 << -25.0 << 50.0 << 0.1 << 256 << 256;
    QTest::newRow("just above 90, frame from the angles") << 90.03 << 25.0 << 50.0 << 0.1 << 256 << 256;
    QTest::newRow("one texel wide") << 10.0 << 70.0 << 25.0 << 0.6 << 1 << 16;
}

void TestPixelMapping::agreesWithThePassEverywhere()
{
    QFETCH(double, alfa);
    QFETCH(double, beta);
    QFETCH(double, distance);
    QFETCH(double, window);
    QFETCH(int, textureWidth);
    QFETCH(int, textureHeight);

    const Bitmap texture = SelfNamingTexture(textureWidth, textureHeight);
    const ViewState view = RenderedView(alfa, beta, distance, window, &texture);

    int drawn = 0;
    PixelMapping lastHit;
    for (int row = 0; row < 600; ++row) {
        const std::uint8_t *line = view.Image.ScanLine(row);
        for (int column = 0; column < 600; ++column) {
            const PixelMapping m = MapPixel(view, &texture, column, row);
            const std::uint8_t *pixel = line + 3 * column;
            if (m.HasHit)
                lastHit = m;
            if (m.Status == PixelStatus::Drawn) {
                ++drawn;
                const std::uint8_t *texel = texture.ScanLine(m.TexelRow) + 3 * m.TexelColumn;
                if (pixel[0] != texel[0] || pixel[1] != texel[1] || pixel[2] != texel[2] ||
                    m.Blue != texel[0] || m.Green != texel[1] || m.Red != texel[2])
                    QFAIL(qPrintable(QString("pixel (%1, %2) is not texel (%3, %4)")
                                         .arg(column).arg(row).arg(m.TexelColumn).arg(m.TexelRow)));
            } else if (pixel[0] != 255 || pixel[1] != 255 || pixel[2] != 255) {
                QFAIL(qPrintable(QString("pixel (%1, %2) drawn by the pass, status %3 here")
                                     .arg(column).arg(row).arg(int(m.Status))));
            }
        }
    }
    // The pass keeps the hit point of the last pixel that had one: to the bit.
    if (lastHit.HasHit) {
        QCOMPARE(lastHit.PlaneX, view.PlaneX);
        QCOMPARE(lastHit.PlaneY, view.PlaneY);
    }
    if (beta > 0)
        QVERIFY2(drawn > 0, "a view from above shows some of the square");
}

void TestPixelMapping::defaultViewFigures_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<PixelStatus>("status");
    QTest::addColumn<double>("planeX");
    QTest::addColumn<double>("planeY");
    QTest::addColumn<double>("columnIndex"); // before truncation
    QTest::addColumn<int>("texelColumn");    // when drawn; -1: not checked
    QTest::addColumn<int>("texelRow");

    QTest::newRow("bottom left shows (209, 235)")
        << 0 << 599 << PixelStatus::Drawn << 6.354 << 8.425 << 209.3 << 209 << 235;
    QTest::newRow("top left outside") << 0 << 0 << PixelStatus::OutsideSquare << -16.23 << -2.02 << -79.7 << 0 << 0;
    QTest::newRow("bottom right outside")
        << 599 << 599 << PixelStatus::OutsideSquare << 10.47 << 1.30 << 262.0 << 0 << 0;
    QTest::newRow("column 300 row 56, index -1.20, outside")
        << 300 << 56 << PixelStatus::OutsideSquare << -10.094 << qQNaN() << -1.20 << 0 << 0;
    QTest::newRow("column 300 row 57, index -0.56, just off the low edge")
        << 300 << 57 << PixelStatus::OutsideSquare << -10.044 << qQNaN() << -0.56 << 0 << 0;
    // The origin to within the last digits: texel 127 or 128, not checked.
    QTest::newRow("centre sees the origin") << 300 << 300 << PixelStatus::Drawn << 0.0 << 0.0 << 128.0 << -1 << -1;
}

void TestPixelMapping::defaultViewFigures()
{
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(PixelStatus, status);
    QFETCH(double, planeX);
    QFETCH(double, planeY);
    QFETCH(double, columnIndex);
    QFETCH(int, texelColumn);
    QFETCH(int, texelRow);

    const Bitmap texture = SelfNamingTexture(256, 256);
    const ViewState view = RenderedView(30, 25, 50, 0.1, &texture);
    const PixelMapping m = MapPixel(view, &texture, column, row);

    QCOMPARE(m.Status, status);
    QCOMPARE(m.X, view.PixelToX(column));
    QCOMPARE(m.Y, view.PixelToY(row));
    QVERIFY(m.HasHit);
    QVERIFY2(Near(m.PlaneX, planeX, 0.005), qPrintable(QString::number(m.PlaneX)));
    if (!std::isnan(planeY))
        QVERIFY2(Near(m.PlaneY, planeY, 0.005), qPrintable(QString::number(m.PlaneY)));
    QVERIFY2(Near(m.ColumnIndex, columnIndex, 0.6), qPrintable(QString::number(m.ColumnIndex)));

    // The hit lies on the pixel's line in front of the eye: Eye + t S, t < 0.
    QVERIFY(m.T < 0);
    QVERIFY(Near(view.Eye.x + m.T * m.S.x, m.PlaneX, 1e-9));
    QVERIFY(Near(view.Eye.y + m.T * m.S.y, m.PlaneY, 1e-9));
    QVERIFY(Near(view.Eye.z + m.T * m.S.z, 0, 1e-9));

    if (status == PixelStatus::Drawn) {
        if (texelColumn >= 0)
            QCOMPARE(m.TexelColumn, texelColumn);
        if (texelRow >= 0)
            QCOMPARE(m.TexelRow, texelRow);
        const std::uint8_t *pixel = view.Image.ScanLine(row) + 3 * column;
        QCOMPARE(int(m.Blue), int(pixel[0]));
        QCOMPARE(int(m.Green), int(pixel[1]));
        QCOMPARE(int(m.Red), int(pixel[2]));
    }

    // Without a texture the geometry is the same and nothing is sampled.
    const PixelMapping bare = MapPixel(view, nullptr, column, row);
    QCOMPARE(bare.Status, PixelStatus::NoTexture);
    QCOMPARE(bare.PlaneX, m.PlaneX);
    QCOMPARE(bare.PlaneY, m.PlaneY);
}

void TestPixelMapping::linesThatMissTheGround()
{
    const Bitmap texture = SelfNamingTexture(256, 256);

    // The low eye close to the square: the top row looks above the horizon.
    const ViewState horizon = RenderedView(45, 2, 10, 4, &texture);
    const PixelMapping above = MapPixel(horizon, &texture, 300, 0);
    QCOMPARE(above.Status, PixelStatus::BehindEye);
    QVERIFY(above.T > 0);
    QVERIFY(!above.HasHit);
    QCOMPARE(MapPixel(horizon, &texture, 300, 599).Status, PixelStatus::Drawn);

    // An eye one unit up looking along +x... built by hand: u = (0, 1, 0),
    // v = (0, 0, 1), n = (1, 0, 0) give Sz = y, 0 on row 300.
    ViewState level;
    level.SetImageSize(600, 600);
    level.SetWindow(-0.1, 0.1, -0.1, 0.1);
    level.Eye = {5, 0, 1};
    level.AxisU = {0, 1, 0};
    level.AxisV = {0, 0, 1};
    level.ViewDir = {1, 0, 0};
    level.TexX1 = level.TexY1 = -10;
    level.TexX2 = level.TexY2 = 10;
    QCOMPARE(MapPixel(level, &texture, 100, 300).Status, PixelStatus::ParallelToPlane);
    QCOMPARE(MapPixel(level, &texture, 100, 299).Status, PixelStatus::BehindEye);
    QCOMPARE(MapPixel(level, &texture, 100, 301).Status, PixelStatus::OutsideSquare);
}

void TestPixelMapping::footprintOfTheDefaultView()
{
    const Bitmap texture = SelfNamingTexture(256, 256);
    const ViewState view = RenderedView(30, 25, 50, 0.1, &texture);
    const std::vector<TexturePoint> footprint = ViewFootprint(view, &texture);

    // A quadrilateral through the mapped image corners, clockwise on screen.
    QCOMPARE(footprint.size(), std::size_t(4));
    const QPoint corners[] = {{0, 0}, {599, 0}, {599, 599}, {0, 599}};
    for (int i = 0; i < 4; ++i) {
        const PixelMapping m = MapPixel(view, &texture, corners[i].x(), corners[i].y());
        QCOMPARE(footprint[i].Column, m.ColumnIndex);
        QCOMPARE(footprint[i].Row, m.RowIndex);
    }

    // Every texel that the picture shows lies inside it (a convex outline,
    // all turns the same way).
    const auto side = [&](std::size_t i, double column, double row) {
        const TexturePoint a = footprint[i], b = footprint[(i + 1) % footprint.size()];
        return (b.Column - a.Column) * (row - a.Row) - (b.Row - a.Row) * (column - a.Column);
    };
    const double turn = side(0, footprint[2].Column, footprint[2].Row);
    for (int row = 0; row < 600; row += 23)
        for (int column = 0; column < 600; column += 23) {
            const PixelMapping m = MapPixel(view, &texture, column, row);
            if (m.Status != PixelStatus::Drawn)
                continue;
            for (std::size_t i = 0; i < 4; ++i)
                // Pixels of the border itself may fall a rounding error outside.
                QVERIFY2(side(i, m.ColumnIndex, m.RowIndex) * turn >= -1e-9 * turn * turn,
                         qPrintable(QString("pixel (%1, %2) outside the footprint").arg(column).arg(row)));
        }
}

void TestPixelMapping::footprintCutAtTheHorizon()
{
    const Bitmap texture = SelfNamingTexture(256, 256);
    const ViewState view = RenderedView(45, 2, 10, 4, &texture);
    const std::vector<TexturePoint> footprint = ViewFootprint(view, &texture);

    // The bottom corners, and where the two side edges meet the horizon: the
    // top corners look above it and do not count.
    QCOMPARE(footprint.size(), std::size_t(4));
    const PixelMapping bottomRight = MapPixel(view, &texture, 599, 599);
    const PixelMapping bottomLeft = MapPixel(view, &texture, 0, 599);
    QCOMPARE(MapPixel(view, &texture, 0, 0).Status, PixelStatus::BehindEye);
    QCOMPARE(footprint[1].Column, bottomRight.ColumnIndex);
    QCOMPARE(footprint[2].Column, bottomLeft.ColumnIndex);

    // The cut on the right edge: its pixel is in front, the one above is not.
    for (const auto &[index, column] : {std::pair{std::size_t(0), 599}, std::pair{std::size_t(3), 0}}) {
        int row = 0;
        while (MapPixel(view, &texture, column, row).Status == PixelStatus::BehindEye)
            ++row;
        const PixelMapping cut = MapPixel(view, &texture, column, row);
        QVERIFY(row > 0 && row < 599);
        QCOMPARE(footprint[index].Column, cut.ColumnIndex);
        QCOMPARE(footprint[index].Row, cut.RowIndex);
    }
}

void TestPixelMapping::noFootprintWithoutGroundInFront()
{
    const Bitmap texture = SelfNamingTexture(256, 256);
    QVERIFY(ViewFootprint(RenderedView(30, 0, 50, 0.1, &texture), &texture).empty());
    QVERIFY(ViewFootprint(RenderedView(30, 25, 50, 0.1, &texture), nullptr).empty());
}

void TestPixelMapping::clipToBox()
{
    // A triangle reaching far to the right, as near the horizon, cut to 0..10.
    const std::vector<TexturePoint> triangle = {{2, 2}, {1e9, 5}, {2, 8}};
    const std::vector<TexturePoint> clipped = ClipToBox(triangle, {0, 0}, {10, 10});
    QCOMPARE(clipped.size(), std::size_t(4));
    for (const TexturePoint &point : clipped) {
        QVERIFY(point.Column >= 0 && point.Column <= 10);
        QVERIFY(point.Row >= 0 && point.Row <= 10);
    }
    QVERIFY(ClipToBox({{20, 20}, {30, 20}, {30, 30}}, {0, 0}, {10, 10}).empty());
}

// The pixel's square mapped corner by corner, against the parallelogram of
// the footprint vectors at its centre, which approximates it to first order.
void TestPixelMapping::preimageOfAPixel()
{
    const Bitmap texture = SelfNamingTexture(256, 256);
    const ViewState view = RenderedView(30, 25, 50, 0.1, &texture);
    const std::vector<TexturePoint> preimage = PixelPreimage(view, 256, 256, 250, 420, 1000);
    const TexelFootprint f = FootprintAt(view, 256, 256, 250, 420);
    const std::vector<TexturePoint> parallelogram = FootprintParallelogram(f);
    QCOMPARE(preimage.size(), std::size_t(4));
    QCOMPARE(parallelogram.size(), std::size_t(4));
    const double halfColumn[] = {-0.5, 0.5, 0.5, -0.5}, halfRow[] = {-0.5, -0.5, 0.5, 0.5};
    const double vector = std::hypot(f.DuDr, f.DvDr);
    QVERIFY(vector > 0.3);
    for (int i = 0; i < 4; ++i) {
        const Sight corner = SightAt(view, 256, 256, 250 + halfColumn[i], 420 + halfRow[i]);
        QVERIFY(corner.inFront);
        QVERIFY2(Distance(preimage[i], corner.u, corner.v) < 1e-9,
                 qPrintable(QString("corner %1 at (%2, %3), not (%4, %5)")
                                .arg(i).arg(preimage[i].Column).arg(preimage[i].Row).arg(corner.u).arg(corner.v)));
        const double u = f.U + halfColumn[i] * f.DuDc + halfRow[i] * f.DuDr;
        const double v = f.V + halfColumn[i] * f.DvDc + halfRow[i] * f.DvDr;
        QVERIFY(Distance(parallelogram[i], u, v) < 1e-12);
        // First order: the two differ by a small part of a vector's length.
        QVERIFY(Distance(parallelogram[i], corner.u, corner.v) < 0.01 * vector);
    }
    QVERIFY(FootprintParallelogram(TexelFootprint{}).empty());
}

// A pixel astride the horizon: its two lower corners, and the rays along which
// its sides leave toward the horizon, cut `reach` texels out.
void TestPixelMapping::preimageCutAtTheHorizon()
{
    const Bitmap texture = SelfNamingTexture(256, 256);
    const ViewState view = RenderedView(45, 2, 10, 4, &texture);
    const int column = 200;
    int row = 0;
    while (!SightAt(view, 256, 256, column, row + 0.5).inFront)
        ++row;
    QVERIFY(row > 0 && row < 599);
    QVERIFY(!SightAt(view, 256, 256, column, row - 0.5).inFront);
    const double reach = 5000;
    const std::vector<TexturePoint> preimage = PixelPreimage(view, 256, 256, column, row, reach);
    QCOMPARE(preimage.size(), std::size_t(4));
    // The horizon on each side: Sz is affine along the side, so it crosses 0
    // at a share of the way from the lower corner up; a point a millionth of a
    // pixel below it is still in front, far out along the ray.
    for (const auto &[far, near, side] : {std::tuple{0, 1, 0.5}, std::tuple{3, 2, -0.5}}) {
        const Sight lower = SightAt(view, 256, 256, column + side, row + 0.5);
        const Sight upper = SightAt(view, 256, 256, column + side, row - 0.5);
        QVERIFY(lower.inFront);
        QVERIFY(Distance(preimage[near], lower.u, lower.v) < 1e-9);
        const double share = lower.sz / (lower.sz - upper.sz);
        const Sight edge = SightAt(view, 256, 256, column + side, row + 0.5 - share + 1e-6);
        QVERIFY(edge.inFront);
        const double ru = preimage[far].Column - lower.u, rv = preimage[far].Row - lower.v;
        const double eu = edge.u - lower.u, ev = edge.v - lower.v;
        QVERIFY(Near(std::hypot(ru, rv), reach, 1e-6 * reach));
        QVERIFY(std::hypot(eu, ev) > 100);
        QVERIFY2(std::fabs(ru * ev - rv * eu) < 1e-6 * std::hypot(ru, rv) * std::hypot(eu, ev),
                 qPrintable(QString("side %1 leaves off the ray").arg(side)));
        QVERIFY(ru * eu + rv * ev > 0);
    }
    // A pixel wholly above the horizon has no preimage.
    QVERIFY(PixelPreimage(view, 256, 256, column, row - 2, reach).empty());
}

QTEST_APPLESS_MAIN(TestPixelMapping)
#include "tst_pixel_mapping.moc"

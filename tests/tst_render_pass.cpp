/*
 * Checks the pictures of the render pass against figures fixed by hand and against a separate
 * geometric calculation. Each test builds a view, runs the pass on it and looks at pixels or at
 * the fields left behind. Most use a texture whose colours spell out their own position, blue for
 * the column and green for the row, so a drawn pixel tells which texel it shows, while pure white
 * means that nothing was drawn there.
 */
#include "Errors.h"
#include "GeometricHit.h"
#include "TestTextures.h"
#include "ViewState.h"

#include <QTest>

#include <cmath>
#include <optional>

namespace {
// The members follow the byte order of a pixel in the image, blue first, so At can fill them in
// sequence.
struct Pixel {
    int blue, green, red;
    bool IsWhite() const { return blue == 255 && green == 255 && red == 255; }
};

// Does not check its arguments: column and row must lie inside the image.
Pixel At(const ViewState &view, int column, int row)
{
    const std::uint8_t *p = view.Image.ScanLine(row) + 3 * column;
    return {p[0], p[1], p[2]};
}

ViewState DefaultView(double alfa = 30, double beta = 25, double distance = 50, double window = 0.1)
{
    return SquareWindowView(alfa, beta, distance, window);
}

// Walks the image's own size, so it does not depend on 600 x 600; an image without pixels counts
// as white.
bool AllWhite(const ViewState &view)
{
    for (int row = 0; row < view.Image.Height(); ++row)
        for (int column = 0; column < view.Image.Width(); ++column)
            if (!At(view, column, row).IsWhite())
                return false;
    return true;
}

} // namespace

class TestRenderPass : public QObject {
    Q_OBJECT
private slots:
    void defaultViewFigures_data();
    void defaultViewFigures();
    void orientation_data();
    void orientation();
    void agreesWithGeometry_data();
    void agreesWithGeometry();
    void nothingBehindTheEye();
    void allWhiteViews_data();
    void allWhiteViews();
    void zeroWidthWindowFailsBeforeThePixels();
    void linesAlongThePlaneStayWhite();
    void lastPixelValues();
};

void TestRenderPass::defaultViewFigures_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("texelColumn"); // -1: white
    QTest::addColumn<int>("texelRow");

    QTest::newRow("bottom left shows (209, 235)") << 0 << 599 << 209 << 235;
    QTest::newRow("top left outside the square") << 0 << 0 << -1 << -1;
    QTest::newRow("bottom right outside the square") << 599 << 599 << -1 << -1;
    QTest::newRow("column 300 row 56 just outside") << 300 << 56 << -1 << -1;
    // The margin is thinner than a texel: (-10.044 + 10) * 256 / 20 is about -0.56. Rounded down
    // that is column -1, outside the texture; cut toward zero it would be column 0 and the pixel
    // would be drawn.
    QTest::newRow("column 300 row 57, x = -10.044 just off the low edge, white") << 300 << 57 << -1 << -1;
    for (int row = 0; row < 57; row += 8)
        QTest::addRow("column 300 row %d white", row) << 300 << row << -1 << -1;
}

void TestRenderPass::defaultViewFigures()
{
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(int, texelColumn);
    QFETCH(int, texelRow);

    // The checks below rely on red being 90 in a drawn pixel, which sets it apart from the white
    // background.
    const Bitmap texture = SelfNamingTexture(256, 256);
    ViewState view = DefaultView();
    view.RenderPlane(&texture);
    const Pixel pixel = At(view, column, row);
    if (texelColumn < 0) {
        QVERIFY(pixel.IsWhite());
        return;
    }
    QCOMPARE(pixel.red, 90);
    QCOMPARE(pixel.blue, texelColumn);
    if (texelRow >= 0)
        QCOMPARE(pixel.green, texelRow);
}

void TestRenderPass::orientation_data()
{
    QTest::addColumn<double>("alfa");
    // Texture quarter (0 top left, 1 top right, 2 bottom left, 3 bottom right)
    // expected at the top left, top right, bottom left, bottom right of the picture.
    QTest::addColumn<QList<int>>("quarters");
    QTest::newRow("alfa 90: as in the texture window") << 90.0 << QList<int>{0, 1, 2, 3};
    QTest::newRow("alfa 0: a quarter turn clockwise") << 0.0 << QList<int>{2, 0, 3, 1};
}

// Finds the square by the box around the pixels that are not white, then samples inside that box,
// so the test depends on how the texture is turned and not on where exactly its edges fall.
void TestRenderPass::orientation()
{
    QFETCH(double, alfa);
    QFETCH(QList<int>, quarters);

    // Quarters told apart by their blue byte; fine texels keep the low-edge
    // margin thin.
    Bitmap texture(64, 64);
    for (int r = 0; r < 64; ++r)
        for (int c = 0; c < 64; ++c) {
            std::uint8_t *texel = texture.ScanLine(r) + 3 * c;
            // Row 40, column 10 gives 1 * 2 + 0 = 2, bottom left. With green and red at 0 no
            // quarter can pass for white.
            texel[0] = static_cast<std::uint8_t>((r >= 32) * 2 + (c >= 32));
            texel[1] = texel[2] = 0;
        }
    ViewState view = DefaultView(alfa, 80, 50, 0.3);
    view.RenderPlane(&texture);

    // The starting values lie at or beyond the opposite ends, so the first drawn pixel sets all
    // four.
    int left = 600, right = -1, top = 600, bottom = -1;
    for (int row = 0; row < 600; ++row)
        for (int column = 0; column < 600; ++column)
            if (!At(view, column, row).IsWhite()) {
                left = std::min(left, column);
                right = std::max(right, column);
                top = std::min(top, row);
                bottom = std::max(bottom, row);
            }
    // If the box touched the image border, part of the square could be cut off, and the points
    // chosen next might no longer fall in the quarters they stand for.
    QVERIFY2(left > 0 && right < 599 && top > 0 && bottom < 599, "the whole square should be in view");
    // A quarter of the way in from either side: edges at 100 and 500 give 200 and 400, well away
    // from the middle where the quarters meet.
    const int qx[] = {left + (right - left) / 4, right - (right - left) / 4};
    const int qy[] = {top + (bottom - top) / 4, bottom - (bottom - top) / 4};
    for (int corner = 0; corner < 4; ++corner)
        QCOMPARE(At(view, qx[corner % 2], qy[corner / 2]).blue, quarters[corner]);
}

void TestRenderPass::agreesWithGeometry_data()
{
    QTest::addColumn<double>("alfa");
    QTest::addColumn<double>("beta");
    QTest::addColumn<double>("distance");
    QTest::addColumn<double>("window");
    QTest::addColumn<int>("textureWidth");
    QTest::addColumn<int>("textureHeight");

    QTest::newRow("default view") << 30.0 << 25.0 << 50.0 << 0.1 << 256 << 256;
    QTest::newRow("200 x 100 texture stretched over the square") << 60.0 << 50.0 << 40.0 << 0.3 << 200 << 100;
    QTest::newRow("one texel wide, from nearly straight above") << 90.0 << 89.0 << 50.0 << 0.8 << 1 << 3;
    QTest::newRow("single texel") << 135.0 << 40.0 << 30.0 << 0.5 << 1 << 1;
    QTest::newRow("single texel from straight above") << 30.0 << 90.0 << 50.0 << 0.4 << 1 << 1;
    QTest::newRow("2 x 2 from straight above") << 30.0 << 90.0 << 50.0 << 0.4 << 2 << 2;
    QTest::newRow("2 x 2 at an angle") << 30.0 << 25.0 << 50.0 << 0.3 << 2 << 2;
    QTest::newRow("5 x 3 from straight above") << 0.0 << 90.0 << 40.0 << 0.5 << 5 << 3;
    QTest::newRow("5 x 3 at an angle, low edges in front") << 225.0 << 30.0 << 40.0 << 0.4 << 5 << 3;
    QTest::newRow("horizon in view, third quadrant") << 225.0 << 5.0 << 25.0 << 0.3 << 64 << 48;
    QTest::newRow("fourth quadrant, reversed texture sizes") << 300.0 << 35.0 << 45.0 << 0.2 << 3 << 7;
}

// Every pixel whose hit point lies clearly inside a texel (not within a hair of
// a texel boundary) shows that texel; every pixel clearly outside the square
// -10 <= x < 10, -10 <= y < 10 stays white, whatever the texture's size.
void TestRenderPass::agreesWithGeometry()
{
    QFETCH(double, alfa);
    QFETCH(double, beta);
    QFETCH(double, distance);
    QFETCH(double, window);
    QFETCH(int, textureWidth);
    QFETCH(int, textureHeight);

    const Bitmap texture = SelfNamingTexture(textureWidth, textureHeight);
    ViewState view = DefaultView(alfa, beta, distance, window);
    view.RenderPlane(&texture);

    int drawn = 0;
    for (int row = 0; row < 600; row += 3)
        for (int column = 0; column < 600; column += 3) {
            const auto hit = GeometricHit(view, column, row);
            const Pixel pixel = At(view, column, row);
            const QString where = QString("pixel (%1, %2)").arg(column).arg(row);
            if (!hit) {
                QVERIFY2(pixel.IsWhite(), qPrintable(where + " lies behind the eye"));
                continue;
            }
            // Maps -10..10 onto 0..textureWidth: with 256 texels x = 0 gives 128.
            const double fc = (hit->first + 10) * textureWidth / 20;
            const double fr = (hit->second + 10) * textureHeight / 20;
            // Grows with the texel indices, as rounding errors do: for texel (209, 235) it is
            // about 0.0004. Hit points on the square's edges give 0 or the texture's size, both
            // whole numbers, and are passed over here too.
            const double tolerance = 1e-6 * (1 + std::fabs(fc) + std::fabs(fr));
            if (std::fabs(fc - std::round(fc)) < tolerance || std::fabs(fr - std::round(fr)) < tolerance)
                continue; // on a texel boundary: rounding decides
            const bool inside = hit->first >= -10 && hit->first < 10 && hit->second >= -10 && hit->second < 10;
            if (!inside) {
                QVERIFY2(pixel.IsWhite(), qPrintable(where + " lies outside the square"));
                continue;
            }
            // Counts the texel comparisons that were really made, since a view that misses the
            // square would get through the loop without testing a single texel.
            ++drawn;
            // Inside the square the floor lies between 0 and the texture's size - 1. The remainder
            // by 256 allows for colours held in a byte.
            const int texelColumn = int(std::floor(fc)), texelRow = int(std::floor(fr));
            QVERIFY2(pixel.red == 90 && pixel.blue == texelColumn % 256 && pixel.green == texelRow % 256,
                     qPrintable(where + QString(" shows (%1, %2), expected (%3, %4)")
                                            .arg(pixel.blue).arg(pixel.green).arg(texelColumn).arg(texelRow)));
        }
    QVERIFY2(drawn > 100, "the square should be in view");
}

void TestRenderPass::nothingBehindTheEye()
{
    // A low eye close to the square with a wide window: the horizon crosses the
    // image, and the rows above it would show ground behind the eye.
    const Bitmap texture = SelfNamingTexture(16, 16);
    ViewState view = DefaultView(45, 2, 10, 4);
    view.RenderPlane(&texture);
    int horizonRow = -1;
    // The break leaves only the inner loop; the condition on horizonRow stops the outer one at the
    // first drawn row.
    for (int row = 0; row < 600 && horizonRow < 0; ++row)
        for (int column = 0; column < 600; ++column)
            if (!At(view, column, row).IsWhite()) {
                horizonRow = row;
                break;
            }
    // Fails as well when nothing was drawn, because horizonRow is then still -1.
    QVERIFY2(horizonRow > 100, qPrintable(QString("first drawn row %1").arg(horizonRow)));
    QVERIFY(!At(view, 300, 599).IsWhite());
}

void TestRenderPass::allWhiteViews_data()
{
    QTest::addColumn<double>("alfa");
    QTest::addColumn<double>("beta");
    QTest::addColumn<double>("distance");
    QTest::addColumn<bool>("withTexture");
    QTest::newRow("eye in the plane") << 30.0 << 0.0 << 8.0 << true;
    QTest::newRow("eye in the plane, far") << 30.0 << 0.0 << 50.0 << true;
    QTest::newRow("eye at the origin") << 30.0 << 25.0 << 0.0 << true;
    QTest::newRow("no texture loaded") << 30.0 << 25.0 << 50.0 << false;
    QTest::newRow("looking away from the square") << 30.0 << 25.0 << -50.0 << true;
}

void TestRenderPass::allWhiteViews()
{
    QFETCH(double, alfa);
    QFETCH(double, beta);
    QFETCH(double, distance);
    QFETCH(bool, withTexture);
    const Bitmap texture = SelfNamingTexture(256, 256);
    const Bitmap empty;
    ViewState view = DefaultView(alfa, beta, distance, 0.1);
    // Black first: the white found afterwards must have been written by the pass.
    view.FillImage(0, 0, 0);
    view.RenderPlane(withTexture ? &texture : nullptr);
    QVERIFY(AllWhite(view));
    view.FillImage(0, 0, 0);
    // Without a texture the second run takes an empty bitmap in place of a null pointer; with one
    // it repeats the pass on a state that has been used before.
    view.RenderPlane(withTexture ? &texture : &empty);
    QVERIFY(AllWhite(view));
}

void TestRenderPass::zeroWidthWindowFailsBeforeThePixels()
{
    const Bitmap texture = SelfNamingTexture(256, 256);
    ViewState view = DefaultView();
    view.X2 = view.X1;
    view.FillImage(0, 0, 0);
    try {
        view.RenderPlane(&texture);
        QFAIL("no failure raised");
    } catch (const TexelError &error) {
        QCOMPARE(QString(error.what()), QString("Floating point division by zero"));
    }
    // The black fill is gone although the pass failed, so the picture has to be cleared before the
    // division that throws.
    QVERIFY(AllWhite(view));
}

// Rows at and around the horizon: lines parallel to the plane and hits too far
// for a 32-bit index must leave their pixels white, not end the pass.
void TestRenderPass::linesAlongThePlaneStayWhite()
{
    const Bitmap texture = SelfNamingTexture(8, 8);
    // Eye 1 unit above the plane looking along it: beta tiny, horizon at the
    // middle row; a huge texture scale pushes indices past 32 bits.
    for (double beta : {0.0001, 0.01, 1.0}) {
        ViewState view = DefaultView(90, beta, 1, 0.05);
        view.RenderPlane(&texture);
        // Row 0 looks above the horizon at these small angles; every fiftieth column is enough to
        // show it.
        for (int column = 0; column < 600; column += 50)
            QVERIFY(At(view, column, 0).IsWhite());
    }
    ViewState flat = DefaultView(30, 25, 50, 1e-300);
    flat.X1 = -1e-300;
    flat.X2 = 1e-300;
    flat.RenderPlane(&texture); // window far below a pixel's width: no failure
}

// Checks the fields that the pass leaves behind. The last hit point has x at about 10.47, beyond
// the square's edge at 10, so the hit point has to be recorded for pixels that stay white as well.
void TestRenderPass::lastPixelValues()
{
    const Bitmap texture = SelfNamingTexture(256, 256);
    ViewState view = DefaultView();
    view.RenderPlane(&texture);
    QCOMPARE(view.TexX1, -10.0);
    QCOMPARE(view.TexX2, 10.0);
    QCOMPARE(view.TexY1, -10.0);
    QCOMPARE(view.TexY2, 10.0);
    // The bottom-right pixel computed last: hit point about (10.47, 1.30).
    QVERIFY2(std::fabs(view.PlaneX - 10.47) < 0.01 && std::fabs(view.PlaneY - 1.30) < 0.01,
             qPrintable(QString("(%1, %2)").arg(view.PlaneX).arg(view.PlaneY)));
}

QTEST_APPLESS_MAIN(TestRenderPass)
#include "tst_render_pass.moc"

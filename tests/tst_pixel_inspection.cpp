// The pixel inspector's figures, without a window: which figures each mode
// has, the level of detail at the image centre against the geometry, and the
// tile of a point of the tiled plane against the pixel's hit point.
#include "PixelInspection.h"
#include "PixelMapping.h"
#include "TestTextures.h"

#include <QTest>

#include <cmath>
#include <numbers>
#include <numeric>

class TestPixelInspection : public QObject {
    Q_OBJECT
private slots:
    void figuresOfEachMode_data();
    void figuresOfEachMode();
    void levelOfDetailAtTheCentre_data();
    void levelOfDetailAtTheCentre();
    void tileOfTheTiledPlane_data();
    void tileOfTheTiledPlane();
};

namespace {
PixelInspection Inspect(const ViewState &view, const Bitmap &texture, SamplingOptions options, int column, int row)
{
    MipPyramid pyramid;
    pyramid.Build(texture);
    return InspectPixel(view, texture, pyramid, options, column, row, 1e9);
}
} // namespace

void TestPixelInspection::figuresOfEachMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("axis");
    QTest::addColumn<bool>("ellipse");
    QTest::addColumn<bool>("pyramid");
    QTest::addColumn<int>("samples"); // the sites read, 0 for any number
    QTest::newRow("nearest: one texel") << int(SamplingMode::Nearest) << false << false << false << 1;
    QTest::newRow("bilinear: four texels") << int(SamplingMode::Bilinear) << false << false << false << 4;
    // The centre's footprint is 1 / sin 25 = 2.37 times as long as wide: 3 probes.
    QTest::newRow("anisotropic: the probes' axis") << int(SamplingMode::Anisotropic) << true << false << true << 3;
    QTest::newRow("ewa: the ellipse") << int(SamplingMode::Ewa) << false << true << true << 0;
    QTest::newRow("supersampled 4 x 4") << int(SamplingMode::Supersampled) << false << false << false << 16;
}

void TestPixelInspection::figuresOfEachMode()
{
    QFETCH(int, mode);
    QFETCH(bool, axis);
    QFETCH(bool, ellipse);
    QFETCH(bool, pyramid);
    QFETCH(int, samples);
    const Bitmap texture = SelfNamingTexture(256, 256);
    ViewState view = SquareWindowView(30, 25, 50, 0.1);
    view.RenderPlane(&texture);
    SamplingOptions options;
    options.Mode = static_cast<SamplingMode>(mode);
    const PixelInspection centre = Inspect(view, texture, options, 300, 300);
    QVERIFY(centre.Footprint.InFront);
    QCOMPARE(centre.Axis.has_value(), axis);
    QCOMPARE(centre.Ellipse.has_value(), ellipse);
    QCOMPARE(centre.ReadsPyramid, pyramid);
    QCOMPARE(centre.Parallelogram.size(), std::size_t(4));
    QVERIFY(!centre.Preimage.empty());
    if (samples > 0)
        QCOMPARE(int(centre.Samples.size()), samples);
    if (ellipse) {
        QVERIFY(centre.Ellipse->Finite);
        const double shares = std::accumulate(centre.Samples.begin(), centre.Samples.end(), 0.0,
                                              [](double sum, const SampleSite &site) { return sum + site.Weight; });
        QVERIFY(std::abs(shares - 1) < 1e-12);
    }
    QVERIFY(!centre.Tiled);

    // Above the horizon: no footprint, nothing read.
    ViewState low = SquareWindowView(30, 2, 50, 0.1);
    low.RenderPlane(&texture);
    const PixelInspection sky = Inspect(low, texture, options, 300, 0);
    QVERIFY(!sky.Footprint.InFront);
    QVERIFY(!sky.Axis && !sky.Ellipse);
    QVERIFY(sky.Parallelogram.empty());
    QVERIFY(sky.Samples.empty());
}

void TestPixelInspection::levelOfDetailAtTheCentre_data()
{
    QTest::addColumn<int>("cap");
    QTest::addColumn<int>("probes");
    QTest::addColumn<int>("fine"); // the finer level read
    // The row's vector is 1 / sin 25 = 2.366 times the column's 3.413 texels,
    // 8.077 texels long: the ratio rounded up, 3 probes, 2.692 texels apart
    // (lambda 1.429) under every cap from 4 on; the cap's own number below.
    QTest::newRow("cap 16: 3 probes") << 16 << 3 << 1;
    QTest::newRow("cap 4: 3 probes") << 4 << 3 << 1;
    QTest::newRow("cap 2: 2 probes") << 2 << 2 << 2;   // 4.038 texels apart, lambda 2.014
    QTest::newRow("cap 1: the mipmap's") << 1 << 1 << 3; // lambda 3.014
}

// At the image centre one column moves the hit by D / ScaleX across the line
// of sight, one row by D / (ScaleY sin beta) along it: the anisotropic mode's
// axis is the row's, its anisotropy 1 / sin beta, and its level of detail
// log2 of the row's length over its probes.
void TestPixelInspection::levelOfDetailAtTheCentre()
{
    QFETCH(int, cap);
    QFETCH(int, probes);
    QFETCH(int, fine);
    const int texels = 4096;
    const double beta = 25;
    const Bitmap texture = SelfNamingTexture(texels, texels);
    ViewState view = SquareWindowView(30, beta, 50, 0.1);
    view.RenderPlane(&texture);
    SamplingOptions options;
    options.Mode = SamplingMode::Anisotropic;
    options.MaxAniso = cap;
    const PixelInspection pixel = Inspect(view, texture, options, 300, 300);
    const double alongColumn = 50.0 / 3000 * texels / 20.0;
    const double alongRow = alongColumn / std::sin(beta * std::numbers::pi / 180);
    QVERIFY(pixel.Axis);
    QVERIFY(std::abs(pixel.Axis->Longer - alongRow) < 1e-9 * alongRow);
    QVERIFY(std::abs(pixel.Axis->Shorter - alongColumn) < 1e-9 * alongColumn);
    QCOMPARE(pixel.Probes, probes);
    QCOMPARE(int(pixel.Samples.size()), probes);
    const double lambda = std::log2(alongRow / probes);
    QVERIFY(std::abs(pixel.Lambda - lambda) < 1e-9);
    QCOMPARE(pixel.Read.Fine, fine);
    QCOMPARE(pixel.Read.Coarse, fine + 1);
    QVERIFY(std::abs(pixel.Read.Weight - (lambda - fine)) < 1e-9);
}

void TestPixelInspection::tileOfTheTiledPlane_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::newRow("the square itself") << 300 << 599;
    QTest::newRow("far out to the horizon") << 300 << 120;
    QTest::newRow("far left") << 0 << 200;
}

// The tile is the one the pixel's hit point lies on, counted in periods of 20
// from the square's corner; the footprint is moved onto the texture by it.
void TestPixelInspection::tileOfTheTiledPlane()
{
    QFETCH(int, column);
    QFETCH(int, row);
    const Bitmap texture = SelfNamingTexture(64, 48);
    ViewState view = SquareWindowView(30, 8, 30, 0.1);
    view.RenderPlane(&texture);
    SamplingOptions options;
    options.Mode = SamplingMode::Mipmap;
    options.Repeat = true;
    const PixelInspection pixel = Inspect(view, texture, options, column, row);
    const PixelMapping hit = MapPixel(view, &texture, column, row);
    QVERIFY(hit.HasHit);
    QVERIFY(pixel.Tiled);
    QCOMPARE(pixel.TileU, std::floor((hit.PlaneX - view.TexX1) / (view.TexX2 - view.TexX1)));
    QCOMPARE(pixel.TileV, std::floor((hit.PlaneY - view.TexY1) / (view.TexY2 - view.TexY1)));
    QVERIFY(pixel.Footprint.U >= 0 && pixel.Footprint.U < 64);
    QVERIFY(pixel.Footprint.V >= 0 && pixel.Footprint.V < 48);
    for (const SampleSite &site : pixel.Samples)
        QVERIFY(site.U >= 0 && site.U <= 64 && site.V >= 0 && site.V <= 48);
}

QTEST_APPLESS_MAIN(TestPixelInspection)
#include "tst_pixel_inspection.moc"

// The sampling modes against figures worked out by hand: a constant texture,
// a two-texel blend, a 4 x 4 pyramid, the level of detail's closed form, and
// views where two modes must agree exactly.
#include "MipPyramid.h"
#include "PixelMapping.h"
#include "RowBands.h"
#include "SampleSites.h"
#include "Sampling.h"
#include "SamplingPictures.h"
#include "GeometricHit.h"
#include "TestTextures.h"
#include "ViewState.h"

#include <QTest>

#include <cmath>
#include <cstring>

namespace {
Bitmap Filled(int width, int height, Bgr colour)
{
    Bitmap texture(width, height);
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            std::uint8_t *p = texture.ScanLine(r) + 3 * c;
            p[0] = static_cast<std::uint8_t>(colour.blue);
            p[1] = static_cast<std::uint8_t>(colour.green);
            p[2] = static_cast<std::uint8_t>(colour.red);
        }
    return texture;
}

Bgr Rounded(const Colour &colour)
{
    return {RoundHalfUp(colour.Blue), RoundHalfUp(colour.Green), RoundHalfUp(colour.Red)};
}

// A view looking straight down from 50 units, image and texture both
// `texels` square, each pixel's sample point `offset` (a quarter by default)
// of a texel right of and below its texel's corner: pixel (c, r) lies over
// texel (c, r) one to one.
ViewState OneToOneView(int texels, double offset = 0.25)
{
    ViewState view;
    view.SetImageSize(texels, texels);
    view.AlfaView = 90;
    view.BetaView = 90;
    view.CenterDist = 50;
    // Seen from 50 units up, window x maps to plane x = 50 x: 20 units is 0.4.
    const double quarter = offset * 0.4 / texels;
    view.X1 = -0.2 + quarter;
    view.X2 = 0.2 + quarter;
    view.Y2 = 0.2 - quarter;
    view.Y1 = -0.2 - quarter;
    return view;
}

const SamplingMode Modes[] = {SamplingMode::Nearest,      SamplingMode::Bilinear, SamplingMode::Mipmap,
                              SamplingMode::Anisotropic,  SamplingMode::Supersampled, SamplingMode::Affine,
                              SamplingMode::Forward};
} // namespace

Q_DECLARE_METATYPE(SamplingOptions)

class TestSampling : public QObject {
    Q_OBJECT
private slots:
    void names();
    void constantTexture_data();
    void constantTexture();
    void bilinearBlend_data();
    void bilinearBlend();
    void pyramid_data();
    void pyramid();
    void levelOfDetailAtCentre_data();
    void levelOfDetailAtCentre();
    void derivativesMatchTheMap_data();
    void derivativesMatchTheMap();
    void oneSampleIsNearest_data();
    void oneSampleIsNearest();
    void pixelAreaCentredOnTheSample();
    void oneToOneMatchesNearest_data();
    void oneToOneMatchesNearest();
    void trilinearBetweenLevels();
    void samplesOfAPixel_data();
    void samplesOfAPixel();
    void mipLevelTint();
    void everyModeEndsAtTheSquaresEdges_data();
    void everyModeEndsAtTheSquaresEdges();
    void filtersBeatNearestOnAFineCheckerboard();
    void passesFollowTheDefinitions_data();
    void passesFollowTheDefinitions();
};

void TestSampling::names()
{
    for (SamplingMode mode : Modes)
        QCOMPARE(SamplingModeNamed(SamplingModeName(mode)), mode);
    QCOMPARE(SamplingModeNamed("Bilinear"), std::nullopt);
    QCOMPARE(SamplingModeNamed(""), std::nullopt);
}

void TestSampling::constantTexture_data()
{
    QTest::addColumn<SamplingMode>("mode");
    QTest::addColumn<int>("samples");
    QTest::addColumn<bool>("holes"); // forward mapping leaves pixels that no texel reaches
    QTest::addColumn<bool>("linear");
    for (SamplingMode mode : Modes)
        QTest::newRow(SamplingModeName(mode).data()) << mode << 4 << (mode == SamplingMode::Forward) << false;
    QTest::newRow("supersampled 16") << SamplingMode::Supersampled << 16 << false << false;
    QTest::newRow("supersampled 3") << SamplingMode::Supersampled << 3 << false << false;
    // Every byte encodes back to itself: averages of one colour's light are that colour.
    for (SamplingMode mode : {SamplingMode::Bilinear, SamplingMode::Mipmap, SamplingMode::Anisotropic,
                              SamplingMode::Ewa, SamplingMode::Supersampled})
        QTest::newRow(QByteArray(SamplingModeName(mode).data()) + ", linear light") << mode << 3 << false << true;
}

// Averages of one colour are that colour: a weight that does not sum to 1, a
// rounding down instead of half up, or a texel read off the texture shows.
void TestSampling::constantTexture()
{
    QFETCH(SamplingMode, mode);
    QFETCH(int, samples);
    QFETCH(bool, holes);
    QFETCH(bool, linear);
    const Bgr colour = {10, 201, 77};
    const Bitmap texture = Filled(37, 23, colour);
    MipPyramid pyramid;
    SamplingOptions options = {mode, 8, samples};
    options.LinearLight = linear;

    // Close above the square: the whole image lies inside it.
    ViewState inside = SquareWindowView(30, 60, 15, 0.1);
    RenderSampled(inside, &texture, options, pyramid);
    int drawn = 0;
    for (int row = 0; row < 600; ++row)
        for (int column = 0; column < 600; ++column) {
            const Bgr pixel = At(inside.Image, column, row);
            if (holes && pixel == Bgr{255, 255, 255})
                continue;
            QCOMPARE(pixel, colour);
            ++drawn;
        }
    QVERIFY(drawn > (holes ? 5 : 360000 - 1)); // a few texels in view, magnified

    // The default view shows the square's edges and the white beyond: the
    // inverse-mapping filters cover exactly the pixels the render pass covers.
    if (mode == SamplingMode::Bilinear || mode == SamplingMode::Mipmap || mode == SamplingMode::Anisotropic ||
        mode == SamplingMode::Ewa) {
        ViewState filtered = SquareWindowView(30, 25, 50, 0.1);
        ViewState nearest = filtered;
        RenderSampled(filtered, &texture, options, pyramid);
        nearest.RenderPlane(&texture);
        QVERIFY(filtered.Image == nearest.Image);
    }
}

void TestSampling::bilinearBlend_data()
{
    QTest::addColumn<double>("u");
    QTest::addColumn<double>("v");
    QTest::addColumn<int>("blue");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("red");
    // Left texel (0, 100, 255), right texel (200, 101, 0), blue, green, red.
    QTest::newRow("left centre") << 0.5 << 0.5 << 0 << 100 << 255;
    QTest::newRow("right centre") << 1.5 << 0.5 << 200 << 101 << 0;
    QTest::newRow("halfway: 100.5 and 127.5 round up") << 1.0 << 0.5 << 100 << 101 << 128;
    QTest::newRow("a quarter of the way") << 0.75 << 0.5 << 50 << 100 << 191;
    QTest::newRow("three quarters of the way") << 1.25 << 0.5 << 150 << 101 << 64;
    QTest::newRow("left of the left centre clamps") << 0.1 << 0.5 << 0 << 100 << 255;
    QTest::newRow("right of the right centre clamps") << 1.99 << 0.5 << 200 << 101 << 0;
    QTest::newRow("the only row clamps above and below") << 1.0 << 0.02 << 100 << 101 << 128;
    QTest::newRow("below the low edge (the margin) clamps") << -0.6 << 0.9 << 0 << 100 << 255;
}

void TestSampling::bilinearBlend()
{
    QFETCH(double, u);
    QFETCH(double, v);
    QFETCH(int, blue);
    QFETCH(int, green);
    QFETCH(int, red);
    Bitmap texture(2, 1);
    const std::uint8_t bytes[6] = {0, 100, 255, 200, 101, 0};
    std::memcpy(texture.ScanLine(0), bytes, 6);
    QCOMPARE(Rounded(Bilinear(texture, u, v)), (Bgr{blue, green, red}));
}

void TestSampling::pyramid_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QList<QList<int>>>("levels"); // blue of each level, row by row
    // Blue = 0..15 row by row. 0 1 4 5 average 2.5, rounded half up to 3.
    QTest::newRow("4 x 4") << 4 << 4 << QList<QList<int>>{{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
                                                        {3, 5, 11, 13},
                                                        {8}};
    // Blue = 0, 10, 255: the odd last column averages with itself.
    QTest::newRow("3 x 1") << 3 << 1 << QList<QList<int>>{{0, 10, 255}, {5, 255}, {130}};
    QTest::newRow("1 x 1 is its own top") << 1 << 1 << QList<QList<int>>{{0}};
}

void TestSampling::pyramid()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QList<QList<int>>, levels);
    Bitmap texture(width, height);
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            std::uint8_t *p = texture.ScanLine(r) + 3 * c;
            p[0] = static_cast<std::uint8_t>(levels[0][r * width + c]);
            p[1] = 40; // a constant channel stays constant
            p[2] = 255;
        }
    const MipPyramid pyramid(texture);
    QCOMPARE(pyramid.Levels(), levels.size());
    std::size_t bytes = 0;
    for (int l = 0; l < pyramid.Levels(); ++l) {
        const Bitmap &level = pyramid.At(l);
        QCOMPARE(level.Width() * level.Height(), levels[l].size());
        QCOMPARE(level.Width(), std::max(1, (width + (1 << l) - 1) >> l));
        for (int i = 0; i < levels[l].size(); ++i) {
            const Bgr texel = At(level, i % level.Width(), i / level.Width());
            QCOMPARE(texel, (Bgr{levels[l][i], 40, 255}));
        }
        bytes += std::size_t(level.BytesPerLine()) * level.Height() + 1;
    }
    QCOMPARE(pyramid.Bytes(), bytes);
}

void TestSampling::levelOfDetailAtCentre_data()
{
    QTest::addColumn<int>("texels");
    QTest::addColumn<double>("beta");
    QTest::newRow("256, magnified") << 256 << 25.0;
    QTest::newRow("1024, minified") << 1024 << 25.0;
    QTest::newRow("4096, steep") << 4096 << 70.0;
}

// At the image centre the line is the line of sight n: one column moves the hit by D / ScaleX
// across it, one row by D / (ScaleY sin beta) along it, shared by 1 / sin beta rounded up probes.
void TestSampling::levelOfDetailAtCentre()
{
    QFETCH(int, texels);
    QFETCH(double, beta);
    ViewState view = SquareWindowView(30, beta, 50, 0.1);
    view.RenderPlane(nullptr);
    const TexelFootprint f = FootprintAt(view, texels, texels, 300, 300);
    QVERIFY(f.InFront);
    const double texelsPerUnit = texels / 20.0;
    const double alongColumn = 50.0 / 3000 * texelsPerUnit;
    const double alongRow = 50.0 / (3000 * std::sin(beta * 3.141592653589793 / 180)) * texelsPerUnit;
    QVERIFY(std::abs(std::hypot(f.DuDc, f.DvDc) - alongColumn) < 1e-9 * alongColumn);
    QVERIFY(std::abs(std::hypot(f.DuDr, f.DvDr) - alongRow) < 1e-9 * alongRow);
    QVERIFY(std::abs(MipmapLevel(f) - std::log2(alongRow)) < 1e-9);
    QVERIFY(std::abs(AnisotropicLevel(f, 16) - std::log2(alongRow / std::ceil(alongRow / alongColumn))) < 1e-9);
    // The centre sees the origin: the middle of the texture.
    QVERIFY(std::abs(f.U - texels / 2.0) < 1e-6 && std::abs(f.V - texels / 2.0) < 1e-6);
}

void TestSampling::derivativesMatchTheMap_data()
{
    QTest::addColumn<double>("alfa");
    QTest::addColumn<double>("beta");
    QTest::addColumn<double>("window");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::newRow("default view, bottom left") << 30.0 << 25.0 << 0.1 << 0 << 599;
    QTest::newRow("default view, off centre") << 30.0 << 25.0 << 0.1 << 450 << 120;
    QTest::newRow("third quadrant, low eye") << 200.0 << 8.0 << 0.3 << 100 << 500;
    QTest::newRow("fourth quadrant, near the horizon") << 300.0 << 10.0 << 0.3 << 520 << 200;
}

// The closed form against central differences of the map itself.
void TestSampling::derivativesMatchTheMap()
{
    QFETCH(double, alfa);
    QFETCH(double, beta);
    QFETCH(double, window);
    QFETCH(int, column);
    QFETCH(int, row);
    ViewState view = SquareWindowView(alfa, beta, 50, window);
    view.RenderPlane(nullptr);
    const TexelFootprint f = FootprintAt(view, 300, 200, column, row);
    QVERIFY(f.InFront);
    const double h = 1e-3;
    const TexelFootprint right = FootprintAt(view, 300, 200, column + h, row);
    const TexelFootprint left = FootprintAt(view, 300, 200, column - h, row);
    const TexelFootprint down = FootprintAt(view, 300, 200, column, row + h);
    const TexelFootprint up = FootprintAt(view, 300, 200, column, row - h);
    const double scale = std::max({std::abs(f.DuDc), std::abs(f.DvDc), std::abs(f.DuDr), std::abs(f.DvDr)});
    const auto close = [&](double closedForm, double plus, double minus) {
        return std::abs(closedForm - (plus - minus) / (2 * h)) < 1e-5 * scale;
    };
    QVERIFY(close(f.DuDc, right.U, left.U));
    QVERIFY(close(f.DvDc, right.V, left.V));
    QVERIFY(close(f.DuDr, down.U, up.U));
    QVERIFY(close(f.DvDr, down.V, up.V));
}

void TestSampling::oneSampleIsNearest_data()
{
    QTest::addColumn<double>("alfa");
    QTest::addColumn<double>("beta");
    QTest::addColumn<double>("window");
    QTest::newRow("default view") << 30.0 << 25.0 << 0.1;
    QTest::newRow("low eye, horizon in view") << 45.0 << 4.0 << 0.125;
    QTest::newRow("third quadrant, wide window") << 200.0 << 40.0 << 0.37;
}

// A pixel's area is the unit square centred on its sample point: one sample
// a pixel sits on the sample point itself, so supersampled 1 x 1 is the render
// pass, byte for byte.
void TestSampling::oneSampleIsNearest()
{
    QFETCH(double, alfa);
    QFETCH(double, beta);
    QFETCH(double, window);
    const Bitmap texture = SelfNamingTexture(256, 256);
    ViewState sampled = SquareWindowView(alfa, beta, 40, window);
    ViewState nearest = sampled;
    MipPyramid pyramid;
    RenderSampled(sampled, &texture, {SamplingMode::Supersampled, 8, 1}, pyramid);
    nearest.RenderPlane(&texture);
    QVERIFY(sampled.Image == nearest.Image);
}

// Seen straight down with each sample point on a texel's centre, a pixel's
// area is exactly its texel: every k x k average is that texel.
void TestSampling::pixelAreaCentredOnTheSample()
{
    const Bitmap texture = SelfNamingTexture(16, 16);
    ViewState nearest = OneToOneView(16, 0.5);
    nearest.RenderPlane(&texture);
    for (int i = 0; i < 16; ++i)
        QCOMPARE(At(nearest.Image, i, 15 - i), (Bgr{i, 15 - i, 90}));
    for (const int k : {2, 3, 4, 16}) {
        ViewState averaged = OneToOneView(16, 0.5);
        MipPyramid pyramid;
        RenderSampled(averaged, &texture, {SamplingMode::Supersampled, 8, k}, pyramid);
        QVERIFY2(averaged.Image == nearest.Image, qPrintable(QString("%1 x %1").arg(k)));
    }
}

void TestSampling::oneToOneMatchesNearest_data()
{
    QTest::addColumn<SamplingMode>("mode");
    QTest::addColumn<int>("samples");
    QTest::newRow("forward") << SamplingMode::Forward << 1;
    QTest::newRow("affine: exact when the plane faces the screen") << SamplingMode::Affine << 1;
    QTest::newRow("one sample at the centre, a quarter texel on") << SamplingMode::Supersampled << 1;
}

void TestSampling::oneToOneMatchesNearest()
{
    QFETCH(SamplingMode, mode);
    QFETCH(int, samples);
    const Bitmap texture = SelfNamingTexture(16, 16);
    ViewState nearest = OneToOneView(16);
    nearest.RenderPlane(&texture);
    // The view is what it claims: pixel (c, r) shows texel (c, r).
    for (int i = 0; i < 16; ++i)
        QCOMPARE(At(nearest.Image, i, 15 - i), (Bgr{i, 15 - i, 90}));

    ViewState other = OneToOneView(16);
    MipPyramid pyramid;
    RenderSampled(other, &texture, {mode, 8, samples}, pyramid);
    QVERIFY(other.Image == nearest.Image);
}

// Minified by a known factor, the mipmap reads the levels the factor names.
void TestSampling::trilinearBetweenLevels()
{
    // Columns alternate black and white: level 1 is grey 128 everywhere.
    Bitmap texture(8, 8);
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            std::memset(texture.ScanLine(r) + 3 * c, c % 2 ? 255 : 0, 3);
    const MipPyramid pyramid(texture);
    // At texel (2.5, 3.5), a black centre: 0 on level 0, 128 on level 1 and up.
    QCOMPARE(Rounded(Trilinear(pyramid, 2.5, 3.5, -1)), (Bgr{0, 0, 0}));
    QCOMPARE(Rounded(Trilinear(pyramid, 2.5, 3.5, 0.25)), (Bgr{32, 32, 32}));
    QCOMPARE(Rounded(Trilinear(pyramid, 2.5, 3.5, 0.5)), (Bgr{64, 64, 64}));
    QCOMPARE(Rounded(Trilinear(pyramid, 2.5, 3.5, 1)), (Bgr{128, 128, 128}));
    QCOMPARE(Rounded(Trilinear(pyramid, 2.5, 3.5, 7)), (Bgr{128, 128, 128}));
}

void TestSampling::samplesOfAPixel_data()
{
    QTest::addColumn<SamplingMode>("mode");
    QTest::addColumn<int>("samples");
    QTest::addColumn<QList<double>>("sites"); // u, v, level of each site
    // Pixel (5, 7) of the one-to-one view: its corner lies at texel point (5.25, 7.25).
    QTest::newRow("nearest: the texel") << SamplingMode::Nearest << 1 << QList<double>{5.5, 7.5, 0};
    QTest::newRow("bilinear: the four centres around") << SamplingMode::Bilinear << 1
                                                       << QList<double>{4.5, 6.5, 0, 5.5, 6.5, 0, 4.5, 7.5, 0,
                                                                        5.5, 7.5, 0};
    // A quarter of a pixel each way from the sample point: the pixel's area
    // is centred on it.
    QTest::newRow("supersampled 2: four points around the sample point")
        << SamplingMode::Supersampled << 2 << QList<double>{5.0, 7.0, -1, 5.5, 7.0, -1, 5.0, 7.5, -1, 5.5, 7.5, -1};
    QTest::newRow("affine: the point and its texel") << SamplingMode::Affine << 1
                                                     << QList<double>{5.25, 7.25, -1, 5.5, 7.5, 0};
    QTest::newRow("forward: the texel that lands here") << SamplingMode::Forward << 1
                                                        << QList<double>{5.5, 7.5, 0};
}

void TestSampling::samplesOfAPixel()
{
    QFETCH(SamplingMode, mode);
    QFETCH(int, samples);
    QFETCH(QList<double>, sites);
    const Bitmap texture = SelfNamingTexture(16, 16);
    ViewState view = OneToOneView(16);
    view.RenderPlane(&texture);
    const MipPyramid pyramid(texture);
    const std::vector<SampleSite> found = SamplesOf(view, texture, pyramid, {mode, 8, samples}, 5, 7);
    QCOMPARE(qsizetype(found.size()) * 3, sites.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        QVERIFY2(std::abs(found[i].U - sites[3 * i]) < 1e-9, qPrintable(QString::number(found[i].U)));
        QVERIFY2(std::abs(found[i].V - sites[3 * i + 1]) < 1e-9, qPrintable(QString::number(found[i].V)));
        QCOMPARE(found[i].Level, int(sites[3 * i + 2]));
    }
}

// Three texels a pixel: level of detail log2 3 = 1.58, so every pixel shows
// level 1's colour (255, 160, 0) shaded by its luma: 55 % of it on black, all
// of it on white.
void TestSampling::mipLevelTint()
{
    const Bitmap texture = SelfNamingTexture(48, 48);
    ViewState plain = OneToOneView(16);
    plain.RenderPlane(&texture);
    ViewState tinted = OneToOneView(16);
    MipPyramid pyramid;
    LabPicture picture;
    picture.MipLevels = true;
    RenderLabPicture(tinted, &texture, picture, pyramid);
    for (int row = 0; row < 16; ++row)
        for (int column = 0; column < 16; ++column) {
            const Bgr p = At(plain.Image, column, row);
            const double factor = 0.55 + 0.45 * (0.299 * p.red + 0.587 * p.green + 0.114 * p.blue) / 255;
            const Bgr expected{0, int(std::floor(160 * factor + 0.5)), int(std::floor(255 * factor + 0.5))};
            QCOMPARE(At(tinted.Image, column, row), expected);
        }
    // The worked figures: black, white, and R 240 G 210 B 40 at level 1.
    QCOMPARE(ShadedLevelColour({255, 160, 0}, 0, 0, 0), (Rgb{140, 88, 0}));
    QCOMPARE(ShadedLevelColour({255, 160, 0}, 255, 255, 255), (Rgb{255, 160, 0}));
    QCOMPARE(ShadedLevelColour({255, 160, 0}, 240, 210, 40), (Rgb{230, 144, 0}));
    // Anisotropic capped at one probe reads the same level.
    const TexelFootprint f = FootprintAt(plain, 48, 48, 5, 5);
    QCOMPARE(ShownMipLevel(f, {SamplingMode::Anisotropic, 1, 4}, pyramid.TopLevel()), 1);
    QVERIFY(std::abs(MipmapLevel(f) - std::log2(3.0)) < 1e-9);
}

void TestSampling::everyModeEndsAtTheSquaresEdges_data()
{
    QTest::addColumn<SamplingMode>("mode");
    QTest::addColumn<int>("textureWidth");
    QTest::addColumn<int>("textureHeight");
    QTest::addColumn<double>("alfa");
    QTest::addColumn<double>("beta");
    for (const SamplingMode mode : {SamplingMode::Nearest, SamplingMode::Bilinear, SamplingMode::Mipmap,
                                    SamplingMode::Anisotropic}) {
        const QByteArray name(SamplingModeName(mode).data(), qsizetype(SamplingModeName(mode).size()));
        QTest::newRow(name + ", 1 x 1 from above") << mode << 1 << 1 << 30.0 << 90.0;
        QTest::newRow(name + ", 2 x 2 at an angle") << mode << 2 << 2 << 30.0 << 35.0;
        QTest::newRow(name + ", 5 x 3, low edges in front") << mode << 5 << 3 << 225.0 << 30.0;
    }
}

// A single-sample mode colours exactly the pixels whose sample point's hit
// lies in the square -10 <= x < 10, -10 <= y < 10, whatever the texture's
// size (none of these textures has a white texel).
void TestSampling::everyModeEndsAtTheSquaresEdges()
{
    QFETCH(SamplingMode, mode);
    QFETCH(int, textureWidth);
    QFETCH(int, textureHeight);
    QFETCH(double, alfa);
    QFETCH(double, beta);
    const Bitmap texture = SelfNamingTexture(textureWidth, textureHeight);
    ViewState view = SquareWindowView(alfa, beta, 40, 0.4);
    MipPyramid pyramid;
    RenderSampled(view, &texture, {mode, 8, 4}, pyramid);
    int inside = 0, outside = 0;
    for (int row = 0; row < 600; row += 2)
        for (int column = 0; column < 600; column += 2) {
            const auto hit = GeometricHit(view, column, row);
            const Bgr pixel = At(view.Image, column, row);
            const bool white = pixel.blue == 255 && pixel.green == 255 && pixel.red == 255;
            const QString where = QString("pixel (%1, %2)").arg(column).arg(row);
            if (!hit) {
                QVERIFY2(white, qPrintable(where + " lies behind the eye"));
                continue;
            }
            const auto [x, y] = *hit;
            // A hair from an edge, rounding decides.
            const double hair = 1e-9 * (1 + std::fabs(x) + std::fabs(y));
            if (std::fabs(std::fabs(x) - 10) < hair || std::fabs(std::fabs(y) - 10) < hair)
                continue;
            const bool inSquare = x >= -10 && x < 10 && y >= -10 && y < 10;
            QVERIFY2(white != inSquare, qPrintable(where + QString(" at (%1, %2)").arg(x).arg(y)));
            ++(inSquare ? inside : outside);
        }
    QVERIFY(inside > 1000 && outside > 1000);
}

// One-texel black and white squares seen at a grazing angle: against the
// ground truth every filter errs less than the point sample, and the
// finer filters less than the coarser.
void TestSampling::filtersBeatNearestOnAFineCheckerboard()
{
    Bitmap texture(256, 256);
    for (int r = 0; r < 256; ++r)
        for (int c = 0; c < 256; ++c)
            std::memset(texture.ScanLine(r) + 3 * c, (r + c) % 2 ? 255 : 0, 3);
    const auto meanError = [&](SamplingOptions mode) {
        ViewState view = SquareWindowView(30, 8, 30, 0.1);
        view.SetImageSize(300, 300);
        MipPyramid pyramid;
        LabPicture picture;
        picture.Sampling = mode;
        picture.Error = true;
        return RenderLabPicture(view, &texture, picture, pyramid).MeanError;
    };
    const double nearest = meanError({SamplingMode::Nearest, 8, 4});
    const double bilinear = meanError({SamplingMode::Bilinear, 8, 4});
    const double mipmap = meanError({SamplingMode::Mipmap, 8, 4});
    const double aniso = meanError({SamplingMode::Anisotropic, 16, 4});
    const double super = meanError({SamplingMode::Supersampled, 8, 4});
    const QString figures = QString("nearest %1, bilinear %2, mipmap %3, anisotropic 16 %4, supersampled 4 %5")
                                .arg(nearest).arg(bilinear).arg(mipmap).arg(aniso).arg(super);
    QVERIFY2(bilinear < nearest && mipmap < nearest && aniso < nearest && super < nearest, qPrintable(figures));
    QVERIFY2(aniso < mipmap, qPrintable(figures));
}

void TestSampling::passesFollowTheDefinitions_data()
{
    QTest::addColumn<SamplingMode>("mode");
    QTest::addColumn<double>("alfa");
    QTest::addColumn<double>("beta");
    QTest::addColumn<double>("window");
    QTest::addColumn<bool>("linear");
    for (SamplingMode mode : {SamplingMode::Bilinear, SamplingMode::Mipmap, SamplingMode::Anisotropic}) {
        const QByteArray name(SamplingModeName(mode).data());
        QTest::newRow(name + ", default view") << mode << 30.0 << 25.0 << 0.1 << false;
        QTest::newRow(name + ", grazing, horizon in view") << mode << 200.0 << 6.0 << 0.3 << false;
        QTest::newRow(name + ", grazing, linear light") << mode << 200.0 << 6.0 << 0.3 << true;
    }
    QTest::newRow("ewa, grazing, linear light") << SamplingMode::Ewa << 200.0 << 6.0 << 0.3 << true;
}

// Every pixel of a pass against the filter functions evaluated on their own
// at the pixel's texel point: the row loop changes nothing.
void TestSampling::passesFollowTheDefinitions()
{
    QFETCH(SamplingMode, mode);
    QFETCH(double, alfa);
    QFETCH(double, beta);
    QFETCH(double, window);
    QFETCH(bool, linear);
    // Colours that change from texel to texel in every channel.
    Bitmap texture(37, 23);
    for (int r = 0; r < 23; ++r)
        for (int c = 0; c < 37; ++c) {
            std::uint8_t *p = texture.ScanLine(r) + 3 * c;
            p[0] = static_cast<std::uint8_t>(c * 53 + r * 7);
            p[1] = static_cast<std::uint8_t>(r * 91 + c * 3);
            p[2] = static_cast<std::uint8_t>((c * r * 29) ^ 0x5a);
        }
    ViewState view = SquareWindowView(alfa, beta, 40, window);
    MipPyramid pyramid(texture, linear);
    SamplingOptions options = {mode, 4, 4};
    options.LinearLight = linear;
    RenderSampled(view, &texture, options, pyramid);
    int drawn = 0;
    for (int row = 0; row < 600; ++row)
        for (int column = 0; column < 600; ++column) {
            const PixelMapping m = MapPixel(view, &texture, column, row);
            Bgr expected = {255, 255, 255};
            if (m.Status == PixelStatus::Drawn) {
                ++drawn;
                TexelFootprint f = FootprintAt(view, 37, 23, column, row);
                f.U = m.ColumnIndex;
                f.V = m.RowIndex;
                expected = Rounded(FilterAt(pyramid, f, options));
            }
            if (At(view.Image, column, row) != expected)
                QFAIL(qPrintable(QString("pixel %1, %2").arg(column).arg(row)));
        }
    QVERIFY(drawn > 10000);
}

QTEST_APPLESS_MAIN(TestSampling)
#include "tst_sampling.moc"

// The texture repeated over the whole plane: the wrapped texel index against
// figures worked out by hand, the filters' lookups across a tile's seam, every
// filter the same a whole period away, and the passes against a plain
// per-pixel evaluation of the definition on views up to the horizon.
#include "LinearLight.h"
#include "MipPyramid.h"
#include "PixelLine.h"
#include "RenderFast.h"
#include "RepeatPass.h"
#include "SampleSites.h"
#include "Sampling.h"
#include "SamplingPictures.h"
#include "TestTextures.h"
#include "VectorUnit.h"
#include "ViewState.h"

#include <QTest>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace {
__extension__ typedef __int128 Int128;

Bgr Rounded(const Colour &colour)
{
    return {RoundHalfUp(colour.Blue), RoundHalfUp(colour.Green), RoundHalfUp(colour.Red)};
}

// Colours that change from texel to texel in every channel, none white.
Bitmap VariedNoWhite(int width, int height)
{
    Bitmap texture(width, height);
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            std::uint8_t *p = texture.ScanLine(r) + 3 * c;
            p[0] = static_cast<std::uint8_t>((c * 53 + r * 7) % 250);
            p[1] = static_cast<std::uint8_t>((r * 91 + c * 3) % 250);
            p[2] = static_cast<std::uint8_t>(((c * r * 29) ^ 0x5a) % 250);
        }
    return texture;
}

// floor(u) mod n as the mathematician writes it, in 128-bit integers: every
// double below 2^100 in magnitude is a whole number there once floored.
int PlainWrap(double u, int n)
{
    const Int128 whole = static_cast<Int128>(std::floor(u));
    const Int128 rest = whole % n;
    return static_cast<int>(rest < 0 ? rest + n : rest);
}

// What pixel (c, r) shows on the tiled plane in the k x k supersampled mode
// (nearest for k = 1), evaluated from the definition one sample at a time;
// in linear light the mean of the samples' light, encoded.
Bgr PlainPixel(const ViewState &view, const Bitmap &texture, int k, bool linear, int column, int row, bool &anyHuge)
{
    const PixelLine line(view);
    const int Wt = texture.Width(), Ht = texture.Height();
    int sum[3] = {0, 0, 0};
    double light[3] = {0, 0, 0};
    for (int j = 0; j < k; ++j)
        for (int i = 0; i < k; ++i) {
            const double x = (column + (i + 0.5) / k - 0.5 - view.ShiftX) / view.ScaleX;
            const double y = (row + (j + 0.5) / k - 0.5 - view.ShiftY) / view.ScaleY;
            const Vector S = line.Direction(x, y);
            double u = 0, v = 0;
            const std::uint8_t *texel = nullptr;
            if (TexelPointInFront(line, S, Wt, Ht, u, v) && std::isfinite(u) && std::isfinite(v) &&
                std::abs(u) < 0x1p100 && std::abs(v) < 0x1p100) {
                anyHuge |= std::abs(u) > 0x1p31 || std::abs(v) > 0x1p31;
                texel = texture.ScanLine(PlainWrap(v, Ht)) + 3 * PlainWrap(u, Wt);
            }
            for (int channel = 0; channel < 3; ++channel) {
                sum[channel] += texel ? texel[channel] : 255;
                light[channel] += SrgbToLinear((texel ? texel[channel] : 255) / 255.0);
            }
        }
    const int count = k * k;
    if (linear)
        return {RoundHalfUp(LinearToSrgb(light[0] / count) * 255), RoundHalfUp(LinearToSrgb(light[1] / count) * 255),
                RoundHalfUp(LinearToSrgb(light[2] / count) * 255)};
    return {(2 * sum[0] + count) / (2 * count), (2 * sum[1] + count) / (2 * count),
            (2 * sum[2] + count) / (2 * count)};
}

// Straight down from 50 units over 3 x 3 tiles, one pixel a texel: pixel
// (c, r) lies over texel (c mod texels, r mod texels) of tile (c / texels - 1,
// r / texels - 1), its sample point a quarter texel right of and below the
// texel's corner, so that no rounding can move it to another texel.
ViewState ThreeTilesDown(int texels)
{
    ViewState view;
    view.SetImageSize(3 * texels, 3 * texels);
    view.AlfaView = 90;
    view.BetaView = 90;
    view.CenterDist = 50;
    // Seen from 50 units up, window x maps to plane x = 50 x: 60 units is 1.2.
    const double quarter = 0.25 * 1.2 / (3 * texels);
    view.X1 = -0.6 + quarter;
    view.X2 = 0.6 + quarter;
    view.Y2 = 0.6 - quarter;
    view.Y1 = -0.6 - quarter;
    return view;
}

SamplingOptions Repeated(SamplingMode mode, int samples = 4)
{
    SamplingOptions options{mode, 8, samples};
    options.Repeat = true;
    return options;
}
} // namespace

Q_DECLARE_METATYPE(SamplingMode)

class TestRepeat : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { SetVectorUnit(BestVectorUnit()); }
    void wrappedIndex_data();
    void wrappedIndex();
    void nothingAtInfinity();
    void bilinearAcrossTheSeam_data();
    void bilinearAcrossTheSeam();
    void filtersArePeriodic_data();
    void filtersArePeriodic();
    void samplersFollowTheDefinition_data();
    void samplersFollowTheDefinition();
    void filteredPassesFollowTheDefinition_data();
    void filteredPassesFollowTheDefinition();
    void straightDownEveryPassShowsTheTiles_data();
    void straightDownEveryPassShowsTheTiles();
    void samplesLieOnTheTexture_data();
    void samplesLieOnTheTexture();
    void steppedRowsMatchTheSampler_data();
    void steppedRowsMatchTheSampler();
    void steppedRowsOnManyViews();
    void coverageMatchesABlackTexture_data();
    void coverageMatchesABlackTexture();
};

void TestRepeat::wrappedIndex_data()
{
    QTest::addColumn<double>("u");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("index");
    QTest::newRow("inside") << 5.75 << 8 << 5;
    QTest::newRow("just below 0: the last texel") << -0.25 << 256 << 255;
    QTest::newRow("the seam itself: the first texel") << 256.0 << 256 << 0;
    QTest::newRow("-0 is texel 0") << -0.0 << 256 << 0;
    QTest::newRow("a whole period below") << -256.0 << 256 << 0;
    QTest::newRow("beyond the 32-bit range: 10^15 is a multiple of 256") << 1e15 + 3.5 << 256 << 3;
    QTest::newRow("far negative: floor is -10^15 - 1") << -1e15 - 0.5 << 256 << 255;
    QTest::newRow("2^62 mod 3 = 1") << 0x1p62 << 3 << 1;
    QTest::newRow("-2^62 mod 3 = 2") << -0x1p62 << 3 << 2;
    QTest::newRow("2^40 + 1/2 on 37 texels: 2^40 mod 37 = 16") << 0x1p40 + 0.5 << 37 << 16;
    QTest::newRow("largest double on 1 texel") << std::numeric_limits<double>::max() << 1 << 0;
    QTest::newRow("a multiple of 37 just below 2^52") << 37.0 * 121716085866299 << 37 << 0;
    QTest::newRow("one less") << 37.0 * 121716085866299 - 1 << 37 << 36;
    QTest::newRow("negative, a texel past a multiple of 37") << -37.0 * 121716085866299 + 1.5 << 37 << 1;
}

void TestRepeat::wrappedIndex()
{
    QFETCH(double, u);
    QFETCH(int, n);
    QFETCH(int, index);
    QCOMPARE(WrappedIndex(u, n), index);
    QCOMPARE(IndexWrap(n)(u), index);
}

// A line that runs to the horizon has no texel: NaN and infinities draw
// nothing, wherever they come.
void TestRepeat::nothingAtInfinity()
{
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    int column = -1, row = -1;
    QVERIFY(TexelUnderRepeat(-1e300, 1e300, 7, 5, column, row));
    QVERIFY(column >= 0 && column < 7 && row >= 0 && row < 5);
    for (const auto &[u, v] : {std::pair{inf, 0.0}, {0.0, -inf}, {nan, 1.0}, {2.0, nan}}) {
        QVERIFY(!TexelUnderRepeat(u, v, 7, 5, column, row));
        QVERIFY(!Covered(u, v, 7, 5, true));
    }
    QVERIFY(Covered(-3e20, 9e17, 7, 5, true));
    QVERIFY(!Covered(-3e20, 9e17, 7, 5, false));
}

void TestRepeat::bilinearAcrossTheSeam_data()
{
    QTest::addColumn<double>("u");
    QTest::addColumn<double>("v");
    QTest::addColumn<int>("tiled");   // blue of the tiled plane's blend
    QTest::addColumn<int>("clamped"); // blue of the square alone, clamped to its edge
    // A 2 x 2 texture, blue 0 and 40 on the top row, 80 and 120 below.
    QTest::newRow("corner of four tiles: all four texels") << 0.0 << 0.0 << 60 << 0;
    QTest::newRow("left seam, mid row 0: texels 1 and 0") << 0.0 << 0.5 << 20 << 0;
    QTest::newRow("right seam, mid row 1: texels 1 and 0") << 2.0 << 1.5 << 100 << 120;
    QTest::newRow("top seam, a quarter into column 0") << 0.75 << 0.0 << 50 << 10;
    QTest::newRow("a period left, between texels 0 and 1") << -1.0 << 0.5 << 20 << 0;
}

// At a tile's edge the bilinear filter blends the texels on both sides of
// the seam: the last column with the first, the last row with the first.
void TestRepeat::bilinearAcrossTheSeam()
{
    QFETCH(double, u);
    QFETCH(double, v);
    QFETCH(int, tiled);
    QFETCH(int, clamped);
    Bitmap texture(2, 2);
    const int blue[2][2] = {{0, 40}, {80, 120}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            texture.ScanLine(r)[3 * c] = static_cast<std::uint8_t>(blue[r][c]);
    QCOMPARE(Rounded(Bilinear(texture, u, v, false, true)).blue, tiled);
    QCOMPARE(Rounded(Bilinear(texture, u, v, false, false)).blue, clamped);
}

void TestRepeat::filtersArePeriodic_data()
{
    QTest::addColumn<SamplingMode>("mode");
    QTest::addColumn<double>("tilesAcross");
    QTest::addColumn<double>("tilesDown");
    for (SamplingMode mode : {SamplingMode::Bilinear, SamplingMode::Mipmap, SamplingMode::Anisotropic,
                              SamplingMode::Ewa, SamplingMode::Nearest}) {
        const QByteArray name(SamplingModeName(mode).data());
        QTest::newRow(name + ", one tile right") << mode << 1.0 << 0.0;
        QTest::newRow(name + ", three left, two down") << mode << -3.0 << 2.0;
        QTest::newRow(name + ", 2^40 tiles either way") << mode << 0x1p40 << -0x1p40;
    }
}

// Every filter reads the same texels for a point and its footprint a whole
// number of tiles away. The points sit astride the seams and the shifts
// keep them exact, so the colours agree to the bit.
void TestRepeat::filtersArePeriodic()
{
    QFETCH(SamplingMode, mode);
    QFETCH(double, tilesAcross);
    QFETCH(double, tilesDown);
    const Bitmap texture = VariedNoWhite(16, 8);
    const MipPyramid pyramid(texture);
    SamplingOptions options = Repeated(mode);
    options.MaxAniso = 4;
    // Footprints from magnified to several texels, stretched and turned.
    const TexelFootprint footprints[] = {
        {true, 15.75, 0.25, 0.5, 0.125, -0.25, 0.5},
        {true, 0.125, 7.875, 3.5, -1.25, 0.75, 2.5},
        {true, 8.0, 4.0, 0.25, 6.0, 1.5, -0.5},
        {true, 15.5, 7.5, 9.0, 1.0, -2.0, 12.0},
    };
    for (const TexelFootprint &f : footprints) {
        TexelFootprint moved = f;
        moved.U = f.U + tilesAcross * 16;
        moved.V = f.V + tilesDown * 8;
        QVERIFY(moved.U - tilesAcross * 16 == f.U && moved.V - tilesDown * 8 == f.V); // the shift is exact
        QCOMPARE(Rounded(FilterAt(pyramid, moved, options)), Rounded(FilterAt(pyramid, f, options)));
    }
}

void TestRepeat::samplersFollowTheDefinition_data()
{
    QTest::addColumn<SamplingMode>("mode");
    QTest::addColumn<int>("k");
    QTest::addColumn<double>("alfa");
    QTest::addColumn<double>("beta");
    QTest::addColumn<double>("window");
    QTest::addColumn<bool>("huge"); // some texel point lies beyond the 32-bit range
    QTest::addColumn<bool>("linear");
    for (const auto &[mode, k] : {std::pair{SamplingMode::Nearest, 1}, {SamplingMode::Supersampled, 3}}) {
        const QByteArray name(SamplingModeName(mode).data());
        QTest::newRow(name + ", default view") << mode << k << 30.0 << 25.0 << 0.1 << false << false;
        // beta = atan 1/2: the horizon y = -1/2 falls on a row of samples,
        // where Sz is 0 or a rounding error and the texel point lies some
        // 10^17 texels out.
        QTest::newRow(name + ", horizon on a row") << mode << k << 200.0 << 26.56505117707799 << 2.0 << true
                                                   << false;
        QTest::newRow(name + ", grazing, horizon in view") << mode << k << 200.0 << 3.0 << 0.2 << false << false;
        QTest::newRow(name + ", nearly edge-on") << mode << k << 47.0 << 0.2 << 0.05 << false << false;
        QTest::newRow(name + ", from below") << mode << k << 300.0 << -12.0 << 0.4 << false << false;
    }
    QTest::newRow("supersampled, linear light, horizon in view")
        << SamplingMode::Supersampled << 3 << 200.0 << 3.0 << 0.2 << false << true;
}

// Nearest (k = 1) and supersampled on the tiled plane against a plain
// evaluation of each sample: its texel point by the pass's formulas, the
// texel index by 128-bit integer arithmetic, the average in either light. The grazing views reach texel
// coordinates far beyond the 32-bit range.
void TestRepeat::samplersFollowTheDefinition()
{
    QFETCH(SamplingMode, mode);
    QFETCH(int, k);
    QFETCH(double, alfa);
    QFETCH(double, beta);
    QFETCH(double, window);
    QFETCH(bool, huge);
    QFETCH(bool, linear);
    const Bitmap texture = VariedNoWhite(37, 23);
    ViewState view = SquareWindowView(alfa, beta, 40, window);
    view.SetImageSize(k == 1 ? 600 : 200, k == 1 ? 600 : 200);
    MipPyramid pyramid;
    SamplingOptions options = Repeated(mode, k);
    options.LinearLight = linear;
    RenderSampled(view, &texture, options, pyramid);
    bool anyHuge = false;
    int white = 0;
    for (int row = 0; row < view.Image.Height(); ++row)
        for (int column = 0; column < view.Image.Width(); ++column) {
            const Bgr expected = PlainPixel(view, texture, k, linear, column, row, anyHuge);
            white += expected == Bgr{255, 255, 255};
            if (At(view.Image, column, row) != expected)
                QFAIL(qPrintable(QString("pixel %1, %2").arg(column).arg(row)));
        }
    QVERIFY(white < view.Image.Width() * view.Image.Height()); // the plane is in view
    if (huge)
        QVERIFY(anyHuge);
}

void TestRepeat::filteredPassesFollowTheDefinition_data()
{
    QTest::addColumn<SamplingMode>("mode");
    QTest::addColumn<double>("beta");
    for (SamplingMode mode :
         {SamplingMode::Bilinear, SamplingMode::Mipmap, SamplingMode::Anisotropic, SamplingMode::Ewa}) {
        const QByteArray name(SamplingModeName(mode).data());
        QTest::newRow(name + ", default") << mode << 25.0;
        QTest::newRow(name + ", grazing, horizon in view") << mode << 4.0;
    }
}

// Every pixel of a filtered pass on the tiled plane against the filter
// evaluated on its own at the pixel's footprint; white only off the plane.
void TestRepeat::filteredPassesFollowTheDefinition()
{
    QFETCH(SamplingMode, mode);
    QFETCH(double, beta);
    const Bitmap texture = VariedNoWhite(32, 16);
    ViewState view = SquareWindowView(200, beta, 40, 0.2);
    view.SetImageSize(240, 240);
    MipPyramid pyramid(texture);
    const SamplingOptions options = Repeated(mode);
    RenderSampled(view, &texture, options, pyramid);
    int drawn = 0;
    for (int row = 0; row < 240; ++row)
        for (int column = 0; column < 240; ++column) {
            const TexelFootprint f = FootprintAt(view, 32, 16, column, row);
            Bgr expected = {255, 255, 255};
            if (f.InFront && std::isfinite(f.U) && std::isfinite(f.V)) {
                ++drawn;
                expected = Rounded(FilterAt(pyramid, f, options));
            }
            if (At(view.Image, column, row) != expected)
                QFAIL(qPrintable(QString("pixel %1, %2").arg(column).arg(row)));
        }
    QVERIFY(drawn > 240 * 240 / 3);
}

void TestRepeat::straightDownEveryPassShowsTheTiles_data()
{
    QTest::addColumn<SamplingMode>("mode");
    for (SamplingMode mode : {SamplingMode::Nearest, SamplingMode::Supersampled, SamplingMode::Affine,
                              SamplingMode::Forward})
        QTest::newRow(SamplingModeName(mode).data()) << mode;
}

// Seen straight down the perspective map is affine and every pixel lies
// over one texel: each pass shows texel (c mod 8, r mod 8) at pixel (c, r)
// of all nine tiles, the forward pass because every texel centre of the
// tiles around the square lands in its own pixel.
void TestRepeat::straightDownEveryPassShowsTheTiles()
{
    QFETCH(SamplingMode, mode);
    const Bitmap texture = SelfNamingTexture(8, 8);
    ViewState view = ThreeTilesDown(8);
    MipPyramid pyramid;
    // One sample a pixel: supersampled 1 x 1 takes the pixel's own point.
    RenderSampled(view, &texture, Repeated(mode, 1), pyramid);
    for (int row = 0; row < 24; ++row)
        for (int column = 0; column < 24; ++column)
            QCOMPARE(At(view.Image, column, row), (Bgr{column % 8, row % 8, 90}));
}

void TestRepeat::samplesLieOnTheTexture_data()
{
    QTest::addColumn<SamplingMode>("mode");
    for (SamplingMode mode : AllSamplingModes)
        if (mode != SamplingMode::Forward) // the far pixel lies beyond the forward block
            QTest::newRow(SamplingModeName(mode).data()) << mode;
}

// The inspector's sites of a pixel near the horizon, whose texel point lies
// some 2 x 10^4 texels out: every one on the texture itself.
void TestRepeat::samplesLieOnTheTexture()
{
    QFETCH(SamplingMode, mode);
    const Bitmap texture = VariedNoWhite(16, 16);
    ViewState view = SquareWindowView(30, 3, 40, 0.1);
    MipPyramid pyramid(texture);
    const SamplingOptions options = Repeated(mode);
    RenderSampled(view, &texture, options, pyramid);
    const int row = 143; // just below the horizon, at row 300 - 3000 tan 3 = 142.8
    const TexelFootprint f = FootprintAt(view, 16, 16, 300, row);
    QVERIFY(f.InFront && std::abs(f.U) + std::abs(f.V) > 1e4);
    const std::vector<SampleSite> sites = SamplesOf(view, texture, pyramid, options, 300, row);
    QVERIFY(!sites.empty());
    for (const SampleSite &site : sites) {
        QVERIFY2(site.U >= 0 && site.U < 16 && site.V >= 0 && site.V < 16,
                 qPrintable(QString("%1, %2").arg(site.U).arg(site.V)));
    }
}


void TestRepeat::steppedRowsMatchTheSampler_data()
{
    QTest::addColumn<double>("alfa");
    QTest::addColumn<double>("beta");
    QTest::addColumn<double>("window");
    QTest::addColumn<int>("texels"); // texture width; its height is 23, or 1 for a 1 x 1
    QTest::addColumn<int>("k");
    QTest::addColumn<bool>("linear");
    QTest::addColumn<bool>("stepped"); // most samples must come from stepped rows
    struct View {
        const char *name;
        double alfa, beta, window;
        bool stepped;
    };
    const View views[] = {
        {"default", 30, 25, 0.1, true},
        {"grazing, horizon in view", 200, 3, 0.2, true},
        {"horizon on a row of samples", 200, 26.56505117707799, 2.0, false},
        {"from below", 300, -12, 0.4, true},
        {"edge-on", 47, 0, 0.05, false},
        {"nearly edge-on", 47, 0.2, 0.05, false},
        {"window of 1e-9", 10, 40, 1e-9, true},
        {"window of 1e6", 10, 40, 1e6, false},
    };
    for (const View &view : views)
        for (const int k : {1, 2, 3, 4, 16})
            for (const bool linear : {false, true}) {
                if (linear && (k == 1 || k == 16))
                    continue;
                QTest::addRow("%s, k %d%s", view.name, k, linear ? ", linear light" : "")
                    << view.alfa << view.beta << view.window << 37 << k << linear << view.stepped;
            }
    QTest::newRow("1 x 1 texture, default, k 3") << 30.0 << 25.0 << 0.1 << 1 << 3 << false << true;
    QTest::newRow("1 x 1 texture, grazing, k 1") << 200.0 << 3.0 << 0.2 << 1 << 1 << false << true;
    QTest::newRow("64 x 23 texture, grazing, k 4") << 200.0 << 3.0 << 0.2 << 64 << 4 << true << true;
}

// The passes of the tiled plane step most rows' texel indices and wrap
// them in integers; each sample must still read the texel that its own
// evaluation reads (RepeatSampler, the definition), byte for byte, including
// the rows at the horizon that the stepping leaves to that evaluation.
void TestRepeat::steppedRowsMatchTheSampler()
{
    QFETCH(double, alfa);
    QFETCH(double, beta);
    QFETCH(double, window);
    QFETCH(int, texels);
    QFETCH(int, k);
    QFETCH(bool, linear);
    QFETCH(bool, stepped);
    const Bitmap texture = VariedNoWhite(texels, texels == 1 ? 1 : 23);
    ViewState view = SquareWindowView(alfa, beta, 50, window);
    const int side = k == 16 ? 60 : 240 / k;
    view.SetImageSize(side, side * 3 / 4);
    MipPyramid pyramid;
    SamplingOptions options = Repeated(k == 1 ? SamplingMode::Nearest : SamplingMode::Supersampled, k);
    options.LinearLight = linear;
    ViewState reference = view;
    reference.PreparePass();
    Bitmap expected(view.Image.Width(), view.Image.Height());
    RepeatSampler(reference, texture, k, linear).Draw(0, expected.Height(), expected, 0);
    // Each vector unit's sweep; the baseline's also settles the AVX2 sweep's
    // leftover columns and unsettled groups.
    for (const VectorUnit unit : {VectorUnit::Baseline, BestVectorUnit()}) {
        QVERIFY(SetVectorUnit(unit));
        const long long exactBefore = ExactPixelCount();
        RenderSampled(view, &texture, options, pyramid);
        const long long exact = ExactPixelCount() - exactBefore;
        for (int row = 0; row < expected.Height(); ++row)
            for (int column = 0; column < expected.Width(); ++column)
                if (At(view.Image, column, row) != At(expected, column, row))
                    QFAIL(qPrintable(QString("pixel %1, %2").arg(column).arg(row)));
        if (stepped) {
            const long long samples = static_cast<long long>(k) * k * expected.Width() * expected.Height();
            QVERIFY2(exact < samples / 2,
                     qPrintable(QString("%1 of %2 samples evaluated one by one").arg(exact).arg(samples)));
        }
    }
}

// The same comparison over many views drawn at random (a fixed seed): eyes
// near and far, above and below, windows from 10^-6 to 10^3 and off centre,
// textures of odd sizes, k = 1 to 5.
void TestRepeat::steppedRowsOnManyViews()
{
    std::mt19937 random(20261216);
    const auto between = [&](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    int stepped = 0;
    for (int trial = 0; trial < 300; ++trial) {
        const int k = 1 + trial % 5;
        const Bitmap texture = VariedNoWhite(1 + static_cast<int>(between(0, 70)), 1 + static_cast<int>(between(0, 40)));
        const double window = std::pow(10.0, between(-6, 3));
        ViewState view = SquareWindowView(between(0, 360), between(-89, 89), std::pow(10.0, between(-1, 4)), window);
        view.X1 += between(-2, 2) * window;
        view.X2 = view.X1 + window * between(0.5, 3);
        view.SetImageSize(1 + static_cast<int>(between(0, 48)), 1 + static_cast<int>(between(0, 40)));
        MipPyramid pyramid;
        const long long exactBefore = ExactPixelCount();
        const SamplingMode mode = k == 1 ? SamplingMode::Nearest : SamplingMode::Supersampled;
        RenderSampled(view, &texture, Repeated(mode, k), pyramid);
        const long long samples = static_cast<long long>(k) * k * view.Image.Width() * view.Image.Height();
        stepped += ExactPixelCount() - exactBefore < samples;
        ViewState reference = view;
        reference.PreparePass();
        Bitmap expected(view.Image.Width(), view.Image.Height());
        RepeatSampler(reference, texture, k).Draw(0, expected.Height(), expected, 0);
        for (int row = 0; row < expected.Height(); ++row)
            if (std::memcmp(view.Image.ScanLine(row), expected.ScanLine(row),
                            3 * static_cast<std::size_t>(expected.Width())) != 0)
                QFAIL(qPrintable(QString("trial %1, row %2").arg(trial).arg(row)));
    }
    QVERIFY2(stepped > 100, qPrintable(QString("%1 of 300 views stepped").arg(stepped)));
}

void TestRepeat::coverageMatchesABlackTexture_data()
{
    QTest::addColumn<double>("alfa");
    QTest::addColumn<double>("beta");
    QTest::addColumn<double>("window");
    QTest::addColumn<int>("k");
    for (const int k : {1, 3, 16}) {
        QTest::addRow("horizon on a row of samples, k %d", k) << 200.0 << 26.56505117707799 << 2.0 << k;
        QTest::addRow("grazing, horizon in view, k %d", k) << 200.0 << 3.0 << 0.2 << k;
        QTest::addRow("from below, k %d", k) << 300.0 << -12.0 << 0.4 << k;
        QTest::addRow("edge-on, k %d", k) << 47.0 << 0.0 << 0.05 << k;
    }
}

// The heat map's coverage on the tiled plane is stated directly (a pixel
// is covered when one of its samples meets the plane in front of the eye
// with a finite texel point); it must be the pixels that the sampler over a
// black texture leaves other than white, at the horizon too.
void TestRepeat::coverageMatchesABlackTexture()
{
    QFETCH(double, alfa);
    QFETCH(double, beta);
    QFETCH(double, window);
    QFETCH(int, k);
    ViewState view = SquareWindowView(alfa, beta, 50, window);
    view.SetImageSize(k == 16 ? 40 : 120, k == 16 ? 60 : 150);
    view.PreparePass();
    const Bitmap black(5, 3);
    Bitmap drawn(view.Image.Width(), view.Image.Height());
    RepeatSampler(view, black, k).Draw(0, drawn.Height(), drawn, 0);
    const std::vector<std::uint8_t> covered =
        CoverageOf(view, 5, 3, Repeated(k == 1 ? SamplingMode::Nearest : SamplingMode::Supersampled, k));
    int count = 0;
    for (int row = 0; row < drawn.Height(); ++row)
        for (int column = 0; column < drawn.Width(); ++column) {
            const bool expected = At(drawn, column, row) != Bgr{255, 255, 255};
            count += expected;
            if (covered[static_cast<std::size_t>(row) * drawn.Width() + column] != expected)
                QFAIL(qPrintable(QString("pixel %1, %2").arg(column).arg(row)));
        }
    if (beta != 0)
        QVERIFY(count > 0 && count < drawn.Width() * drawn.Height()); // ground and sky both in view
}

QTEST_APPLESS_MAIN(TestRepeat)
#include "tst_repeat.moc"

// EWA, the LOD bias and the anisotropy cap: the passes against the filter
// evaluated here step by step from its written definition, the bias against
// levels worked out by hand, the cap where it decides the picture.

#include "Filter.h"
#include "SampleSites.h"
#include "MipPyramid.h"
#include "PixelMapping.h"
#include "Sampling.h"
#include "TestTextures.h"
#include "ViewState.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

Q_DECLARE_METATYPE(Bitmap)

namespace {

// Black and white squares of `cell` texels, white at the top left.
Bitmap Checkerboard(int texels, int cell)
{
    Bitmap texture(texels, texels);
    for (int r = 0; r < texels; ++r)
        for (int c = 0; c < texels; ++c)
            std::memset(texture.ScanLine(r) + 3 * c, (r / cell + c / cell) % 2 ? 0 : 255, 3);
    return texture;
}

// EWA from its definition, one step after another: the footprint's ellipse at
// 1/sqrt(3), the cap, the level of the capped minor axis plus the bias, then
// on each level read every texel of a box well beyond the ellipse whose
// centre has r^2 < 1, weighted by e^(-2k/127) - e^(-2) for k = floor(128 r^2),
// row by row, each row from the left; the two levels blended; rounded half up.
Bgr EwaByDefinition(const MipPyramid &pyramid, const TexelFootprint &f, int cap, double bias)
{
    const double au = f.DuDc, av = f.DvDc, bu = f.DuDr, bv = f.DvDr;
    double P = (au * au + bu * bu) / 3, Q = (au * av + bu * bv) / 3, R = (av * av + bv * bv) / 3;
    const double L1 = (P + R) / 2 + std::sqrt(((P - R) / 2) * ((P - R) / 2) + Q * Q);
    double lambda = std::numeric_limits<double>::infinity();
    if (std::isfinite(P) && std::isfinite(Q) && std::isfinite(R) && std::isfinite(L1)) {
        const double major = std::sqrt(L1);
        double minor = major > 0 ? std::abs(au * bv - av * bu) / 3 / major : 0;
        if (major > cap * minor) {
            const double capped = major / cap;
            const double g = (capped * capped - minor * minor) / (L1 - minor * minor);
            P = P + g * (L1 - P);
            Q = Q - g * Q;
            R = R + g * (L1 - R);
            minor = capped;
        }
        lambda = std::log2(minor) + bias;
    }
    const int top = pyramid.Levels() - 1;
    int fine = 0, coarse = 0;
    double share = 0; // of the coarser level
    if (lambda >= top) {
        fine = coarse = top;
    } else if (lambda > 0) {
        fine = static_cast<int>(std::floor(lambda));
        coarse = fine + 1;
        share = lambda - fine;
    }
    const auto average = [&](int l, double channel[3]) {
        const Bitmap &level = pyramid.At(l);
        const int W = level.Width(), H = level.Height();
        if (W == 1 && H == 1) {
            for (int k = 0; k < 3; ++k)
                channel[k] = level.ScanLine(0)[k];
            return;
        }
        const double s = 1.0 / std::pow(2.0, l);
        const double A = R * s * s + 1, B = -2 * Q * s * s, C = P * s * s + 1, F = A * C - B * B / 4;
        const double uc = f.U * s, vc = f.V * s;
        double sums[3] = {0, 0, 0}, weights = 0;
        const int top = static_cast<int>(std::floor(vc - std::sqrt(A))) - 3;
        const int bottom = static_cast<int>(std::ceil(vc + std::sqrt(A))) + 3;
        const int left = static_cast<int>(std::floor(uc - std::sqrt(C))) - 3;
        const int right = static_cast<int>(std::ceil(uc + std::sqrt(C))) + 3;
        for (int j = top; j <= bottom; ++j)
            for (int i = left; i <= right; ++i) {
                const double x = (i + 0.5) - uc, y = (j + 0.5) - vc;
                const double r2 = (A * x * x + B * x * y + C * y * y) / F;
                if (!(r2 < 1))
                    continue;
                const int k = std::max(0, static_cast<int>(std::floor(128 * r2)));
                const double w = std::exp(-2.0 * k / 127) - std::exp(-2.0);
                const std::uint8_t *texel = level.ScanLine(std::clamp(j, 0, H - 1)) + 3 * std::clamp(i, 0, W - 1);
                for (int c = 0; c < 3; ++c)
                    sums[c] += w * texel[c];
                weights += w;
            }
        for (int c = 0; c < 3; ++c)
            channel[c] = sums[c] / weights;
    };
    double a[3], b[3];
    average(fine, a);
    if (share != 0) {
        average(coarse, b);
        for (int c = 0; c < 3; ++c)
            a[c] = (1 - share) * a[c] + share * b[c];
    }
    const auto round = [](double value) { return static_cast<int>(std::floor(value + 0.5)); };
    return {round(a[0]), round(a[1]), round(a[2])};
}
} // namespace

class TestEwa : public QObject {
    Q_OBJECT
private slots:
    void passFollowsTheDefinition_data();
    void passFollowsTheDefinition();
    void workedExample();
    void biasShiftsTheLevel_data();
    void biasShiftsTheLevel();
    void capDecidesAGrazingPixel();
};

void TestEwa::passFollowsTheDefinition_data()
{
    QTest::addColumn<Bitmap>("texture");
    QTest::addColumn<double>("alfa");
    QTest::addColumn<double>("beta");
    QTest::addColumn<double>("window");
    QTest::addColumn<int>("cap");
    QTest::addColumn<double>("bias");
    const Bitmap varied = Varied(37, 23), fine = Checkerboard(64, 1), small = Checkerboard(8, 2);
    QTest::newRow("default view, texture not square") << varied << 30.0 << 25.0 << 0.1 << 8 << 0.0;
    QTest::newRow("grazing, beta 8") << Varied(256, 256) << 30.0 << 8.0 << 0.1 << 8 << 0.0;
    QTest::newRow("grazing, fine checkerboard") << fine << 30.0 << 8.0 << 0.1 << 8 << 0.0;
    QTest::newRow("small checkerboard, magnified to its edges") << small << 30.0 << 25.0 << 0.25 << 8 << 0.0;
    QTest::newRow("horizon in view: footprints up to the top level") << varied << 200.0 << 6.0 << 0.3 << 8 << 0.0;
    QTest::newRow("grazing, cap 1") << fine << 30.0 << 8.0 << 0.1 << 1 << 0.0;
    QTest::newRow("grazing, cap 16") << Varied(256, 256) << 30.0 << 8.0 << 0.1 << 16 << 0.0;
    QTest::newRow("grazing, bias -2.75") << Varied(256, 256) << 30.0 << 8.0 << 0.1 << 8 << -2.75;
    QTest::newRow("default view, bias +1.5") << varied << 30.0 << 25.0 << 0.1 << 4 << 1.5;
}

// Every pixel of the EWA pass against the definition evaluated here, and
// white exactly where the render pass leaves the square.
void TestEwa::passFollowsTheDefinition()
{
    QFETCH(Bitmap, texture);
    QFETCH(double, alfa);
    QFETCH(double, beta);
    QFETCH(double, window);
    QFETCH(int, cap);
    QFETCH(double, bias);
    ViewState view = SquareWindowView(alfa, beta, 40, window);
    view.SetImageSize(300, 300);
    MipPyramid pyramid(texture);
    SamplingOptions options;
    options.Mode = SamplingMode::Ewa;
    options.MaxAniso = cap;
    options.LodBias = bias;
    RenderSampled(view, &texture, options, pyramid);
    int drawn = 0;
    for (int row = 0; row < 300; ++row)
        for (int column = 0; column < 300; ++column) {
            const PixelMapping m = MapPixel(view, &texture, column, row);
            Bgr expected = {255, 255, 255};
            if (m.Status == PixelStatus::Drawn) {
                ++drawn;
                TexelFootprint f = FootprintAt(view, texture.Width(), texture.Height(), column, row);
                f.U = m.ColumnIndex;
                f.V = m.RowIndex;
                expected = EwaByDefinition(pyramid, f, cap, bias);
            }
            const Bgr got = At(view.Image, column, row);
            if (got != expected)
                QFAIL(qPrintable(QString("pixel %1, %2: %3 %4 %5, the definition gives %6 %7 %8")
                                     .arg(column)
                                     .arg(row)
                                     .arg(got.blue)
                                     .arg(got.green)
                                     .arg(got.red)
                                     .arg(expected.blue)
                                     .arg(expected.green)
                                     .arg(expected.red)));
        }
    QVERIFY(drawn > 5000);
}

// The worked example of the documentation: the default view, pixel
// (250, 260), a 2048-texel texture whose texel (i, j) has blue i mod 256,
// green j mod 256, red 90, the cap 2.
void TestEwa::workedExample()
{
    Bitmap texture(2048, 2048);
    for (int j = 0; j < 2048; ++j)
        for (int i = 0; i < 2048; ++i) {
            std::uint8_t *p = texture.ScanLine(j) + 3 * i;
            p[0] = static_cast<std::uint8_t>(i % 256);
            p[1] = static_cast<std::uint8_t>(j % 256);
            p[2] = 90;
        }
    ViewState view = SquareWindowView(30, 25, 50, 0.1);
    view.PreparePass();
    const TexelFootprint f = FootprintAt(view, 2048, 2048, 250, 260);
    const EwaEllipse e = EwaEllipseOf(f, 2);
    QCOMPARE(qRound(e.Major * 1e4), 24711);
    QCOMPARE(qRound(e.Minor * 1e4), 10142);
    QCOMPARE(qRound(e.CappedMinor * 1e4), 12356);
    SamplingOptions options;
    options.Mode = SamplingMode::Ewa;
    options.MaxAniso = 2;
    QCOMPARE(qRound(LevelOfDetail(f, options) * 1e4), 3052);
    const EwaTerms level0 = EwaTermsOn(e, 1), level1 = EwaTermsOn(e, 0.5);
    QCOMPARE(qRound(level0.A * 1e4), 36003);
    QCOMPARE(qRound(level0.B * 1e4), -38805);
    QCOMPARE(qRound(level0.C * 1e4), 60328);
    QCOMPARE(qRound(level0.F * 1e4), 179556);
    QCOMPARE(qRound(level1.F * 1e4), 34909);
    MipPyramid pyramid(texture);
    std::vector<SampleSite> sites = SamplesOf(view, texture, pyramid, options, 250, 260);
    QCOMPARE(std::count_if(sites.begin(), sites.end(), [](const SampleSite &s) { return s.Level == 0; }), 14);
    QCOMPARE(std::count_if(sites.begin(), sites.end(), [](const SampleSite &s) { return s.Level == 1; }), 6);
    double shares = 0;
    for (const SampleSite &site : sites)
        shares += site.Weight;
    QVERIFY(std::abs(shares - 1) < 1e-12);
    const Colour colour = Ewa(pyramid, f, 2);
    QCOMPARE(qRound(colour.Blue * 1e4), 677099);
    QCOMPARE(qRound(colour.Green * 1e4), 2485671);
    ViewState pass = SquareWindowView(30, 25, 50, 0.1);
    options.MaxAniso = 2;
    RenderSampled(pass, &texture, options, pyramid);
    QCOMPARE(At(pass.Image, 250, 260), (Bgr{68, 249, 90}));
}

void TestEwa::biasShiftsTheLevel_data()
{
    QTest::addColumn<SamplingMode>("mode");
    QTest::addColumn<double>("bias");
    QTest::addColumn<int>("onWhite");
    QTest::addColumn<int>("onBlack");
    // Seen straight down at one texel a pixel, lambda is 0: level 0 alone.
    // Level 1 of one-texel squares is grey, (2 * 255 + 2) / 4 = 128 in whole
    // numbers. The sample point lies a quarter texel right of and below its
    // texel's corner: bilinear weighs its own texel 3/4 each way, so mipmap
    // gives 0.625 of its own colour and 0.375 of the other, 159.375 or
    // 95.625. Anisotropic capped at one probe takes the mipmap's lookup. A
    // bias of f < 1 blends 1 - f of that with f of 128.
    QTest::newRow("mipmap, no bias: level 0") << SamplingMode::Mipmap << 0.0 << 159 << 96;
    QTest::newRow("mipmap, sharper stays on level 0") << SamplingMode::Mipmap << -1.75 << 159 << 96;
    QTest::newRow("mipmap, +1/4: a quarter of level 1") << SamplingMode::Mipmap << 0.25 << 152 << 104;
    QTest::newRow("mipmap, +1/2: half of level 1") << SamplingMode::Mipmap << 0.5 << 144 << 112;
    QTest::newRow("mipmap, +1: level 1 alone") << SamplingMode::Mipmap << 1.0 << 128 << 128;
    QTest::newRow("mipmap, +4: the top level") << SamplingMode::Mipmap << 4.0 << 128 << 128;
    QTest::newRow("anisotropic, no bias: level 0") << SamplingMode::Anisotropic << 0.0 << 159 << 96;
    QTest::newRow("anisotropic, sharper stays on level 0") << SamplingMode::Anisotropic << -4.0 << 159 << 96;
    QTest::newRow("anisotropic, +1/4: a quarter of level 1") << SamplingMode::Anisotropic << 0.25 << 152 << 104;
    QTest::newRow("anisotropic, +1/2: half of level 1") << SamplingMode::Anisotropic << 0.5 << 144 << 112;
    QTest::newRow("anisotropic, +1: level 1 alone") << SamplingMode::Anisotropic << 1.0 << 128 << 128;
}

// The bias moves the level read by its number of levels, on a one-texel
// checkerboard whose levels from 1 on are grey.
void TestEwa::biasShiftsTheLevel()
{
    QFETCH(SamplingMode, mode);
    QFETCH(double, bias);
    QFETCH(int, onWhite);
    QFETCH(int, onBlack);
    const Bitmap texture = Checkerboard(32, 1);
    ViewState view;
    view.SetImageSize(32, 32);
    view.AlfaView = 90;
    view.BetaView = 90;
    view.CenterDist = 50;
    // From 50 units up, window x maps to plane x = 50 x: the square is 0.4 wide;
    // the sample points sit a quarter texel right of and below the corners.
    const double quarter = 0.25 * 0.4 / 32;
    view.X1 = -0.2 + quarter;
    view.X2 = 0.2 + quarter;
    view.Y2 = 0.2 - quarter;
    view.Y1 = -0.2 - quarter;
    SamplingOptions options;
    options.Mode = mode;
    options.MaxAniso = 1;
    options.LodBias = bias;
    MipPyramid pyramid;
    RenderSampled(view, &texture, options, pyramid);
    // Away from the clamped edges: every pixel's value is its own texel's
    // blend, and the light and dark ones alternate like the squares.
    for (int row = 2; row < 30; ++row)
        for (int column = 2; column < 30; ++column) {
            const int value = At(view.Image, column, row).blue;
            const int neighbour = At(view.Image, column + 1, row).blue;
            const bool light = value == onWhite && neighbour == onBlack;
            const bool dark = value == onBlack && neighbour == onWhite;
            if (!light && !dark)
                QFAIL(qPrintable(QString("pixel %1, %2: %3 beside %4").arg(column).arg(row).arg(value).arg(neighbour)));
        }
}

// Looking along the rows of four-texel stripes that run away from the eye,
// a grazing pixel's footprint is twenty times longer than wide. Under the cap
// 16 EWA keeps the stripe the sample point lies in; the cap 1 makes the
// ellipse a disc as wide as it is long, read from a level where the stripes
// have become grey.
void TestEwa::capDecidesAGrazingPixel()
{
    Bitmap texture(1024, 1024);
    for (int r = 0; r < 1024; ++r)
        for (int c = 0; c < 1024; ++c)
            std::memset(texture.ScanLine(r) + 3 * c, (c / 4) % 2 ? 0 : 255, 3);
    ViewState view = SquareWindowView(90, 3, 50, 0.1);
    view.PreparePass();
    // A pixel of the middle row whose sample point lies mid-stripe.
    int column = 300;
    TexelFootprint f;
    for (; column < 400; ++column) {
        f = FootprintAt(view, 1024, 1024, column, 300);
        const double across = std::fmod(f.U, 4);
        if (f.InFront && across > 1.5 && across < 2.5)
            break;
    }
    QVERIFY(column < 400);
    const EwaEllipse uncapped = EwaEllipseOf(f, 16);
    QVERIFY2(uncapped.Major > 16 * uncapped.Minor, "the pixel is not grazing enough");
    const int stripe = (static_cast<int>(f.U) / 4) % 2 ? 0 : 255;
    const auto colourUnder = [&](int cap) {
        ViewState pass = SquareWindowView(90, 3, 50, 0.1);
        SamplingOptions options;
        options.Mode = SamplingMode::Ewa;
        options.MaxAniso = cap;
        MipPyramid pyramid;
        RenderSampled(pass, &texture, options, pyramid);
        return At(pass.Image, column, 300).blue;
    };
    const int sharp = colourUnder(16), round = colourUnder(1);
    QVERIFY2(std::abs(sharp - stripe) < 40, qPrintable(QString("cap 16 gives %1 on a stripe of %2").arg(sharp).arg(stripe)));
    QCOMPARE(round, 128);
    QVERIFY(colourUnder(4) != sharp);
}

QTEST_APPLESS_MAIN(TestEwa)
#include "tst_ewa.moc"

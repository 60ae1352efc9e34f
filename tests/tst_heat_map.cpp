// The heat map and its two ground truths: the blended truth against its
// samples evaluated one by one as defined, its worked example, the heat map
// band by band against its definition, and where the filters beat the point
// sample.
#include "BlendedTruth.h"
#include "KeptTruth.h"
#include "HeatPixel.h"
#include "PictureRows.h"
#include "LinearLight.h"
#include "MipPyramid.h"
#include "RowBands.h"
#include "Sampling.h"
#include "SamplingPictures.h"
#include "TestTextures.h"
#include "TextureLoader.h"
#include "VectorUnit.h"
#include "ViewParameters.h"
#include "ViewState.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
// Texel (i, j) of `texture`, channel k: clamped to the edge, or wrapped.
double TexelAt(const Bitmap &texture, long long i, long long j, int k, bool repeat, bool linear)
{
    const long long W = texture.Width(), H = texture.Height();
    i = repeat ? ((i % W) + W) % W : std::clamp(i, 0LL, W - 1);
    j = repeat ? ((j % H) + H) % H : std::clamp(j, 0LL, H - 1);
    const int byte = texture.ScanLine(static_cast<int>(j))[3 * i + k];
    return linear ? SrgbToLinear(byte / 255.0) : byte;
}

// The bilinear reconstruction at texel point (u, v) as defined: s = u - 1/2,
// t = v - 1/2, the four texels around, weights a = s - floor(s), b likewise;
// on the tiled plane at (u mod Wt, v mod Ht).
double Blended(const Bitmap &texture, double u, double v, int k, bool repeat, bool linear)
{
    if (repeat) {
        u = std::fmod(u, texture.Width());
        v = std::fmod(v, texture.Height());
    }
    const double s = u - 0.5, t = v - 0.5;
    const double i = std::floor(s), j = std::floor(t), a = s - i, b = t - j;
    const auto T = [&](double di, double dj) {
        return TexelAt(texture, static_cast<long long>(i + di), static_cast<long long>(j + dj), k, repeat, linear);
    };
    return (1 - b) * ((1 - a) * T(0, 0) + a * T(1, 0)) + b * ((1 - a) * T(0, 1) + a * T(1, 1));
}

// Pixel (c, r) of the blended truth, sample by sample as defined: each
// sample at the supersampled mode's pixel position, its texel point that of
// FootprintAt there, white off the square (or the plane), the values added
// row by row, each row from the left, the mean rounded half up.
Bgr BlendedPixel(const ViewState &view, const Bitmap &texture, int c, int r, int k, bool repeat, bool linear)
{
    const int Wt = texture.Width(), Ht = texture.Height();
    double sum[3] = {0, 0, 0};
    for (int j = 0; j < k; ++j)
        for (int i = 0; i < k; ++i) {
            const TexelFootprint f = FootprintAt(view, Wt, Ht, (c + (i + 0.5) / k) - 0.5, (r + (j + 0.5) / k) - 0.5);
            const bool on = f.InFront && (repeat ? std::isfinite(f.U) && std::isfinite(f.V)
                                                 : f.U >= 0 && f.U < Wt && f.V >= 0 && f.V < Ht);
            for (int channel = 0; channel < 3; ++channel)
                sum[channel] += on ? Blended(texture, f.U, f.V, channel, repeat, linear) : linear ? 1.0 : 255.0;
        }
    int value[3];
    for (int channel = 0; channel < 3; ++channel) {
        const double mean = sum[channel] / (k * k);
        value[channel] = static_cast<int>(std::floor((linear ? LinearToSrgb(mean) * 255 : mean) + 0.5));
    }
    return {value[0], value[1], value[2]};
}

ViewState View(double alfa, double beta, double distance, double x1, double x2, double y1, double y2, int width,
               int height)
{
    ViewState view;
    view.SetImageSize(width, height);
    SetViewParameters(view, {alfa, beta, distance, x1, x2, y1, y2});
    view.PreparePass();
    return view;
}
} // namespace

class TestHeatMap : public QObject {
    Q_OBJECT
private slots:
    void heatColours_data();
    void heatColours();
    void errorHeatMap();
    void blendedTruthAsDefined_data();
    void blendedTruthAsDefined();
    void blendedTruthWorkedExample_data();
    void blendedTruthWorkedExample();
    void heatMapGreyOffTheSquare();
    void heatMapInBands_data();
    void heatMapInBands();
    void filtersBeatNearestOnTheStartView();
    void truthKeptWhileOnlyTheModeChanges_data();
    void truthKeptWhileOnlyTheModeChanges();
    void stoppedHeatMapKeepsNoTruth();
    void onePixelAsThePicturesHaveIt();
};

void TestHeatMap::blendedTruthAsDefined_data()
{
    QTest::addColumn<double>("alfa");
    QTest::addColumn<double>("beta");
    QTest::addColumn<double>("window");
    QTest::addColumn<int>("k");
    QTest::addColumn<bool>("repeat");
    QTest::addColumn<bool>("linear");
    QTest::newRow("default view, 16 x 16") << 30.0 << 25.0 << 0.1 << 16 << false << false;
    QTest::newRow("the square's edges, 3 x 3") << 120.0 << 35.0 << 0.4 << 3 << false << false;
    QTest::newRow("in linear light, 5 x 5") << 30.0 << 25.0 << 0.3 << 5 << false << true;
    QTest::newRow("horizon in view, repeat, 4 x 4") << 200.0 << 6.0 << 0.3 << 4 << true << false;
    QTest::newRow("eye below the plane, repeat, linear light") << 75.0 << -35.0 << 0.2 << 2 << true << true;
}

// Every pixel of the pass, drawn in bands on each vector unit, against its
// samples evaluated one by one as defined, on a texture of odd sizes.
void TestHeatMap::blendedTruthAsDefined()
{
    QFETCH(double, alfa);
    QFETCH(double, beta);
    QFETCH(double, window);
    QFETCH(int, k);
    QFETCH(bool, repeat);
    QFETCH(bool, linear);
    const Bitmap texture = Varied(37, 23);
    ViewState view = View(alfa, beta, 40, -window, window, -window, window, 48, 40);
    Bitmap expected(48, 40);
    int drawn = 0;
    for (int r = 0; r < 40; ++r)
        for (int c = 0; c < 48; ++c) {
            const Bgr pixel = BlendedPixel(view, texture, c, r, k, repeat, linear);
            std::uint8_t *to = expected.ScanLine(r) + 3 * c;
            to[0] = static_cast<std::uint8_t>(pixel.blue);
            to[1] = static_cast<std::uint8_t>(pixel.green);
            to[2] = static_cast<std::uint8_t>(pixel.red);
            drawn += !(pixel == Bgr{255, 255, 255});
        }
    QVERIFY(drawn > 200);
    const auto best = qScopeGuard([] { SetVectorUnit(BestVectorUnit()); });
    for (const VectorUnit unit : AllVectorUnits) {
        if (!SetVectorUnit(unit))
            continue;
        const BlendedSupersampler truth(view, texture, k, linear, repeat);
        Bitmap picture(48, 40);
        for (int first = 0; first < 40; first += 7)
            truth.Draw(first, std::min(40, first + 7), picture, 0);
        for (int r = 0; r < 40; ++r)
            for (int c = 0; c < 48; ++c)
                QVERIFY2(At(picture, c, r) == At(expected, c, r),
                         qPrintable(QString("%1, pixel (%2, %3)")
                                        .arg(unit == VectorUnit::Avx2 ? "AVX2" : "baseline")
                                        .arg(c)
                                        .arg(r)));
    }
}

void TestHeatMap::blendedTruthWorkedExample_data()
{
    QTest::addColumn<bool>("repeat");
    QTest::addColumn<int>("first");  // the pixel over the first column
    QTest::addColumn<int>("second"); // over the second
    // Between the centres at 1/2 and 3/2 the blend rises from 0 to 200: the
    // first texel's left half lies beyond its centre (clamped to 0), its
    // right half averages 50: 25; the second texel 150 and 200: 175. Tiled,
    // the first texel's left half falls from 100 to 0 towards the centre of
    // the second texel of the tile before it: 50 and 150.
    QTest::newRow("the square") << false << 25 << 175;
    QTest::newRow("the tiled plane") << true << 50 << 150;
}

// A texture of two columns, blue 0 and 200, seen straight down at one texel a
// pixel, each pixel's area its texel.
void TestHeatMap::blendedTruthWorkedExample()
{
    QFETCH(bool, repeat);
    QFETCH(int, first);
    QFETCH(int, second);
    Bitmap texture(2, 2);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            std::memset(texture.ScanLine(r) + 3 * c, c == 0 ? 0 : 200, 3);
    // From 50 units up, window x maps to plane x = 50 x: the square, 20
    // units, is 0.4 wide; with two pixels across, each texel's centre is a
    // pixel's sample point (a pixel's area reaches half a pixel either way).
    ViewState view = View(90, 90, 50, -0.1, 0.3, -0.3, 0.1, 2, 2);
    RenderBlendedTruth(view, texture, GroundTruthSamples, false, repeat);
    for (int r = 0; r < 2; ++r) {
        QCOMPARE(At(view.Image, 0, r).blue, first);
        QCOMPARE(At(view.Image, 1, r).blue, second);
    }
    // The squares give each texel's own colour.
    ViewState squares = View(90, 90, 50, -0.1, 0.3, -0.3, 0.1, 2, 2);
    MipPyramid pyramid;
    RenderSampled(squares, &texture, {SamplingMode::Supersampled, 16, GroundTruthSamples, 0, false, repeat}, pyramid);
    QCOMPARE(At(squares.Image, 0, 0).blue, 0);
    QCOMPARE(At(squares.Image, 1, 0).blue, 200);
}

// The heat map's pixels that neither picture covers are grey, off the scale,
// and the mean counts only the covered ones: the ground truth against
// itself has no error, over as many pixels as are not grey.
void TestHeatMap::heatMapGreyOffTheSquare()
{
    const Bitmap texture = SelfNamingTexture(64, 64);
    ViewState view = SquareWindowView(30, 25, 50, 0.25);
    view.SetImageSize(200, 200);
    MipPyramid pyramid;
    LabPicture picture;
    picture.Sampling = {SamplingMode::Supersampled, 8, GroundTruthSamples};
    picture.Error = true;
    picture.Truth = GroundTruth::Squares;
    const LabPictureFacts facts = RenderLabPicture(view, &texture, picture, pyramid);
    long long black = 0, grey = 0;
    for (int row = 0; row < 200; ++row)
        for (int column = 0; column < 200; ++column) {
            const Bgr pixel = At(view.Image, column, row);
            black += pixel == Bgr{0, 0, 0};
            grey += pixel == Bgr{210, 210, 210};
        }
    QCOMPARE(black + grey, 200LL * 200);
    QVERIFY(black > 1000 && grey > 1000);
    QCOMPARE(facts.CoveredPixels, black);
    QCOMPARE(facts.MeanError, 0.0);
    // Every grey pixel is white in both pictures: nothing of the square in it.
    ViewState plain = SquareWindowView(30, 25, 50, 0.25);
    plain.SetImageSize(200, 200);
    RenderSampled(plain, &texture, picture.Sampling, pyramid);
    for (int row = 0; row < 200; ++row)
        for (int column = 0; column < 200; ++column)
            if (At(view.Image, column, row) == Bgr{210, 210, 210})
                QCOMPARE(At(plain.Image, column, row), (Bgr{255, 255, 255}));
}

void TestHeatMap::heatMapInBands_data()
{
    QTest::addColumn<SamplingOptions>("options");
    QTest::addColumn<double>("beta");
    QTest::addColumn<int>("right"); // the right side's mode of a split, -1 for none
    QTest::newRow("nearest") << SamplingOptions{SamplingMode::Nearest, 8, 4} << 25.0 << -1;
    QTest::newRow("bilinear") << SamplingOptions{SamplingMode::Bilinear, 8, 4} << 25.0 << -1;
    QTest::newRow("mipmap, horizon in view") << SamplingOptions{SamplingMode::Mipmap, 8, 4} << 6.0 << -1;
    QTest::newRow("anisotropic 8") << SamplingOptions{SamplingMode::Anisotropic, 8, 4} << 25.0 << -1;
    QTest::newRow("ewa, biased, horizon in view") << SamplingOptions{SamplingMode::Ewa, 4, 4, 0.75} << 6.0 << -1;
    QTest::newRow("supersampled 3, horizon in view") << SamplingOptions{SamplingMode::Supersampled, 8, 3} << 6.0 << -1;
    QTest::newRow("supersampled 16") << SamplingOptions{SamplingMode::Supersampled, 8, 16} << 25.0 << -1;
    QTest::newRow("affine") << SamplingOptions{SamplingMode::Affine, 8, 4} << 25.0 << -1;
    QTest::newRow("forward") << SamplingOptions{SamplingMode::Forward, 8, 4} << 25.0 << -1;
    SamplingOptions linear{SamplingMode::Mipmap, 8, 4};
    linear.LinearLight = true;
    QTest::newRow("mipmap, linear light, horizon in view") << linear << 6.0 << -1;
    linear.Mode = SamplingMode::Supersampled;
    QTest::newRow("supersampled 4, linear light, horizon in view") << linear << 6.0 << -1;
    linear.Mode = SamplingMode::Nearest;
    QTest::newRow("nearest, ground truth in linear light") << linear << 25.0 << -1;
    // The tiled plane, with the ground truth tiled too.
    const auto tiled = [](SamplingMode mode, int samples) {
        SamplingOptions options{mode, 8, samples};
        options.Repeat = true;
        return options;
    };
    QTest::newRow("nearest, repeat, horizon in view") << tiled(SamplingMode::Nearest, 4) << 6.0 << -1;
    QTest::newRow("supersampled 3, repeat, horizon in view") << tiled(SamplingMode::Supersampled, 3) << 6.0 << -1;
    QTest::newRow("ewa, repeat, horizon in view") << tiled(SamplingMode::Ewa, 4) << 6.0 << -1;
    QTest::newRow("affine, repeat") << tiled(SamplingMode::Affine, 4) << 25.0 << -1;
    QTest::newRow("forward, repeat") << tiled(SamplingMode::Forward, 4) << 25.0 << -1;
    const int ewa = int(SamplingMode::Ewa), nearest = int(SamplingMode::Nearest);
    QTest::newRow("split: mipmap | ewa, horizon in view") << SamplingOptions{SamplingMode::Mipmap, 8, 4} << 6.0 << ewa;
    QTest::newRow("split: supersampled 3 | nearest, repeat") << tiled(SamplingMode::Supersampled, 3) << 6.0 << nearest;
    QTest::newRow("split: affine | forward") << SamplingOptions{SamplingMode::Affine, 8, 4} << 25.0
                                             << int(SamplingMode::Forward);
    linear.Mode = SamplingMode::Bilinear;
    QTest::newRow("split: bilinear in linear light | supersampled 4") << linear << 25.0
                                                                       << int(SamplingMode::Supersampled);
}

// The heat map as its definition reads, whole pictures at a time: the
// mode's picture (split at the divider when it has a right side) and the
// ground truth (the blended one, or the supersampled mode), each rendered whole; a pixel covered when a pass of the
// side's own mode, or of the ground truth, over a black texture of the
// texture's size leaves it other than white.
LabPictureFacts HeatMapAsDefined(ViewState &view, const Bitmap &texture, LabPicture picture, MipPyramid &pyramid)
{
    const int W = view.Image.Width(), H = view.Image.Height();
    picture.Error = false;
    ViewState truth = view;
    RenderLabPicture(view, &texture, picture, pyramid);
    SamplingOptions truthMode{SamplingMode::Supersampled, 8, GroundTruthSamples, 0, picture.Sampling.LinearLight,
                              picture.Sampling.Repeat};
    if (picture.Truth == GroundTruth::Blended)
        RenderBlendedTruth(truth, texture, GroundTruthSamples, truthMode.LinearLight, truthMode.Repeat);
    else
        RenderSampled(truth, &texture, truthMode, pyramid);
    const int divider = picture.Right ? std::clamp(picture.Divider, 0, W) : W;
    const Bitmap black(texture.Width(), texture.Height());
    std::vector<std::uint8_t> covered(static_cast<std::size_t>(W) * H, 0);
    const auto mark = [&](SamplingOptions mode, int first, int end) {
        mode.LinearLight = false;
        ViewState pass = view;
        MipPyramid blackPyramid;
        RenderSampled(pass, &black, mode, blackPyramid);
        for (int row = 0; row < H; ++row)
            for (int column = first; column < end; ++column) {
                const std::uint8_t *pixel = pass.Image.ScanLine(row) + 3 * column;
                if (pixel[0] != 255 || pixel[1] != 255 || pixel[2] != 255)
                    covered[static_cast<std::size_t>(row) * W + column] = 1;
            }
    };
    mark(picture.Sampling, 0, divider);
    if (picture.Right)
        mark(*picture.Right, divider, W);
    mark(truthMode, 0, W);
    return ErrorHeatMap(view.Image, truth.Image, covered, divider);
}

// The heat map drawn band by band (bands of two and three rows under a
// watch, 67 rows) is its definition's, byte for byte, with the same facts,
// against either ground truth; a split picture's too, each side's mean on
// its own.
void TestHeatMap::heatMapInBands()
{
    QFETCH(SamplingOptions, options);
    QFETCH(double, beta);
    QFETCH(int, right);
    const Bitmap texture = SelfNamingTexture(64, 48);
    ViewState view = SquareWindowView(30, beta, 50, 0.25);
    view.SetImageSize(90, 67);
    MipPyramid pyramid;
    LabPicture picture;
    picture.Sampling = options;
    picture.Error = true;
    if (right >= 0) {
        picture.Right = options;
        picture.Right->Mode = static_cast<SamplingMode>(right);
        picture.Divider = 37;
    }
    for (const GroundTruth truth : AllGroundTruths) {
        picture.Truth = truth;
        ViewState defined = view, banded = view;
        const LabPictureFacts whole = HeatMapAsDefined(defined, texture, picture, pyramid);
        RowBandWatch watch;
        LabPictureFacts inBands;
        {
            const RowBandScope watched(watch);
            inBands = RenderLabPicture(banded, &texture, picture, pyramid);
        }
        QCOMPARE(watch.RowsDone.load(), 67LL);
        for (int row = 0; row < 67; ++row)
            QVERIFY2(std::memcmp(defined.Image.ScanLine(row), banded.Image.ScanLine(row), 3 * 90) == 0,
                     qPrintable(QString("%1, row %2").arg(GroundTruthName(truth).data()).arg(row)));
        QVERIFY(inBands.HasError);
        QVERIFY(whole.CoveredPixels > 0);
        QCOMPARE(inBands.CoveredPixels, whole.CoveredPixels);
        QCOMPARE(inBands.MeanError, whole.MeanError);
        QCOMPARE(inBands.MeanErrorLeft, whole.MeanErrorLeft);
        QCOMPARE(inBands.MeanErrorRight, whole.MeanErrorRight);
        QCOMPARE(inBands.LargestError, whole.LargestError);
    }
}

// The start view (angles 30 and 25, distance 50, window -0.1 to 0.1, 600 x
// 600) over the bundled texture, magnified: against the texels blended,
// bilinear, mipmap and anisotropic err less than nearest, each mean taken as
// the heat map takes it.
void TestHeatMap::filtersBeatNearestOnTheStartView()
{
    const Bitmap texture = LoadTexture(QCoreApplication::applicationDirPath() + "/Sm_Defence.bmp");
    QCOMPARE(texture.Width(), 256);
    ViewState view = View(30, 25, 50, -0.1, 0.1, -0.1, 0.1, 600, 600);
    ViewState truth = view;
    RenderBlendedTruth(truth, texture, GroundTruthSamples);
    const SamplingOptions samples{SamplingMode::Supersampled, 16, GroundTruthSamples};
    const std::vector<std::uint8_t> truthCovers = CoverageOf(view, 256, 256, samples);
    const auto meanError = [&](SamplingMode mode) {
        ViewState picture = view;
        MipPyramid pyramid;
        RenderSampled(picture, &texture, {mode}, pyramid);
        std::vector<std::uint8_t> covered = CoverageOf(view, 256, 256, {mode});
        for (std::size_t at = 0; at < covered.size(); ++at)
            covered[at] |= truthCovers[at];
        return ErrorHeatMap(picture.Image, truth.Image, covered, 600).MeanError;
    };
    const double nearest = meanError(SamplingMode::Nearest), bilinear = meanError(SamplingMode::Bilinear),
                 mipmap = meanError(SamplingMode::Mipmap), anisotropic = meanError(SamplingMode::Anisotropic);
    const QString figures =
        QString("nearest %1, bilinear %2, mipmap %3, anisotropic %4").arg(nearest).arg(bilinear).arg(mipmap).arg(anisotropic);
    QVERIFY2(bilinear < nearest && mipmap < nearest && anisotropic < nearest, qPrintable(figures));
}

// One pixel's figures for the inspector, from its row alone: the split
// picture's colour, the ground truth's (for texels as squares, the
// supersampled 16 x 16 picture's), their error, and the heat map's colour of
// it where covered, grey elsewhere.
void TestHeatMap::onePixelAsThePicturesHaveIt()
{
    const Bitmap texture = SelfNamingTexture(64, 48);
    ViewState view = SquareWindowView(30, 25, 50, 0.25);
    view.SetImageSize(90, 67);
    MipPyramid pyramid;
    LabPicture picture;
    picture.Sampling = {SamplingMode::Mipmap, 8, 4};
    picture.Right = SamplingOptions{SamplingMode::Nearest, 8, 4};
    picture.Divider = 37;
    picture.Truth = GroundTruth::Squares;
    ViewState split = view, truth = view, heat = view;
    RenderLabPicture(split, &texture, picture, pyramid);
    RenderLabPicture(truth, &texture, OneModePicture(GroundTruthOf(picture.Sampling)), pyramid);
    LabPicture heatMap = picture;
    heatMap.Error = true;
    RenderLabPicture(heat, &texture, heatMap, pyramid);
    int covered = 0, erring = 0;
    for (int row = 0; row < 67; row += 3)
        for (int column = 0; column < 90; column += 4) {
            const HeatPixel pixel = InspectHeatPixel(split, texture, picture, pyramid, column, row);
            const Bgr mode = At(split.Image, column, row), truthColour = At(truth.Image, column, row);
            QCOMPARE(pixel.Mode, (Rgb{mode.red, mode.green, mode.blue}));
            QCOMPARE(pixel.Truth, (Rgb{truthColour.red, truthColour.green, truthColour.blue}));
            QCOMPARE(pixel.Error, std::max({std::abs(mode.red - truthColour.red),
                                            std::abs(mode.green - truthColour.green),
                                            std::abs(mode.blue - truthColour.blue)}));
            const Rgb shown = pixel.Covered ? HeatColour(pixel.Error) : HeatOutsideColour;
            const Bgr onMap = At(heat.Image, column, row);
            QCOMPARE(shown, (Rgb{onMap.red, onMap.green, onMap.blue}));
            covered += pixel.Covered;
            erring += pixel.Error > 0;
        }
    QVERIFY(covered > 50 && erring > 20);
}

void TestHeatMap::heatColours_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");
    QTest::newRow("none: black") << 0 << 0 << 0 << 0;
    QTest::newRow("8: half way to blue, 127.5 up") << 8 << 0 << 0 << 128;
    QTest::newRow("16: blue") << 16 << 0 << 0 << 255;
    QTest::newRow("24: between blue and red") << 24 << 128 << 0 << 128;
    QTest::newRow("30: 14 of 16 steps to red") << 30 << 223 << 0 << 32;
    QTest::newRow("32: red") << 32 << 255 << 0 << 0;
    QTest::newRow("48: half way to yellow") << 48 << 255 << 128 << 0;
    QTest::newRow("64: yellow") << 64 << 255 << 255 << 0;
    QTest::newRow("255: still yellow") << 255 << 255 << 255 << 0;
}

void TestHeatMap::heatColours()
{
    QFETCH(int, error);
    QFETCH(int, red);
    QFETCH(int, green);
    QFETCH(int, blue);
    QCOMPARE(HeatColour(error), (Rgb{red, green, blue}));
}

void TestHeatMap::errorHeatMap()
{
    // Errors 0, 30 (the largest channel difference, not their sum) and 255 on
    // covered pixels; a fourth pixel that neither picture covers is grey and
    // counts for nothing, whatever its bytes. The divider after the second
    // pixel splits the means: (0 + 30) / 2 left, 255 / 1 right.
    Bitmap picture(4, 1), truth(4, 1);
    const std::uint8_t mine[12] = {0, 0, 0, 10, 20, 30, 255, 255, 255, 255, 255, 255};
    const std::uint8_t true_[12] = {0, 0, 0, 20, 0, 0, 0, 0, 0, 0, 0, 0};
    std::memcpy(picture.ScanLine(0), mine, 12);
    std::memcpy(truth.ScanLine(0), true_, 12);
    const LabPictureFacts facts = ErrorHeatMap(picture, truth, {1, 1, 1, 0}, 2);
    QCOMPARE(facts.MeanError, 95.0);
    QCOMPARE(facts.CoveredPixels, 3LL);
    QCOMPARE(facts.LargestError, 255);
    QCOMPARE(facts.MeanErrorLeft, 15.0);
    QCOMPARE(facts.MeanErrorRight, 255.0);
    QCOMPARE(At(picture, 0, 0), (Bgr{0, 0, 0}));
    QCOMPARE(At(picture, 1, 0), (Bgr{32, 0, 223}));
    QCOMPARE(At(picture, 2, 0), (Bgr{0, 255, 255}));
    QCOMPARE(At(picture, 3, 0), (Bgr{210, 210, 210}));
}

void TestHeatMap::truthKeptWhileOnlyTheModeChanges_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("kept");
    QTest::newRow("the mode") << "mode" << true;
    QTest::newRow("the comparison") << "compare" << true;
    QTest::newRow("the window") << "window" << false;
    QTest::newRow("the angle") << "angle" << false;
    QTest::newRow("the distance") << "distance" << false;
    QTest::newRow("the size") << "size" << false;
    QTest::newRow("one texel of the texture") << "texel" << false;
    QTest::newRow("linear light") << "light" << false;
    QTest::newRow("the tiled plane") << "repeat" << false;
    QTest::newRow("the truth") << "truth" << false;
}

// A heat map after another reads the first one's truth only where nothing
// but the mode has changed, and either way draws the bytes and figures of a
// heat map drawn afresh.
void TestHeatMap::truthKeptWhileOnlyTheModeChanges()
{
    QFETCH(QString, change);
    QFETCH(bool, kept);
    // Bands on four threads, so that the kept rows are read from the middle
    // of the picture too.
    SetRowBandThreads(4);
    const auto forget = qScopeGuard([] {
        ForgetKeptTruth();
        SetRowBandThreads(0);
    });
    Bitmap texture = Varied(37, 23);
    ViewState view = View(30, 20, 40, -0.2, 0.2, -0.15, 0.15, 160, 120);
    LabPicture picture;
    picture.Error = true;
    picture.Sampling.Mode = SamplingMode::Nearest;
    MipPyramid pyramid;
    ForgetKeptTruth();
    RenderErrorPicture(view, &texture, picture, pyramid);

    if (change == "mode")
        picture.Sampling.Mode = SamplingMode::Mipmap;
    else if (change == "compare")
        picture.Right = SamplingOptions{SamplingMode::Ewa, 8, 4};
    else if (change == "window")
        view.X2 = 0.21;
    else if (change == "angle")
        view.BetaView = 21;
    else if (change == "distance")
        view.CenterDist = 41;
    else if (change == "size")
        view.SetImageSize(161, 120);
    else if (change == "texel")
        texture.ScanLine(11)[3 * 17] ^= 1;
    else if (change == "light")
        picture.Sampling.LinearLight = true;
    else if (change == "repeat")
        picture.Sampling.Repeat = true;
    else if (change == "truth")
        picture.Truth = GroundTruth::Squares;
    QCOMPARE(FindKeptTruth(view, texture, picture.Truth, picture.Sampling) != nullptr, kept);
    ViewState again = view;
    MipPyramid pyramidAgain;
    const LabPictureFacts facts = RenderErrorPicture(again, &texture, picture, pyramidAgain);

    ForgetKeptTruth();
    ViewState fresh = view;
    MipPyramid freshPyramid;
    const LabPictureFacts freshFacts = RenderErrorPicture(fresh, &texture, picture, freshPyramid);
    QVERIFY(again.Image == fresh.Image);
    QCOMPARE(facts.MeanError, freshFacts.MeanError);
    QCOMPARE(facts.CoveredPixels, freshFacts.CoveredPixels);
    QCOMPARE(facts.LargestError, freshFacts.LargestError);
    QVERIFY(facts.CoveredPixels > 1000);
}

// A heat map stopped part of the way keeps no truth, whole or in part.
void TestHeatMap::stoppedHeatMapKeepsNoTruth()
{
    const auto forget = qScopeGuard([] { ForgetKeptTruth(); });
    ForgetKeptTruth();
    const Bitmap texture = Varied(37, 23);
    ViewState view = View(30, 20, 40, -0.2, 0.2, -0.15, 0.15, 160, 120);
    LabPicture picture;
    picture.Error = true;
    MipPyramid pyramid;
    RowBandWatch watch;
    watch.Stop = true;
    {
        const RowBandScope scope(watch);
        QVERIFY_THROWS_EXCEPTION(RowBandsStopped, RenderErrorPicture(view, &texture, picture, pyramid));
    }
    QVERIFY(FindKeptTruth(view, texture, picture.Truth, picture.Sampling) == nullptr);
    RenderErrorPicture(view, &texture, picture, pyramid);
    QVERIFY(FindKeptTruth(view, texture, picture.Truth, picture.Sampling) != nullptr);
}

QTEST_GUILESS_MAIN(TestHeatMap)
#include "tst_heat_map.moc"

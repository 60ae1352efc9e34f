// Linear light against its definition written out plainly here: the sRGB
// transfer functions, the pyramid's box average of light, each filter's
// average of light, the supersampled sum, and the one-texel checkerboard
// that must average to 188, not 128.
#include "Filter.h"
#include "LaneSteps.h"
#include "SampleSites.h"
#include "LinearLight.h"
#include "MipPyramid.h"
#include "Sampling.h"
#include "SamplingPictures.h"
#include "TestTextures.h"
#include "VectorUnit.h"
#include "ViewState.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {
// The definition: the light of a byte, and a light's encoded value on the
// bytes' scale.
double Light(int byte)
{
    const double e = byte / 255.0;
    return e <= 0.04045 ? e / 12.92 : std::pow((e + 0.055) / 1.055, 2.4);
}

double OnByteScale(double light)
{
    return (light <= 0.0031308 ? 12.92 * light : 1.055 * std::pow(light, 1 / 2.4) - 0.055) * 255;
}

int Byte(double light)
{
    return static_cast<int>(std::floor(OnByteScale(light) + 0.5));
}

// Channel `k` of texel (i, j), clamped to the edge.
int T(const Bitmap &level, int i, int j, int k)
{
    return level.ScanLine(std::clamp(j, 0, level.Height() - 1))[3 * std::clamp(i, 0, level.Width() - 1) + k];
}

double BilinearLight(const Bitmap &level, double u, double v, int k)
{
    const double s = u - 0.5, t = v - 0.5;
    const int i = static_cast<int>(std::floor(s)), j = static_cast<int>(std::floor(t));
    const double a = s - i, b = t - j;
    return (1 - b) * ((1 - a) * Light(T(level, i, j, k)) + a * Light(T(level, i + 1, j, k))) +
           b * ((1 - a) * Light(T(level, i, j + 1, k)) + a * Light(T(level, i + 1, j + 1, k)));
}

double TrilinearLight(const MipPyramid &pyramid, double u, double v, double lambda, int k)
{
    const int top = pyramid.TopLevel();
    const auto on = [&](int l) { return BilinearLight(pyramid.At(l), u / std::ldexp(1.0, l), v / std::ldexp(1.0, l), k); };
    if (lambda <= 0)
        return on(0);
    if (lambda >= top)
        return on(top);
    const int l = static_cast<int>(std::floor(lambda));
    const double f = lambda - l;
    return (1 - f) * on(l) + f * on(l + 1);
}

double ChannelOf(const Colour &colour, int k)
{
    return k == 0 ? colour.Blue : k == 1 ? colour.Green : colour.Red;
}


// Black and white texels in turn, each row starting with the other.
Bitmap Checkerboard(int texels)
{
    Bitmap texture(texels, texels);
    for (int r = 0; r < texels; ++r)
        for (int c = 0; c < texels; ++c)
            std::memset(texture.ScanLine(r) + 3 * c, (r + c) % 2 ? 255 : 0, 3);
    return texture;
}

// Straight down from 50 units onto a texture of twice the image's pixels a
// side: each pixel's area is 2 x 2 texels, its sample point on their common
// corner, so that k x k samples (k even) fall on texel centres, k^2 / 4 on each.
ViewState TwoByTwoView(int pixels)
{
    ViewState view = SquareWindowView(90, 90, 50, 0.2);
    view.SetImageSize(pixels, pixels);
    return view;
}
} // namespace

Q_DECLARE_METATYPE(SamplingMode)

// EncodedByteLanes' byte of `light`, which stands in two of the four lanes
// beside a light inside [0, 1] and one outside; -1 where the lanes disagree
// or a neighbour's byte is wrong.
__attribute__((target("avx2"))) int LaneByte(double light)
{
    const Doubles4 bytes = EncodedByteLanes(Doubles4{light, 0.3, light, -0.5});
    if (bytes[0] != bytes[2] || bytes[1] != Byte(0.3) || bytes[3] != 0)
        return -1;
    return static_cast<int>(bytes[0]);
}

class TestLinearLight : public QObject {
    Q_OBJECT

private slots:
    void transferFunctions();
    void encodedByteIsTheDefinitionsByte_data();
    void encodedByteIsTheDefinitionsByte();
    void pyramidAveragesLight_data();
    void pyramidAveragesLight();
    void filtersAverageLight_data();
    void filtersAverageLight();
    void supersamplesAverageLight_data();
    void supersamplesAverageLight();
    void oneTexelCheckerboard_data();
    void oneTexelCheckerboard();
    void splitAndGroundTruthShareTheLight();
};

// The table is the definition, and every byte encodes back to itself, so the
// modes that copy one texel are the same in either light.
void TestLinearLight::transferFunctions()
{
    const double *decoded = DecodedBytes();
    for (int x = 0; x < 256; ++x) {
        QCOMPARE(decoded[x], Light(x));
        QCOMPARE(int(RoundHalfUp(EncodedOnByteScale(decoded[x]))), x);
    }
    QCOMPARE(decoded[0], 0.0);
    QCOMPARE(decoded[255], 1.0);
    // Published figures: byte 128 is 21.586 % of the light, and half the
    // light is encoded as 187.516.
    QVERIFY(std::abs(decoded[128] - 0.2158605) < 1e-7);
    QVERIFY(std::abs(EncodedOnByteScale(0.5) - 187.516) < 1e-3);
    // Both pieces of each function meet at the threshold.
    QVERIFY(std::abs(SrgbToLinear(0.04045) - std::pow((0.04045 + 0.055) / 1.055, 2.4)) < 1e-7);
    QVERIFY(std::abs(LinearToSrgb(0.0031308) - (1.055 * std::pow(0.0031308, 1 / 2.4) - 0.055)) < 1e-7);
}

// The encoding through the table of thresholds gives the definition's byte
// for every light: across all of [0, 1], at every double around each
// threshold where the byte changes and at the edges of the table's zones
// about them (a thousand-millionth of the light either side), and beyond
// [0, 1].
void TestLinearLight::encodedByteIsTheDefinitionsByte_data()
{
    QTest::addColumn<int>("unit");
    QTest::newRow("baseline") << int(VectorUnit::Baseline);
    QTest::newRow("AVX2") << int(VectorUnit::Avx2);
}

void TestLinearLight::encodedByteIsTheDefinitionsByte()
{
    QFETCH(int, unit);
    const bool lanes = VectorUnit(unit) == VectorUnit::Avx2;
    if (lanes && BestVectorUnit() != VectorUnit::Avx2)
        QSKIP("no AVX2 on this processor");
    const auto check = [lanes](double light) {
        const int expected = light >= 0 && light <= 1 ? Byte(light) : RoundHalfUp(EncodedOnByteScale(light));
        const int got = lanes ? LaneByte(light) : EncodedByte(light);
        if (got != expected)
            QFAIL(qPrintable(QString("light %1: byte %2, not %3").arg(light, 0, 'g', 17).arg(got).arg(expected)));
    };
    const auto bits = [](double value) {
        std::uint64_t b;
        std::memcpy(&b, &value, sizeof b);
        return b;
    };
    const auto fromBits = [](std::uint64_t b) {
        double value;
        std::memcpy(&value, &b, sizeof value);
        return value;
    };
    constexpr int Steps = 1 << 18;
    int thresholds = 0;
    for (int k = 0; k < Steps; ++k) {
        const double low = double(k) / Steps, high = double(k + 1) / Steps;
        check(low);
        if (Byte(low) == Byte(high))
            continue;
        // The double where the byte changes, and the doubles about it.
        std::uint64_t a = bits(low), b = bits(high);
        while (b - a > 1) {
            const std::uint64_t middle = a + (b - a) / 2;
            (Byte(fromBits(middle)) > Byte(low) ? b : a) = middle;
        }
        ++thresholds;
        for (int step = -40; step <= 40; ++step)
            check(fromBits(b + step));
        const double t = fromBits(b);
        for (const double edge : {t * (1 - 1e-9), t * (1 + 1e-9), t * (1 - 2e-9), t * (1 + 2e-9)})
            for (int step = -3; step <= 3; ++step)
                check(fromBits(bits(edge) + step));
    }
    QCOMPARE(thresholds, 255);
    check(1);
    for (const double light : {-0.0, 5e-324, 1e-300, 0.0031308, std::nextafter(0.0031308, 1.0),
                               std::nextafter(0.0031308, 0.0), std::nextafter(1.0, 2.0), 1.5, -1e-17, -1.0,
                               std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()})
        check(light);
    // Lights spread over many orders of magnitude.
    std::uint64_t state = 12345;
    for (int n = 0; n < 100000; ++n) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        check(std::exp2(-20.0 * double(state >> 11) / double(1ULL << 53)));
    }
}

void TestLinearLight::pyramidAveragesLight_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("7 x 5: odd sides pair with themselves") << 7 << 5;
    QTest::newRow("16 x 16") << 16 << 16;
}

// Each level's texel the box average of the four below it in light, encoded
// and rounded half up; without linear light the pyramid stays as it was.
void TestLinearLight::pyramidAveragesLight()
{
    QFETCH(int, width);
    QFETCH(int, height);
    const Bitmap texture = Varied(width, height);
    const MipPyramid linear(texture, true);
    const MipPyramid stored(texture);
    QVERIFY(linear.LinearLight() && !stored.LinearLight());
    QCOMPARE(linear.Levels(), stored.Levels());
    QVERIFY(linear.At(0) == texture);
    bool differs = false;
    for (int l = 1; l < linear.Levels(); ++l) {
        const Bitmap &below = linear.At(l - 1), &level = linear.At(l);
        QCOMPARE(level.Width(), stored.At(l).Width());
        QCOMPARE(level.Height(), stored.At(l).Height());
        for (int j = 0; j < level.Height(); ++j)
            for (int i = 0; i < level.Width(); ++i)
                for (int k = 0; k < 3; ++k) {
                    const int right = std::min(2 * i + 1, below.Width() - 1);
                    const int lower = std::min(2 * j + 1, below.Height() - 1);
                    const double light = (Light(T(below, 2 * i, 2 * j, k)) + Light(T(below, right, 2 * j, k)) +
                                          Light(T(below, 2 * i, lower, k)) + Light(T(below, right, lower, k))) / 4;
                    QCOMPARE(T(level, i, j, k), Byte(light));
                }
        differs |= !(level == stored.At(l));
    }
    QVERIFY(differs);

    // The cache rebuilds when the light changes, and only then.
    MipPyramid cache(texture);
    QVERIFY(cache.At(1) == stored.At(1));
    cache.Build(texture, true);
    QVERIFY(cache.LinearLight());
    QVERIFY(cache.At(1) == linear.At(1));
    cache.Build(texture, false);
    QVERIFY(cache.At(1) == stored.At(1));
}

void TestLinearLight::filtersAverageLight_data()
{
    QTest::addColumn<SamplingMode>("mode");
    QTest::addColumn<double>("alfa");
    QTest::addColumn<double>("beta");
    QTest::addColumn<double>("window");
    for (SamplingMode mode : {SamplingMode::Bilinear, SamplingMode::Mipmap, SamplingMode::Anisotropic, SamplingMode::Ewa}) {
        const QByteArray name(SamplingModeName(mode).data());
        QTest::newRow(name + ", magnified") << mode << 30.0 << 25.0 << 0.1;
        QTest::newRow(name + ", grazing: levels up to the top") << mode << 200.0 << 6.0 << 0.3;
    }
}

// Each filter at footprints across a view: its colour the encoded average of
// the light its texels stand for, each written out here as defined (EWA's
// texels with their shares as the inspector lists them).
void TestLinearLight::filtersAverageLight()
{
    QFETCH(SamplingMode, mode);
    QFETCH(double, alfa);
    QFETCH(double, beta);
    QFETCH(double, window);
    const Bitmap texture = Varied(37, 23);
    const MipPyramid pyramid(texture, true);
    ViewState view = SquareWindowView(alfa, beta, 40, window);
    SamplingOptions options{mode, 4, 4, 0};
    options.LinearLight = true;
    view.PreparePass();
    int checked = 0;
    for (int row = 5; row < 600; row += 7)
        for (int column = 7; column < 600; column += 23) {
            const TexelFootprint f = FootprintAt(view, 37, 23, column, row);
            if (!f.InFront || !Covered(f.U, f.V, 37, 23))
                continue;
            const Colour colour = FilterAt(pyramid, f, options);
            const std::vector<SampleSite> sites =
                mode == SamplingMode::Ewa ? SamplesOf(view, texture, pyramid, options, column, row)
                                          : std::vector<SampleSite>{};
            for (int k = 0; k < 3; ++k) {
                double light = 0;
                switch (mode) {
                case SamplingMode::Bilinear:
                    light = BilinearLight(texture, f.U, f.V, k);
                    break;
                case SamplingMode::Mipmap:
                    light = TrilinearLight(pyramid, f.U, f.V, MipmapLevel(f), k);
                    break;
                case SamplingMode::Anisotropic: {
                    // As many probes as the lengths' ratio rounded up, at most the cap 4.
                    const ProbeAxis axis = ProbeAxisOf(f);
                    const int n = std::min(4, static_cast<int>(std::ceil(axis.Longer / axis.Shorter)));
                    for (int p = 0; p < n; ++p)
                        light += TrilinearLight(pyramid, f.U + ((p + 0.5) / n - 0.5) * axis.Du,
                                                f.V + ((p + 0.5) / n - 0.5) * axis.Dv, std::log2(axis.Longer / n), k) /
                                 n;
                    break;
                }
                default: // EWA: its texels' shares of the colour
                    for (const SampleSite &site : sites) {
                        const double size = std::ldexp(1.0, site.Level);
                        light += site.Weight * Light(T(pyramid.At(site.Level), static_cast<int>(site.U / size),
                                                       static_cast<int>(site.V / size), k));
                    }
                    break;
                }
                const double expected = OnByteScale(light), got = ChannelOf(colour, k);
                if (!(std::abs(got - expected) < 1e-9))
                    QFAIL(qPrintable(QString("pixel (%1, %2), channel %3: %4, not %5")
                                         .arg(column).arg(row).arg(k).arg(got, 0, 'g', 17).arg(expected, 0, 'g', 17)));
            }
            ++checked;
        }
    QVERIFY(checked > 40);
}

void TestLinearLight::supersamplesAverageLight_data()
{
    QTest::addColumn<int>("samples");
    QTest::newRow("2 x 2: a sample a texel") << 2;
    QTest::newRow("3 x 3: samples off the centres") << 3;
    QTest::newRow("16 x 16: the ground truth") << 16;
}

// Each pixel the encoded mean of its samples' light, a sample off the square
// white.
void TestLinearLight::supersamplesAverageLight()
{
    QFETCH(int, samples);
    const Bitmap texture = Varied(16, 16);
    ViewState view = TwoByTwoView(8);
    MipPyramid pyramid;
    SamplingOptions options{SamplingMode::Supersampled, 8, samples};
    options.LinearLight = true;
    RenderSampled(view, &texture, options, pyramid);
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column) {
            const std::vector<SampleSite> sites = SamplesOf(view, texture, pyramid, options, column, row);
            for (int k = 0; k < 3; ++k) {
                double light = samples * samples - static_cast<double>(sites.size()); // white
                for (const SampleSite &site : sites)
                    light += Light(T(texture, static_cast<int>(site.U), static_cast<int>(site.V), k));
                const double expected = OnByteScale(light / (samples * samples));
                const int got = view.Image.ScanLine(row)[3 * column + k];
                QVERIFY2(std::abs(got - expected) <= 0.5 + 1e-9,
                         qPrintable(QString("pixel (%1, %2), channel %3: %4, not %5")
                                        .arg(column).arg(row).arg(k).arg(got).arg(expected)));
            }
        }
}

void TestLinearLight::oneTexelCheckerboard_data()
{
    QTest::addColumn<bool>("linear");
    QTest::addColumn<int>("grey");
    QTest::newRow("linear light: half the light") << true << 188;
    QTest::newRow("as stored: half the bytes") << false << 128;
}

// Black and white texels in equal parts: the pyramid's levels from 1 on,
// the mipmap where it reads them (toward the horizon), and every k x k
// average of a pixel over 2 x 2 texels, the ground truth among them.
void TestLinearLight::oneTexelCheckerboard()
{
    QFETCH(bool, linear);
    QFETCH(int, grey);
    const Bitmap texture = Checkerboard(256);
    const MipPyramid pyramid(texture, linear);
    for (int l = 1; l < pyramid.Levels(); ++l)
        for (int j = 0; j < pyramid.At(l).Height(); ++j)
            for (int i = 0; i < pyramid.At(l).Width(); ++i)
                QCOMPARE(T(pyramid.At(l), i, j, 1), grey);

    // Looking toward the horizon: the pixels whose level of detail is 1 or
    // more read levels 1 and up alone.
    ViewState far = SquareWindowView(30, 8, 30, 0.1);
    far.SetImageSize(200, 200);
    MipPyramid cache;
    SamplingOptions mipmap{SamplingMode::Mipmap, 8, 4};
    mipmap.LinearLight = linear;
    RenderSampled(far, &texture, mipmap, cache);
    int coarse = 0;
    for (int row = 0; row < 200; ++row)
        for (int column = 0; column < 200; ++column) {
            const TexelFootprint f = FootprintAt(far, 256, 256, column, row);
            if (!f.InFront || !Covered(f.U, f.V, 256, 256) || !(MipmapLevel(f) >= 1.5))
                continue;
            ++coarse;
            const std::uint8_t *pixel = far.Image.ScanLine(row) + 3 * column;
            QCOMPARE((QList<int>{pixel[0], pixel[1], pixel[2]}), (QList<int>{grey, grey, grey}));
        }
    QVERIFY(coarse > 1000);

    for (const int k : {2, 4, GroundTruthSamples}) {
        ViewState near = TwoByTwoView(128);
        SamplingOptions supersampled{SamplingMode::Supersampled, 8, k};
        supersampled.LinearLight = linear;
        RenderSampled(near, &texture, supersampled, cache);
        // The pixels along two of the square's edges lie half off it.
        int inside = 0;
        for (int row = 0; row < 128; row += 9)
            for (int column = 0; column < 128; column += 7)
                if (SamplesOf(near, texture, cache, supersampled, column, row).size() == std::size_t(k * k)) {
                    ++inside;
                    QCOMPARE(int(near.Image.ScanLine(row)[3 * column]), grey);
                }
        QVERIFY(inside > 200);
    }
}

// A split picture renders its right side in the left side's light, and the
// heat map's ground truth is in that light too: the ground truth against
// itself has no error, by the whole picture and in bands.
void TestLinearLight::splitAndGroundTruthShareTheLight()
{
    const Bitmap texture = Checkerboard(64);
    const auto fresh = [] {
        ViewState view = SquareWindowView(30, 8, 30, 0.1);
        view.SetImageSize(120, 90);
        return view;
    };
    MipPyramid pyramid;
    LabPicture split;
    split.Sampling = {SamplingMode::Bilinear, 8, 4};
    split.Sampling.LinearLight = true;
    split.Right = SamplingOptions{SamplingMode::Mipmap, 8, 4};
    split.Divider = 50;
    ViewState joined = fresh();
    RenderLabPicture(joined, &texture, split, pyramid);
    ViewState right = fresh(), stored = fresh();
    SamplingOptions mipmap{SamplingMode::Mipmap, 8, 4};
    RenderSampled(stored, &texture, mipmap, pyramid);
    mipmap.LinearLight = true;
    RenderSampled(right, &texture, mipmap, pyramid);
    bool differs = false;
    for (int row = 0; row < 90; ++row) {
        QVERIFY(std::memcmp(joined.Image.ScanLine(row) + 150, right.Image.ScanLine(row) + 150, 3 * 70) == 0);
        differs |= std::memcmp(right.Image.ScanLine(row) + 150, stored.Image.ScanLine(row) + 150, 3 * 70) != 0;
    }
    QVERIFY(differs);

    LabPicture truth;
    truth.Sampling = {SamplingMode::Supersampled, 8, GroundTruthSamples};
    truth.Sampling.LinearLight = true;
    truth.Error = true;
    truth.Truth = GroundTruth::Squares; // the supersampled picture itself
    ViewState whole = fresh(), banded = fresh();
    const LabPictureFacts facts = RenderLabPicture(whole, &texture, truth, pyramid);
    const LabPictureFacts inBands = RenderErrorPicture(banded, &texture, truth, pyramid);
    QVERIFY(facts.CoveredPixels > 1000);
    QCOMPARE(facts.MeanError, 0.0);
    QCOMPARE(inBands.MeanError, 0.0);
    QCOMPARE(inBands.CoveredPixels, facts.CoveredPixels);
    // Which it would not be against the ground truth as stored.
    ViewState inLight = fresh(), asStored = fresh();
    RenderSampled(inLight, &texture, truth.Sampling, pyramid);
    truth.Sampling.LinearLight = false;
    RenderSampled(asStored, &texture, truth.Sampling, pyramid);
    QVERIFY(!(inLight.Image == asStored.Image));
}

QTEST_APPLESS_MAIN(TestLinearLight)
#include "tst_linear_light.moc"

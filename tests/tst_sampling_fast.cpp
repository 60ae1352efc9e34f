// The sampling passes' shortcuts against the straightforward evaluation of
// every pixel from the definitions: the supersampled picture through a finer
// render pass, and the filters four pixels at a time. Several views (the
// horizon in the picture, an eye below the plane, windows whose bounds are
// not round numbers, images that are not square) and textures of odd sizes.
#include "FineSupersample.h"
#include "LaneSteps.h"
#include "MipPyramid.h"
#include "PixelMapping.h"
#include "PixelRows.h"
#include "SampleSites.h"
#include "Sampling.h"
#include "VectorUnit.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

Q_DECLARE_METATYPE(VectorUnit)

namespace {
// Colours that change from texel to texel in every channel, white included.
Bitmap Busy(int width, int height, int seed)
{
    Bitmap texture(width, height);
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            std::uint8_t *p = texture.ScanLine(r) + 3 * c;
            p[0] = static_cast<std::uint8_t>(c * 53 + r * 7 + seed);
            p[1] = static_cast<std::uint8_t>(r * 91 + c * 3 + seed * 5);
            p[2] = static_cast<std::uint8_t>(((c * r * 29) ^ 0x5a) + seed);
        }
    return texture;
}

ViewState MakeView(double alfa, double beta, double distance, double x1, double x2, double y1, double y2,
                   int width, int height)
{
    ViewState view;
    view.SetImageSize(width, height);
    view.X1 = x1;
    view.X2 = x2;
    view.Y1 = y1;
    view.Y2 = y2;
    view.AlfaView = alfa;
    view.BetaView = beta;
    view.CenterDist = distance;
    return view;
}

// The first pixel where two pictures differ, or an empty string.
QString FirstDifference(const Bitmap &got, const Bitmap &expected)
{
    for (int row = 0; row < got.Height(); ++row)
        for (int column = 0; column < got.Width(); ++column)
            if (std::memcmp(got.ScanLine(row) + 3 * column, expected.ScanLine(row) + 3 * column, 3) != 0)
                return QString("pixel %1, %2").arg(column).arg(row);
    return {};
}

void Put(Bitmap &image, int column, int row, int blue, int green, int red)
{
    std::uint8_t *p = image.ScanLine(row) + 3 * column;
    p[0] = static_cast<std::uint8_t>(blue);
    p[1] = static_cast<std::uint8_t>(green);
    p[2] = static_cast<std::uint8_t>(red);
}

// Each view on each vector unit the processor has.
void AddViews()
{
    QTest::addColumn<VectorUnit>("unit");
    QTest::addColumn<double>("alfa");
    QTest::addColumn<double>("beta");
    QTest::addColumn<double>("distance");
    QTest::addColumn<double>("x1");
    QTest::addColumn<double>("x2");
    QTest::addColumn<double>("y1");
    QTest::addColumn<double>("y2");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("textureWidth");
    QTest::addColumn<int>("textureHeight");
    for (const VectorUnit unit : AllVectorUnits) {
        if (unit == VectorUnit::Avx2 && BestVectorUnit() != VectorUnit::Avx2)
            continue;
        const QString unitName = unit == VectorUnit::Avx2 ? "AVX2" : "baseline";
        const auto row = [&](const char *view) -> QTestData & {
            return QTest::newRow(qPrintable(QString("%1, %2").arg(view, unitName))) << unit;
        };
        row("default view") << 30.0 << 25.0 << 50.0 << -0.1 << 0.1 << -0.1 << 0.1 << 240 << 240 << 37 << 23;
        row("grazing, horizon in view") << 200.0 << 6.0 << 40.0 << -0.3 << 0.3 << -0.3 << 0.3 << 200 << 200 << 64
                                         << 64;
        row("eye below the plane") << 75.0 << -35.0 << 30.0 << -0.2 << 0.2 << -0.2 << 0.2 << 180 << 180 << 5 << 3;
        row("window off centre, odd bounds") << 317.0 << 41.0 << 27.0 << -0.13 << 0.21 << -0.07 << 0.17 << 170
                                              << 120 << 256 << 256;
        row("straight down, one to one") << 90.0 << 90.0 << 50.0 << -0.2 << 0.2 << -0.2 << 0.2 << 128 << 128 << 128
                                          << 128;
        row("close, magnified") << 12.0 << 60.0 << 8.0 << -0.05 << 0.05 << -0.04 << 0.04 << 150 << 120 << 16 << 9;
        row("wide window: the square a few pixels, top levels") << 30.0 << 25.0 << 50.0 << -4.0 << 4.0 << -4.0 << 4.0
                                                                << 90 << 90 << 200 << 120;
        row("one texel") << 30.0 << 25.0 << 50.0 << -0.1 << 0.1 << -0.1 << 0.1 << 60 << 60 << 1 << 1;
        // The square's edges cross the rows at many angles.
        row("edges at 17 degrees, low") << 17.0 << 11.0 << 35.0 << -0.25 << 0.25 << -0.2 << 0.2 << 110 << 90 << 7
                                        << 5;
        row("edges at 133 degrees, far off centre") << 133.0 << 48.0 << 60.0 << -0.02 << 0.31 << -0.17 << 0.05 << 120
                                                    << 80 << 19 << 33;
        row("edges at 251 degrees, eye below") << 251.0 << -63.0 << 22.0 << -0.3 << 0.3 << -0.3 << 0.3 << 90 << 90
                                               << 12 << 12;
        row("a corner magnified, tiny window") << 45.0 << 37.0 << 30.0 << -0.0153 << -0.0151 << -0.0072 << -0.007
                                               << 80 << 60 << 64 << 64;
        row("a wide, flat window") << 301.0 << 19.0 << 45.0 << -0.9 << 0.9 << -0.02 << 0.02 << 160 << 12 << 9 << 40;
        // Footprints of some 10^18 texels: probes far beyond the texture's
        // edges, whose floors are held at -10^9 or 10^9.
        row("an eye a hair above the plane") << 30.0 << 1e-17 << 50.0 << -0.1 << 0.1 << -0.1 << 0.0 << 160 << 80
                                             << 256 << 256;
    }
}

// A row of AddViews' table: the view's figures, its size and the texture's.
struct TableView {
    double Alfa, Beta, Distance, X1, X2, Y1, Y2;
    int Width, Height, TextureWidth, TextureHeight;
};

// The current row's view, its vector unit chosen for the passes.
void FetchView(TableView &view)
{
    QFETCH(VectorUnit, unit);
    QVERIFY(SetVectorUnit(unit));
    QFETCH(double, alfa);
    QFETCH(double, beta);
    QFETCH(double, distance);
    QFETCH(double, x1);
    QFETCH(double, x2);
    QFETCH(double, y1);
    QFETCH(double, y2);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, textureWidth);
    QFETCH(int, textureHeight);
    view = {alfa, beta, distance, x1, x2, y1, y2, width, height, textureWidth, textureHeight};
}
} // namespace


class TestSamplingFast : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { SetVectorUnit(BestVectorUnit()); }
    void supersampledThroughTheFinerPass_data();
    void supersampledThroughTheFinerPass();
    void filtersFollowTheirDefinitions_data();
    void filtersFollowTheirDefinitions();
    void oneProbeIsTheMipmap_data();
    void oneProbeIsTheMipmap();
    void wholeAverage();
    void rowsAtGivenColumns();
    void rowsReachEveryDrawnPixel();
    void reducedInLanes();
};

void TestSamplingFast::supersampledThroughTheFinerPass_data()
{
    AddViews();
}

// Every pixel against its k x k samples evaluated one by one (the sample
// points of SamplesOf, white where a sample misses), for powers of two and
// odd k, drawn whole and in bands.
void TestSamplingFast::supersampledThroughTheFinerPass()
{
    TableView row;
    FetchView(row);
    if (QTest::currentTestFailed())
        return;
    const auto [alfa, beta, distance, x1, x2, y1, y2, width, height, textureWidth, textureHeight] = row;
    const Bitmap texture = Busy(textureWidth, textureHeight, 11);
    MipPyramid pyramid(texture);
    for (const int k : {1, 2, 3, 4, 5, 7, 12}) {
        ViewState view = MakeView(alfa, beta, distance, x1, x2, y1, y2, width, height);
        RenderSampled(view, &texture, {SamplingMode::Supersampled, 8, k}, pyramid);
        Bitmap expected(width, height);
        for (int row = 0; row < height; ++row)
            for (int column = 0; column < width; ++column) {
                const auto sites = SamplesOf(view, texture, pyramid, {SamplingMode::Supersampled, 8, k}, column, row);
                const int white = k * k - static_cast<int>(sites.size());
                int sum[3] = {255 * white, 255 * white, 255 * white};
                for (const SampleSite &site : sites) {
                    const std::uint8_t *t =
                        texture.ScanLine(static_cast<int>(site.V)) + 3 * static_cast<int>(site.U);
                    for (int channel = 0; channel < 3; ++channel)
                        sum[channel] += t[channel];
                }
                const int n = k * k;
                Put(expected, column, row, (2 * sum[0] + n) / (2 * n), (2 * sum[1] + n) / (2 * n),
                    (2 * sum[2] + n) / (2 * n));
            }
        const QString difference = FirstDifference(view.Image, expected);
        if (!difference.isEmpty())
            QFAIL(qPrintable(QString("k = %1: %2").arg(k).arg(difference)));

        // The same picture drawn in bands of 7 rows, each into a bitmap of
        // its own, the last band shorter.
        const FineSupersampler sampler(view, texture, k);
        Bitmap banded(width, height);
        const int bandRows = 7;
        for (int first = 0; first < height; first += bandRows) {
            const int end = std::min(first + bandRows, height);
            Bitmap band(width, end - first);
            sampler.Draw(first, end, band, first);
            for (int row = first; row < end; ++row)
                std::memcpy(banded.ScanLine(row), band.ScanLine(row - first), 3 * static_cast<std::size_t>(width));
        }
        const QString bandDifference = FirstDifference(banded, expected);
        if (!bandDifference.isEmpty())
            QFAIL(qPrintable(QString("k = %1, in bands: %2").arg(k).arg(bandDifference)));
    }
}

// The fast pass's rows at given column x: straight down onto a 64 x 64
// texture, each pixel's corner over a texel's corner, so that x moved four
// units in the last place either way lands in another texel; each row drawn
// by the pass equals each point evaluated on its own, on each vector unit.
void TestSamplingFast::rowsAtGivenColumns()
{
    const Bitmap texture = Busy(64, 64, 5);
    ViewState view = MakeView(90, 90, 50, -0.2, 0.2, -0.2, 0.2, 64, 64);
    view.PreparePass();
    const auto moved = [](double x, int ulps) {
        for (; ulps > 0; --ulps)
            x = std::nextafter(x, 1.0);
        for (; ulps < 0; ++ulps)
            x = std::nextafter(x, -1.0);
        return x;
    };
    for (const VectorUnit unit : AllVectorUnits) {
        if (!SetVectorUnit(unit))
            continue;
        int changed = 0;
        for (int row = 0; row < 64; ++row) {
            const double y = view.PixelToY(row);
            Bitmap drawn[2] = {Bitmap(64, 1), Bitmap(64, 1)};
            for (int side = 0; side < 2; ++side) {
                std::vector<double> xs(64);
                for (int column = 0; column < 64; ++column)
                    xs[column] = moved(view.PixelToX(column), side == 0 ? -4 : 4);
                const FastRowPass pass(view, texture, 64, xs, 0x1p-50);
                pass.Row(y, drawn[side].ScanLine(0));
                for (int column = 0; column < 64; ++column) {
                    std::uint8_t expected[3];
                    pass.Point(xs[column], y, expected);
                    QVERIFY2(std::memcmp(drawn[side].ScanLine(0) + 3 * column, expected, 3) == 0,
                             qPrintable(QString("pixel %1, %2 moved %3").arg(column).arg(row).arg(side ? 4 : -4)));
                }
            }
            for (int column = 0; column < 64; ++column)
                changed += std::memcmp(drawn[0].ScanLine(0) + 3 * column, drawn[1].ScanLine(0) + 3 * column, 3) != 0;
        }
        // The moves do reach other texels.
        QVERIFY2(changed > 64, qPrintable(QString("%1 pixels changed").arg(changed)));
    }
}

void TestSamplingFast::filtersFollowTheirDefinitions_data()
{
    AddViews();
}

// Each filter's pass against the filter functions evaluated at each pixel's
// own texel point: the anisotropic probes and EWA's ellipse under every cap
// (1, which takes one probe, 2, 4, 8 and 16), LOD biases either way (a
// quarter level, beyond a whole level).
void TestSamplingFast::filtersFollowTheirDefinitions()
{
    TableView row;
    FetchView(row);
    if (QTest::currentTestFailed())
        return;
    const auto [alfa, beta, distance, x1, x2, y1, y2, width, height, textureWidth, textureHeight] = row;
    const Bitmap texture = Busy(textureWidth, textureHeight, 3);
    const MipPyramid pyramid(texture);
    const auto with = [](SamplingMode mode, int cap, double bias) {
        SamplingOptions options;
        options.Mode = mode;
        options.MaxAniso = cap;
        options.LodBias = bias;
        return options;
    };
    const auto tiled = [](SamplingOptions options) {
        options.Repeat = true;
        return options;
    };
    const auto linear = [](SamplingOptions options) {
        options.LinearLight = true;
        return options;
    };
    const SamplingOptions cases[] = {
        tiled(with(SamplingMode::Bilinear, 8, 0)),     tiled(with(SamplingMode::Mipmap, 8, 0)),
        tiled(with(SamplingMode::Mipmap, 8, -1.5)),    tiled(with(SamplingMode::Anisotropic, 8, 0)),
        tiled(with(SamplingMode::Anisotropic, 1, 0)),  tiled(with(SamplingMode::Ewa, 8, 0)),
        linear(with(SamplingMode::Bilinear, 8, 0)),    linear(with(SamplingMode::Mipmap, 8, 0.25)),
        linear(with(SamplingMode::Anisotropic, 16, 0)), linear(with(SamplingMode::Ewa, 8, 0)),
        linear(tiled(with(SamplingMode::Mipmap, 8, 0))), linear(tiled(with(SamplingMode::Anisotropic, 4, 0.5))),
        with(SamplingMode::Bilinear, 8, 0),            with(SamplingMode::Mipmap, 8, 0),
        with(SamplingMode::Mipmap, 8, 0.25),           with(SamplingMode::Mipmap, 8, -1.5),
        with(SamplingMode::Anisotropic, 1, 0),         with(SamplingMode::Anisotropic, 2, 0),
        with(SamplingMode::Anisotropic, 4, 0),         with(SamplingMode::Anisotropic, 8, 0),
        with(SamplingMode::Anisotropic, 16, 0),        with(SamplingMode::Anisotropic, 8, 1.75),
        with(SamplingMode::Anisotropic, 16, -2.5),     with(SamplingMode::Anisotropic, 1, 0.75),
        with(SamplingMode::Ewa, 8, 0),                 with(SamplingMode::Ewa, 1, 0),
        with(SamplingMode::Ewa, 16, 0),                with(SamplingMode::Ewa, 2, 1.25),
        with(SamplingMode::Ewa, 16, -2.75),            with(SamplingMode::Ewa, 4, 4),
    };
    const MipPyramid linearPyramid(texture, true);
    for (const SamplingOptions &options : cases) {
        ViewState view = MakeView(alfa, beta, distance, x1, x2, y1, y2, width, height);
        MipPyramid cache;
        RenderSampled(view, &texture, options, cache);
        Bitmap expected(width, height);
        for (int row = 0; row < height; ++row)
            for (int column = 0; column < width; ++column) {
                const PixelMapping m = MapPixel(view, &texture, column, row);
                TexelFootprint f = FootprintAt(view, textureWidth, textureHeight, column, row);
                // The square's pixels as the render pass maps them; the tiled
                // plane's wherever the line meets it at a finite point.
                const bool drawn = options.Repeat ? f.InFront && std::isfinite(f.U) && std::isfinite(f.V)
                                                  : m.Status == PixelStatus::Drawn;
                if (!drawn) {
                    Put(expected, column, row, 255, 255, 255);
                    continue;
                }
                if (!options.Repeat) {
                    f.U = m.ColumnIndex;
                    f.V = m.RowIndex;
                }
                const Colour c = FilterAt(options.LinearLight ? linearPyramid : pyramid, f, options);
                Put(expected, column, row, RoundHalfUp(c.Blue), RoundHalfUp(c.Green), RoundHalfUp(c.Red));
            }
        const QString difference = FirstDifference(view.Image, expected);
        if (!difference.isEmpty())
            QFAIL(qPrintable(QString("%1%2%3, cap %4, bias %5: %6")
                                 .arg(SamplingModeName(options.Mode).data())
                                 .arg(options.Repeat ? ", tiled" : "")
                                 .arg(options.LinearLight ? ", linear light" : "")
                                 .arg(options.MaxAniso)
                                 .arg(options.LodBias)
                                 .arg(difference)));
    }
}

void TestSamplingFast::oneProbeIsTheMipmap_data()
{
    AddViews();
}

// Anisotropic capped at one probe takes the mipmap's lookup at the sample
// point itself, byte for byte: with biases either way, in linear light and
// on the tiled plane, where the footprint runs to the horizon.
void TestSamplingFast::oneProbeIsTheMipmap()
{
    TableView row;
    FetchView(row);
    if (QTest::currentTestFailed())
        return;
    const auto [alfa, beta, distance, x1, x2, y1, y2, width, height, textureWidth, textureHeight] = row;
    const Bitmap texture = Busy(textureWidth, textureHeight, 5);
    for (const double bias : {0.0, 0.75, -1.25})
        for (const bool linear : {false, true})
            for (const bool repeat : {false, true}) {
                SamplingOptions options{SamplingMode::Mipmap, 1, 4, bias, linear, repeat};
                ViewState mipmap = MakeView(alfa, beta, distance, x1, x2, y1, y2, width, height);
                ViewState anisotropic = mipmap;
                MipPyramid cache;
                RenderSampled(mipmap, &texture, options, cache);
                options.Mode = SamplingMode::Anisotropic;
                RenderSampled(anisotropic, &texture, options, cache);
                const QString difference = FirstDifference(anisotropic.Image, mipmap.Image);
                if (!difference.isEmpty())
                    QFAIL(qPrintable(QString("bias %1%2%3: %4")
                                         .arg(bias)
                                         .arg(linear ? ", linear light" : "")
                                         .arg(repeat ? ", tiled" : "")
                                         .arg(difference)));
            }
}

// The block average by multiplication against the division, for every sum
// of every count it is used for.
void TestSamplingFast::wholeAverage()
{
    for (int count = 1; count <= 256; ++count) {
        const WholeAverage average(count);
        for (int sum = 0; sum <= 255 * count; ++sum)
            if (average(static_cast<unsigned>(sum)) != (2 * sum + count) / (2 * count))
                QFAIL(qPrintable(QString("count %1, sum %2").arg(count).arg(sum)));
    }
}

// The columns a filtered row computes, from the row's geometry, hold every
// pixel the render pass draws (and on the tiled plane every pixel in front
// of the eye), on random views whose square's edges cross the rows at every
// angle, the horizon in the picture or not, and on extreme windows; on the
// ordinary views they reach at most three columns beyond the drawn ones, and
// they leave out columns (the test would pass on whole rows otherwise).
void TestSamplingFast::rowsReachEveryDrawnPixel()
{
    const Bitmap texture = Busy(13, 9, 1);
    std::mt19937 random(20261216);
    std::uniform_real_distribution<double> unit(0, 1);
    const auto between = [&](double a, double b) { return a + (b - a) * unit(random); };
    long long left = 0, views = 0;
    for (int k = 0; k < 600; ++k) {
        // Every fourth view has an extreme window: a magnified sliver, the
        // square a speck, or a window far off centre.
        const int extreme = k % 4 == 3 ? k / 4 % 3 + 1 : 0;
        const double half = extreme == 1 ? between(1e-7, 1e-5) : extreme == 2 ? between(50, 5e3) : between(0.02, 0.4);
        const double cx = extreme == 3 ? between(-40, 40) : between(-0.5, 0.5) * half;
        const double cy = extreme == 3 ? between(-40, 40) : between(-0.5, 0.5) * half;
        const double beta = between(-89, 89);
        if (std::fabs(beta) < 0.5)
            continue;
        ViewState view = MakeView(between(0, 360), beta, between(5, 120), cx - half, cx + half * between(0.5, 2),
                                  cy - half, cy + half, 37 + k % 50, 23 + k % 41);
        view.PreparePass();
        const PixelLine line(view);
        const int W = view.Image.Width();
        const std::vector<double> xs = PixelColumns(line, W);
        const RowReach reach(line, xs.data(), W);
        ++views;
        for (int row = 0; row < view.Image.Height(); ++row) {
            const double y = view.PixelToY(row);
            const ColumnRange square = reach.Columns(y, 13, 9, true), plane = reach.Columns(y, 13, 9, false);
            int first = W, last = -1;
            for (int column = 0; column < W; ++column) {
                const PixelMapping m = MapPixel(view, &texture, column, row);
                const QString where = QString("view %1, pixel %2, %3").arg(k).arg(column).arg(row);
                if (m.Status == PixelStatus::Drawn) {
                    first = std::min(first, column);
                    last = std::max(last, column);
                    QVERIFY2(column >= square.First && column < square.End, qPrintable(where + " drawn, left out"));
                }
                if (m.HasHit)
                    QVERIFY2(column >= plane.First && column < plane.End, qPrintable(where + " in front, left out"));
            }
            left += W - std::max(square.End - square.First, 0);
            if (extreme == 0 && last >= 0)
                QVERIFY2(first - square.First <= 3 && square.End - 1 - last <= 3,
                         qPrintable(QString("view %1, row %2: columns %3 to %4 for %5 to %6")
                                        .arg(k)
                                        .arg(row)
                                        .arg(square.First)
                                        .arg(square.End - 1)
                                        .arg(first)
                                        .arg(last)));
        }
    }
    QVERIFY(views > 500);
    QVERIFY(left > 0);
}

namespace {
// ReducedLanes of four values, each against ReducedCoordinate; the first
// lane that differs (a remainder of 0 may differ in its sign), or -1.
__attribute__((target("avx2"))) int FirstReducedDifference(const double *u, int n)
{
    const Doubles4 reduced = ReducedLanes(Doubles4{u[0], u[1], u[2], u[3]}, n, 1.0 / n);
    for (int lane = 0; lane < 4; ++lane)
        if (!(reduced[lane] == ReducedCoordinate(u[lane], n)))
            return lane;
    return -1;
}
} // namespace

// The tiled plane's reduction to one period in lanes, exactly fmod's: on
// values a few last places either side of whole periods (where the rounded
// quotient lands on the other side of a whole number), either sign, up to
// 2^51 and beyond it, for periods of 1 to 2^20 texels.
void TestSamplingFast::reducedInLanes()
{
    if (BestVectorUnit() != VectorUnit::Avx2)
        QSKIP("no AVX2 on this processor");
    int corrected = 0;
    for (const int n : {1, 3, 5, 37, 64, 255, 1000, 1 << 20})
        for (const double periods : {1.0, 2.0, 3.0, 7.0, 1e3, 12345.0, 1e9, 0x1p40 / n, 0x1p51 / n, 0x1p53 / n}) {
            double u[4];
            const double whole = std::floor(periods) * n;
            for (int step = -8; step <= 8; ++step) {
                double below = whole, above = whole;
                for (int k = 0; k < std::abs(step); ++k) {
                    below = std::nextafter(below, 0.0);
                    above = std::nextafter(above, HUGE_VAL);
                }
                const double value = step < 0 ? below : above;
                u[0] = value;
                u[1] = -value;
                u[2] = value + 0.5 * n;
                u[3] = -value - 0.25;
                const int lane = FirstReducedDifference(u, n);
                QVERIFY2(lane < 0,
                         qPrintable(QString("period %1, u = %2").arg(n).arg(u[std::max(lane, 0)], 0, 'g', 17)));
                const double q = std::trunc(value * (1.0 / n));
                corrected += std::fabs(value) < 0x1p51 && std::trunc(value / n) != q;
            }
        }
    // Some of those quotients did land on the wrong side.
    QVERIFY(corrected > 0);
}

QTEST_APPLESS_MAIN(TestSamplingFast)
#include "tst_sampling_fast.moc"

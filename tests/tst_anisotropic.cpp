// The anisotropic filter against the worked pixel of the definitions, whose
// figures were worked out apart from the program in double precision: as many
// probes as the footprint's ratio of lengths rounded up, at most the cap,
// spread along the longer vector and read at the level of the longer length
// over their number.
#include "Filter.h"
#include "SampleSites.h"
#include "Sampling.h"
#include "TestPattern.h"
#include "VectorUnit.h"
#include "ViewParameters.h"

#include <QTest>

#include <cmath>
#include <cstring>
#include <vector>

Q_DECLARE_METATYPE(VectorUnit)

namespace {
// A figure given to six places.
bool Near(double value, double given)
{
    return std::abs(value - given) < 5e-7;
}
} // namespace

class TestAnisotropic : public QObject {
    Q_OBJECT
private slots:
    void workedPixel_data();
    void workedPixel();
    void exactTiesInTheWrittenOrder();
    void footprintBeyondDoublesIsTheMipmaps();
};

void TestAnisotropic::workedPixel_data()
{
    QTest::addColumn<int>("cap");
    QTest::addColumn<int>("probes");
    QTest::addColumn<double>("lambda");
    QTest::addColumn<double>("mean"); // of the probes, before rounding
    QTest::addColumn<double>("firstU");
    QTest::addColumn<double>("firstV");
    QTest::addColumn<int>("value"); // each channel of the pixel
    // The ratio 7.938471 rounded up: 8 probes, 0.935525 texels apart.
    QTest::newRow("cap 16: 8 probes, level 0") << 16 << 8 << -0.096152 << 105.640818 << 279.221063 << 366.706298
                                               << 106;
    QTest::newRow("cap 8: the same 8") << 8 << 8 << -0.096152 << 105.640818 << 279.221063 << 366.706298 << 106;
    QTest::newRow("cap 4: capped, levels 0 and 1") << 4 << 4 << 0.903848 << 117.832706 << 279.625383 << 366.941515
                                                   << 118;
    QTest::newRow("cap 2: capped, levels 1 and 2") << 2 << 2 << 1.903848 << 124.952599 << 280.434023 << 367.411950
                                                   << 125;
    // One probe at the sample point: the mipmap's lookup, grey.
    QTest::newRow("cap 1: the mipmap's") << 1 << 1 << 2.903848 << 128.0 << 282.051303 << 368.352818 << 128;
}

// The view of angles 30 and 8, distance 50, window -0.1 to 0.1 on 600 x 600
// over checker-2 at 1024 texels, pixel (310, 260): the footprint (u, v) =
// (282.051303, 368.352818), a = (0.471388, -0.816468), b = (6.469120,
// 3.763474), 0.942776 and 7.484200 texels long.
void TestAnisotropic::workedPixel()
{
    QFETCH(int, cap);
    QFETCH(int, probes);
    QFETCH(double, lambda);
    QFETCH(double, mean);
    QFETCH(double, firstU);
    QFETCH(double, firstV);
    QFETCH(int, value);
    const Bitmap texture = MakeTestPattern({TestPatternKind::Checker2, 1024});
    ViewState view;
    view.SetImageSize(600, 600);
    SetViewParameters(view, {30, 8, 50, -0.1, 0.1, -0.1, 0.1});
    view.PreparePass();
    const TexelFootprint f = FootprintAt(view, 1024, 1024, 310, 260);
    QVERIFY(Near(f.U, 282.051303) && Near(f.V, 368.352818));
    QVERIFY(Near(f.DuDc, 0.471388) && Near(f.DvDc, -0.816468) && Near(f.DuDr, 6.469120) && Near(f.DvDr, 3.763474));

    SamplingOptions options{SamplingMode::Anisotropic, cap};
    QCOMPARE(ProbeCount(ProbeAxisOf(f), cap), probes);
    QVERIFY(Near(LevelOfDetail(f, options), lambda));
    const MipPyramid pyramid(texture);
    const Colour colour = FilterAt(pyramid, f, options);
    QVERIFY2(Near(colour.Blue, mean) && colour.Green == colour.Blue && colour.Red == colour.Blue,
             qPrintable(QString::number(colour.Blue, 'f', 9)));
    // The probes evenly along b, the first at (1/2) / N - 1/2 of it.
    const std::vector<SampleSite> sites = SamplesOf(view, texture, pyramid, options, 310, 260);
    QCOMPARE(int(sites.size()), probes);
    QVERIFY(Near(sites.front().U, firstU) && Near(sites.front().V, firstV));
    QVERIFY(Near(sites.back().U - f.U, f.U - sites.front().U) && Near(sites.back().V - f.V, f.V - sites.front().V));

    // The pass gives the pixel those bytes on every vector unit, and with
    // one probe the mipmap's.
    for (const VectorUnit unit : AllVectorUnits) {
        if (!SetVectorUnit(unit))
            continue;
        for (const SamplingMode mode : {SamplingMode::Anisotropic, SamplingMode::Mipmap}) {
            if (mode == SamplingMode::Mipmap && probes != 1)
                continue;
            ViewState pass;
            pass.SetImageSize(600, 600);
            SetViewParameters(pass, {30, 8, 50, -0.1, 0.1, -0.1, 0.1});
            MipPyramid cache;
            options.Mode = mode;
            RenderSampled(pass, &texture, options, cache);
            const std::uint8_t *pixel = pass.Image.ScanLine(260) + 3 * 310;
            QCOMPARE(int(pixel[0]), value);
            QCOMPARE(int(pixel[1]), value);
            QCOMPARE(int(pixel[2]), value);
        }
    }
    SetVectorUnit(BestVectorUnit());
}

namespace {
// A covered pixel's anisotropic value, each channel before rounding, with
// the probe points formed either as the definitions write them, u + o_k L
// with o_k = (k + 1/2) / N - 1/2, or in an order that is the same in exact
// arithmetic, (u - L / 2) + ((k + 1/2) / N) L.
Colour ProbeMean(const MipPyramid &pyramid, const TexelFootprint &footprint, int cap, bool writtenOrder)
{
    const ProbeAxis axis = ProbeAxisOf(footprint);
    const int n = ProbeCount(axis, cap);
    const double lambda = std::log2(axis.Longer / n);
    Colour sum;
    for (int k = 0; k < n; ++k) {
        double u = 0, v = 0;
        if (writtenOrder) {
            const double offset = (k + 0.5) / n - 0.5;
            u = offset == 0 ? footprint.U : footprint.U + offset * axis.Du;
            v = offset == 0 ? footprint.V : footprint.V + offset * axis.Dv;
        } else {
            const double part = (k + 0.5) / n;
            u = (footprint.U - axis.Du / 2) + part * axis.Du;
            v = (footprint.V - axis.Dv / 2) + part * axis.Dv;
        }
        const Colour probe = Trilinear(pyramid, u, v, lambda, true);
        sum.Blue += probe.Blue;
        sum.Green += probe.Green;
        sum.Red += probe.Red;
    }
    return {sum.Blue / n, sum.Green / n, sum.Red / n};
}
} // namespace

// On the tiled one-texel checkerboard many pixels' probes average to exactly
// 127.5, and the order in which the probe points are formed decides which
// way they round. The view of angles 160 and 10, distance 20, the window
// -0.1 to 0.1 both ways on 320 x 200, the cap 8 (96 such pixels): every
// pixel is the written order's, on every vector unit, and the other order
// would round some of its ties (37) the other way.
void TestAnisotropic::exactTiesInTheWrittenOrder()
{
    const Bitmap texture = MakeTestPattern({TestPatternKind::Checker1, 256});
    const MipPyramid pyramid(texture);
    const int W = 320, H = 200, cap = 8;
    const ViewParameters figures{160, 10, 20, -0.1, 0.1, -0.1, 0.1};
    ViewState view;
    view.SetImageSize(W, H);
    SetViewParameters(view, figures);
    view.PreparePass();

    std::vector<std::uint8_t> expected(static_cast<std::size_t>(W) * H * 3, 255);
    int ties = 0, tiesRoundedOtherwise = 0;
    for (int r = 0; r < H; ++r) {
        for (int c = 0; c < W; ++c) {
            const TexelFootprint f = FootprintAt(view, 256, 256, c, r);
            if (!f.InFront || !Covered(f.U, f.V, 256, 256, true))
                continue;
            const TexelFootprint at = ReducedFootprint(f, 256, 256);
            const Colour written = ProbeMean(pyramid, at, cap, true);
            std::uint8_t *pixel = expected.data() + (static_cast<std::size_t>(r) * W + c) * 3;
            StoreRounded(pixel, written);
            if (written.Blue != 127.5)
                continue;
            ++ties;
            if (RoundHalfUp(ProbeMean(pyramid, at, cap, false).Blue) != pixel[0])
                ++tiesRoundedOtherwise;
        }
    }
    QVERIFY2(ties >= 50, qPrintable(QString::number(ties)));
    QVERIFY(tiesRoundedOtherwise > 0);

    SamplingOptions options{SamplingMode::Anisotropic, cap};
    options.Repeat = true;
    for (const VectorUnit unit : AllVectorUnits) {
        if (!SetVectorUnit(unit))
            continue;
        ViewState pass;
        pass.SetImageSize(W, H);
        SetViewParameters(pass, figures);
        MipPyramid cache;
        RenderSampled(pass, &texture, options, cache);
        int differing = 0;
        for (int r = 0; r < H; ++r)
            differing += std::memcmp(pass.Image.ScanLine(r), expected.data() + static_cast<std::size_t>(r) * W * 3,
                                     static_cast<std::size_t>(W) * 3) != 0;
        QCOMPARE(differing, 0);
    }
    SetVectorUnit(BestVectorUnit());
}

// An eye 5e-161 degrees above the plane: along the first row Sz * Sz
// underflows while the hit point stays on the square, so the footprint is
// infinite. With no finite points to spread probes over, the filter takes
// the one probe at the sample point, the mipmap's lookup, on every vector
// unit: the texture's average on the top level, not a white pixel.
void TestAnisotropic::footprintBeyondDoublesIsTheMipmaps()
{
    Bitmap texture(256, 256);
    for (int row = 0; row < 256; ++row)
        for (int column = 0; column < 256; ++column) {
            std::uint8_t *texel = texture.ScanLine(row) + 3 * column;
            texel[0] = static_cast<std::uint8_t>(column);
            texel[1] = static_cast<std::uint8_t>(row);
            texel[2] = 90;
        }
    const ViewParameters figures{30, 5e-161, 50, -0.1, 0.1, -0.1, 0};
    ViewState view;
    view.SetImageSize(40, 20);
    SetViewParameters(view, figures);
    view.PreparePass();
    int infinite = 0;
    for (int c = 0; c < 40; ++c) {
        const TexelFootprint f = FootprintAt(view, 256, 256, c, 0);
        infinite += f.InFront && Covered(f.U, f.V, 256, 256) && !std::isfinite(ProbeAxisOf(f).Longer);
    }
    QVERIFY(infinite > 0);

    for (const VectorUnit unit : AllVectorUnits) {
        if (!SetVectorUnit(unit))
            continue;
        Bitmap pictures[2];
        for (const SamplingMode mode : {SamplingMode::Anisotropic, SamplingMode::Mipmap}) {
            ViewState pass;
            pass.SetImageSize(40, 20);
            SetViewParameters(pass, figures);
            MipPyramid cache;
            RenderSampled(pass, &texture, SamplingOptions{mode, 16}, cache);
            pictures[mode == SamplingMode::Mipmap] = pass.Image;
        }
        QVERIFY(pictures[0] == pictures[1]);
        const std::uint8_t *first = pictures[0].ScanLine(0);
        QCOMPARE(int(first[0]), 128); // the top level: the texture's average
        QCOMPARE(int(first[2]), 90);
    }
    SetVectorUnit(BestVectorUnit());
}

QTEST_GUILESS_MAIN(TestAnisotropic)
#include "tst_anisotropic.moc"

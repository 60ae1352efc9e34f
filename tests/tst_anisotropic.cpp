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

QTEST_GUILESS_MAIN(TestAnisotropic)
#include "tst_anisotropic.moc"

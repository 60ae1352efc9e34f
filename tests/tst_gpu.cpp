// The GPU side: the view drawn by OpenGL (Mesa's llvmpipe, headless through
// EGL) set beside the definitions' picture of the same mode.
#include "Errors.h"
#include "GlAllowance.h"
#include "GpuPictures.h"
#include "GpuRenderer.h"
#include "MipPyramid.h"
#include "PixelMapping.h"
#include "Sampling.h"
#include "TestTextures.h"

#include <QTest>

#include <cmath>
#include <memory>

namespace {
ViewState Prepared(ViewState view)
{
    view.PreparePass();
    return view;
}

// The definition's and the GPU's picture of one view and mode.
struct TwoPictures {
    ViewState Definition, Gpu;
};

// The distance of x from the nearest whole number.
double FromWhole(double x) { return std::abs(x - std::round(x)); }
} // namespace

class TestGpu : public QObject {
    Q_OBJECT

    std::unique_ptr<GpuRenderer> Gpu;

    TwoPictures Render(const ViewState &view, const Bitmap &texture, const SamplingOptions &options,
                       GpuPyramid pyramid = GpuPyramid::Generated)
    {
        TwoPictures pictures{view, view};
        MipPyramid cache;
        RenderSampled(pictures.Definition, &texture, options, cache);
        Gpu->Render(pictures.Gpu, &texture, options, pyramid);
        return pictures;
    }

private slots:
    void initTestCase()
    {
        GpuMade made = MakeHeadlessGpu();
        if (!made.Renderer)
            QSKIP(qPrintable("no OpenGL context can be made here: " + QString::fromStdString(made.Failure)));
        Gpu = std::move(made.Renderer);
        qInfo("OpenGL: %s, %s, through %s", Gpu->Renderer().c_str(), Gpu->Version().c_str(), Gpu->Kind().c_str());
    }

    // Nearest through OpenGL shows the definition's texel on nearly every
    // covered pixel; where it does not, the sample point lies within OpenGL's
    // coordinate precision of a texel's edge (a sixteenth of a texel, the
    // least sub-texel precision Vulkan allows), or of the square's edge.
    void nearestMatchesDefinition_data()
    {
        QTest::addColumn<double>("alfa");
        QTest::addColumn<double>("beta");
        QTest::addColumn<double>("distance");
        QTest::addColumn<double>("window");
        QTest::addColumn<bool>("repeat");
        QTest::addColumn<bool>("linear");
        QTest::newRow("start view") << 30.0 << 25.0 << 50.0 << 0.1 << false << false;
        QTest::newRow("grazing view") << 340.0 << 8.0 << 25.0 << 0.2 << false << false;
        QTest::newRow("from below") << 200.0 << -40.0 << 40.0 << 0.2 << false << false;
        QTest::newRow("start view, linear light") << 30.0 << 25.0 << 50.0 << 0.1 << false << true;
        QTest::newRow("start view, repeated") << 30.0 << 25.0 << 50.0 << 0.1 << true << false;
    }
    void nearestMatchesDefinition()
    {
        QFETCH(double, alfa);
        QFETCH(double, beta);
        QFETCH(double, distance);
        QFETCH(double, window);
        QFETCH(bool, repeat);
        QFETCH(bool, linear);
        const Bitmap texture = SelfNamingTexture(256, 256);
        SamplingOptions options;
        options.Repeat = repeat;
        options.LinearLight = linear;
        const ViewState view = SquareWindowView(alfa, beta, distance, window);
        const TwoPictures pictures = Render(view, texture, options);
        const ViewState geometry = Prepared(view);
        const std::vector<std::uint8_t> covered =
            GpuCoverage(geometry, 256, 256, options, pictures.Gpu.Image, pictures.Definition.Image);
        const GpuAgreement agreement = CompareWithDefinition(pictures.Gpu.Image, pictures.Definition.Image, covered);
        const long long all = agreement.Same + agreement.Differing;
        QVERIFY(all > 10000);
        qInfo("%lld of %lld covered pixels differ", agreement.Differing, all);
        QVERIFY2(agreement.Differing * 1000 <= all, qPrintable(QString::number(agreement.Differing)));
        int nearEdge = 0, farPlane = 0;
        double farthest = 0; // from an edge, texels
        for (int row = 0; row < 600; ++row)
            for (int column = 0; column < 600; ++column) {
                if (At(pictures.Gpu.Image, column, row) == At(pictures.Definition.Image, column, row))
                    continue;
                const PixelMapping pixel = MapPixel(geometry, &texture, column, row);
                if (repeat && (!pixel.HasIndices || std::max(std::abs(pixel.ColumnIndex), std::abs(pixel.RowIndex)) > 256.0 * 3280)) {
                    ++farPlane; // beyond the tiles drawn, near the horizon
                    continue;
                }
                QVERIFY(pixel.HasIndices);
                const double fromEdge = std::min(FromWhole(pixel.ColumnIndex), FromWhole(pixel.RowIndex));
                farthest = std::max(farthest, fromEdge);
                const bool edge = fromEdge < 1.0 / 16;
                QVERIFY2(edge, qPrintable(QString("pixel (%1, %2) at (%3, %4)")
                                              .arg(column).arg(row).arg(pixel.ColumnIndex, 0, 'f', 6)
                                              .arg(pixel.RowIndex, 0, 'f', 6)));
                ++nearEdge;
            }
        qInfo("%d near a texel's or the square's edge (at most %.6f texel from it), %d beyond the drawn tiles",
              nearEdge, farthest, farPlane);
        // Each of them within what the specifications permit.
        const GlJudgement judgement = JudgeWithinGl(geometry, texture, options, pictures.Definition.Image,
                                                    pictures.Gpu.Image);
        QCOMPARE(judgement.Outside, 0LL);
        QCOMPARE(judgement.Allowed, (long long)nearEdge);
    }

    // The filters through llvmpipe beside their definitions: the share of
    // covered pixels exact and the largest difference.
    void filtersBesideDefinition_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("texelvuePyramid");
        QTest::addColumn<double>("beta");
        QTest::addColumn<bool>("linear");
        QTest::newRow("bilinear, linear light") << int(SamplingMode::Bilinear) << false << 25.0 << true;
        QTest::newRow("mipmap, linear light, grazing") << int(SamplingMode::Mipmap) << false << 8.0 << true;
        QTest::newRow("anisotropic, linear light") << int(SamplingMode::Anisotropic) << false << 25.0 << true;
        for (const double beta : {25.0, 8.0}) {
            const QByteArray view = beta == 25 ? "start view" : "grazing";
            QTest::newRow("bilinear, " + view) << int(SamplingMode::Bilinear) << false << beta << false;
            QTest::newRow("mipmap, " + view) << int(SamplingMode::Mipmap) << false << beta << false;
            QTest::newRow("mipmap, Texelvue's pyramid, " + view) << int(SamplingMode::Mipmap) << true << beta << false;
            QTest::newRow("anisotropic, " + view) << int(SamplingMode::Anisotropic) << false << beta << false;
            QTest::newRow("anisotropic, Texelvue's pyramid, " + view)
                << int(SamplingMode::Anisotropic) << true << beta << false;
        }
    }
    void filtersBesideDefinition()
    {
        QFETCH(int, mode);
        QFETCH(bool, texelvuePyramid);
        QFETCH(double, beta);
        QFETCH(bool, linear);
        const Bitmap texture = Varied(256, 256);
        SamplingOptions options;
        options.Mode = SamplingMode(mode);
        options.LinearLight = linear;
        const ViewState view = SquareWindowView(30, beta, 50, 0.1);
        const TwoPictures pictures =
            Render(view, texture, options, texelvuePyramid ? GpuPyramid::Texelvue : GpuPyramid::Generated);
        const std::vector<std::uint8_t> covered =
            GpuCoverage(Prepared(view), 256, 256, options, pictures.Gpu.Image, pictures.Definition.Image);
        Bitmap heat;
        const GpuAgreement agreement =
            CompareWithDefinition(pictures.Gpu.Image, pictures.Definition.Image, covered, &heat);
        const long long all = agreement.Same + agreement.Differing;
        long long withinOne = 0; // of the pixels inside the square, a pixel from its edge
        long long inside = 0;
        const ViewState geometry = Prepared(view);
        for (int row = 1; row < 599; ++row)
            for (int column = 1; column < 599; ++column) {
                bool interior = true;
                for (int dr = -1; dr <= 1; ++dr)
                    for (int dc = -1; dc <= 1; ++dc)
                        interior = interior && MapPixel(geometry, &texture, column + dc, row + dr).Status ==
                                                   PixelStatus::Drawn;
                if (!interior)
                    continue;
                ++inside;
                withinOne += PixelError(pictures.Gpu.Image.ScanLine(row) + 3 * column,
                                        pictures.Definition.Image.ScanLine(row) + 3 * column) <= 1;
            }
        qInfo("%lld of %lld exact (%.2f %%), largest difference %d, mean %.3f; inside the square %.2f %% within 1",
              agreement.Same, all, 100.0 * agreement.Same / all, agreement.Facts.LargestError,
              agreement.Facts.MeanError, 100.0 * withinOne / inside);
        QVERIFY(inside > 50000);
        // Within what OpenGL and Vulkan permit: bilinear and trilinear on
        // every counted pixel; anisotropic, whose filter they leave open,
        // within the footprint's texels.
        const GlJudgement judgement =
            JudgeWithinGl(Prepared(view), texture, options, pictures.Definition.Image, pictures.Gpu.Image);
        const long long counted = judgement.Exact + judgement.Allowed + judgement.Outside;
        qInfo("within the specifications: %lld exact, %lld allowed, %lld outside of %lld (%.3f %% allowed or exact)",
              judgement.Exact, judgement.Allowed, judgement.Outside, counted,
              100.0 * double(judgement.Exact + judgement.Allowed) / double(counted));
        QCOMPARE(judgement.Outside, 0LL);
        // Bilinear weights quantised to 8 bits (llvmpipe's) move a blend by
        // about one unit: bilinear stays within 1 of its definition on all
        // but one pixel in 10,000 (2 of 316,174 at the start view, by 2).
        if (options.Mode == SamplingMode::Bilinear)
            QVERIFY2((inside - withinOne) * 10000 <= inside, qPrintable(QString::number(inside - withinOne)));
    }

    // The LOD bias and the tiled plane reach OpenGL: its picture lies within
    // the bounds of its own options, and a biased one outside those of the
    // bias 0 on most pixels.
    void biasAndRepeatWithinBounds_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<double>("bias");
        QTest::addColumn<bool>("repeat");
        // Of the counted pixels, the least share outside the bias 0's bounds:
        // a bias of -1 moves only the minified part of the view, far from
        // the eye.
        QTest::addColumn<double>("shareMoved");
        QTest::newRow("mipmap, bias +1") << int(SamplingMode::Mipmap) << 1.0 << false << 0.3;
        QTest::newRow("mipmap, bias +1, repeated") << int(SamplingMode::Mipmap) << 1.0 << true << 0.3;
        QTest::newRow("mipmap, bias -1") << int(SamplingMode::Mipmap) << -1.0 << false << 0.05;
        QTest::newRow("bilinear, repeated") << int(SamplingMode::Bilinear) << 0.0 << true << 0.0;
        QTest::newRow("anisotropic, repeated") << int(SamplingMode::Anisotropic) << 0.0 << true << 0.0;
    }
    void biasAndRepeatWithinBounds()
    {
        QFETCH(int, mode);
        QFETCH(double, bias);
        QFETCH(bool, repeat);
        QFETCH(double, shareMoved);
        const Bitmap texture = Varied(256, 256);
        SamplingOptions options{SamplingMode(mode), 16, 4};
        options.LodBias = bias;
        options.Repeat = repeat;
        const ViewState view = SquareWindowView(30, 12, 50, 0.1);
        const TwoPictures pictures = Render(view, texture, options);
        const GlJudgement own =
            JudgeWithinGl(Prepared(view), texture, options, pictures.Definition.Image, pictures.Gpu.Image);
        const long long counted = own.Exact + own.Allowed + own.Outside;
        qInfo("%lld exact, %lld allowed, %lld outside of %lld", own.Exact, own.Allowed, own.Outside, counted);
        QVERIFY(counted > 150000);
        QCOMPARE(own.Outside, 0LL);
        if (bias == 0)
            return;
        SamplingOptions unbiased = options;
        unbiased.LodBias = 0;
        ViewState plain = view;
        MipPyramid pyramid;
        RenderSampled(plain, &texture, unbiased, pyramid);
        const GlJudgement other = JudgeWithinGl(Prepared(view), texture, unbiased, plain.Image, pictures.Gpu.Image);
        QVERIFY2(double(other.Outside) >= shareMoved * double(counted), qPrintable(QString::number(other.Outside)));
    }

    // Modes without a filter of OpenGL's own are refused in words.
    void refusesModesOpenGLLacks()
    {
        ViewState view = SquareWindowView(30, 25, 50, 0.1);
        const Bitmap texture = SelfNamingTexture(64, 64);
        SamplingOptions options;
        options.Mode = SamplingMode::Ewa;
        try {
            Gpu->Render(view, &texture, options);
            QFAIL("ewa was drawn");
        } catch (const TexelError &error) {
            QCOMPARE(QString(error.what()), QString("OpenGL draws nearest, bilinear, mipmap or anisotropic, not ewa"));
        }
    }
};

QTEST_GUILESS_MAIN(TestGpu)
#include "tst_gpu.moc"

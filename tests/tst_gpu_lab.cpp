// The lab's GPU pictures on the real windows: the split with OpenGL's side,
// the heat map against the definition, the caption and the inspector; and
// the items disabled, saying why, where OpenGL is not to be had (run so by
// the test tst_gpu_lab_no_context).
#include "Application.h"
#include "ControlPanel.h"
#include "GlAllowance.h"
#include "GpuPictures.h"
#include "GpuRenderer.h"
#include "Graph3d.h"
#include "GuiTestMain.h"
#include "Lab.h"
#include "RenderView.h"
#include "Sampling.h"
#include "SamplingLab.h"
#include "TestTextures.h"
#include "UnitOfTexture.h"

#include <QAction>
#include <QTest>

#include <cstring>
#include <memory>

class TestGpuLab : public QObject {
    Q_OBJECT

    std::unique_ptr<TexelvueApplication> App;
    TSamplingLab *Lab = nullptr;
    std::unique_ptr<GpuRenderer> Gpu; // the test's own, for the pictures the lab must show

    void Check(const char *name)
    {
        QAction *action = Lab->Action(name);
        QVERIFY2(action && action->isEnabled(), name);
        action->setChecked(true);
        QTRY_VERIFY_WITH_TIMEOUT(!Lab->Computing(), 30000);
    }
    // The definition's and OpenGL's picture of the view on screen.
    void Pictures(SamplingMode mode, Bitmap &definition, Bitmap &gpu)
    {
        const SamplingOptions options{mode, 16, 4};
        ViewState view = *Draw3D, other = *Draw3D;
        MipPyramid pyramid;
        RenderSampled(view, &FormOfTexture->Texture, options, pyramid);
        Gpu->Render(other, &FormOfTexture->Texture, options);
        definition = view.Image;
        gpu = other.Image;
    }
    bool Skip()
    {
        return !Lab->Gpu->Available();
    }

private slots:
    void initTestCase()
    {
        App = std::make_unique<TexelvueApplication>();
        auto *whole = new TexelvueLab(Draw3D, FormOfTexture, Control_Panel);
        Lab = whole->Sampling;
        FormOfTexture->SetTexture(Varied(256, 256));
        RenderView(30, 25, 50, 0.1);
        QVERIFY(Draw3D->PassComplete);
        // OpenGL is looked for off the GUI thread; the items wait for it.
        QVERIFY(!Lab->Action("compare.gpu")->isEnabled() || Lab->Gpu->Opened());
        QTRY_VERIFY_WITH_TIMEOUT(Lab->Gpu->Opened() && !Lab->Action("compare.gpu")->text().contains("looking"), 30000);
        if (Lab->Gpu->Available())
            Gpu = std::move(MakeHeadlessGpu().Renderer);
    }
    void cleanupTestCase() { App.reset(); }
    void init()
    {
        Lab->Action("overlay.gpuerror")->setChecked(false);
        Lab->Action("overlay.gpuverdict")->setChecked(false);
        Lab->SetChoices({});
        QTRY_VERIFY_WITH_TIMEOUT(!Lab->Computing(), 30000);
    }

    // Left of the divider the definition, right of it OpenGL's picture of
    // the same mode; the caption names the driver's renderer and version.
    void splitShowsTheGpuSide_data()
    {
        QTest::addColumn<QByteArray>("mode");
        QTest::newRow("nearest") << QByteArray("nearest");
        QTest::newRow("mipmap") << QByteArray("mipmap");
        QTest::newRow("anisotropic") << QByteArray("anisotropic");
    }
    void splitShowsTheGpuSide()
    {
        if (Skip())
            QSKIP(qPrintable("no OpenGL context can be made here: " + Lab->Gpu->Failure()));
        QFETCH(QByteArray, mode);
        Check("sampling." + mode);
        Check("compare.gpu");
        QCOMPARE(Lab->DrawnGpuPicture(), GpuPicture::Split);
        Bitmap definition, gpu;
        Pictures(Lab->Choices().Mode, definition, gpu);
        QVERIFY(!(definition == gpu) || mode == "nearest");
        for (int row = 0; row < 600; ++row) {
            QVERIFY(std::memcmp(Draw3D->Image.ScanLine(row), definition.ScanLine(row), 3 * 300) == 0);
            QVERIFY(std::memcmp(Draw3D->Image.ScanLine(row) + 900, gpu.ScanLine(row) + 900, 3 * 300) == 0);
        }
        QCOMPARE(Lab->GpuCaption(), QString::fromStdString("GPU (OpenGL): " + Gpu->Renderer() + "\n" + Gpu->Version()));
    }

    // The heat map of OpenGL's picture against the definition's, with the
    // mean of the counted pixels; the inspector gives both colours.
    void heatMapAndInspector()
    {
        if (Skip())
            QSKIP(qPrintable("no OpenGL context can be made here: " + Lab->Gpu->Failure()));
        Check("sampling.mipmap");
        Check("overlay.gpuerror");
        QCOMPARE(Lab->DrawnGpuPicture(), GpuPicture::HeatMap);
        Bitmap definition, gpu;
        Pictures(SamplingMode::Mipmap, definition, gpu);
        ViewState geometry = *Draw3D;
        const std::vector<std::uint8_t> covered = GpuCoverage(geometry, 256, 256, {SamplingMode::Mipmap, 16, 4}, gpu,
                                                              definition);
        Bitmap heat;
        const GpuAgreement agreement = CompareWithDefinition(gpu, definition, covered, &heat);
        QVERIFY(Draw3D->Image == heat);
        QCOMPARE(Lab->Facts().MeanError, agreement.Facts.MeanError);
        // A pixel where the two differ, and one where they agree.
        for (int row = 200; row < 600; ++row)
            for (int column = 0; column < 600; ++column) {
                const std::uint8_t *a = definition.ScanLine(row) + 3 * column, *b = gpu.ScanLine(row) + 3 * column;
                if (std::memcmp(a, b, 3) == 0)
                    continue;
                const QString lines = Lab->InspectorLines(column, row);
                const QString expected = QString("Definition (red %1, green %2, blue %3), GPU (OpenGL) (red %4, "
                                                 "green %5, blue %6): differing by %7")
                                             .arg(a[2]).arg(a[1]).arg(a[0]).arg(b[2]).arg(b[1]).arg(b[0])
                                             .arg(PixelError(a, b));
                QVERIFY2(lines.contains(expected), qPrintable(lines + "\n" + expected));
                return;
            }
        QFAIL("the two pictures agree everywhere");
    }

    // The verdict picture of OpenGL's picture within the specifications'
    // bounds, and the inspector's verdict of a pixel.
    void verdictPictureAndInspector()
    {
        if (Skip())
            QSKIP(qPrintable("no OpenGL context can be made here: " + Lab->Gpu->Failure()));
        Check("sampling.bilinear");
        Check("overlay.gpuverdict");
        QCOMPARE(Lab->DrawnGpuPicture(), GpuPicture::Verdict);
        Bitmap definition, gpu;
        Pictures(SamplingMode::Bilinear, definition, gpu);
        const GlJudgement judgement =
            JudgeWithinGl(*Draw3D, FormOfTexture->Texture, {SamplingMode::Bilinear, 16, 4}, definition, gpu);
        QVERIFY(judgement.Allowed > 0);
        QVERIFY(Draw3D->Image == VerdictPicture(judgement, definition));
        for (int row = 300;; ++row) {
            const std::size_t at = std::size_t(row) * 600 + 300;
            if (judgement.Verdicts[at] != GlVerdict::Allowed)
                continue;
            QVERIFY2(Lab->InspectorLines(300, row).contains("\nWithin the specifications: allowed"),
                     qPrintable(Lab->InspectorLines(300, row)));
            break;
        }
    }

    // A mode without a filter of OpenGL's own disables both items, saying
    // why, and the split falls back to the mode alone.
    void modesWithoutFilterDisableTheItems()
    {
        if (Skip())
            QSKIP(qPrintable("no OpenGL context can be made here: " + Lab->Gpu->Failure()));
        Check("sampling.bilinear");
        Check("compare.gpu");
        Check("sampling.ewa");
        QCOMPARE(Lab->DrawnGpuPicture(), GpuPicture::None);
        QVERIFY(!Lab->Action("compare.gpu")->isEnabled());
        QCOMPARE(Lab->Action("compare.gpu")->text(),
                 QString("GPU (OpenGL): OpenGL draws nearest, bilinear, mipmap or anisotropic, not ewa"));
        QVERIFY(!Lab->Action("overlay.gpuerror")->isEnabled());
        QVERIFY(!Lab->Action("overlay.gpuverdict")->isEnabled());
    }

    // Where no context can be made, both items say so and are disabled;
    // nothing else of the lab changes.
    void noContextDisablesTheItems()
    {
        if (!Skip())
            QSKIP("OpenGL is to be had here: the test tst_gpu_lab_no_context runs this case without a driver");
        for (const char *name : {"compare.gpu", "overlay.gpuerror", "overlay.gpuverdict"}) {
            QAction *item = Lab->Action(name);
            QVERIFY(!item->isEnabled());
            QVERIFY2(item->text().contains(": no OpenGL context: ") && item->text().contains("EGL: "),
                     qPrintable(item->text()));
        }
        Check("sampling.bilinear");
        QCOMPARE(Lab->DrawnGpuPicture(), GpuPicture::None);
    }
};

TEXELVUE_GUI_TEST_MAIN(TestGpuLab)
#include "tst_gpu_lab.moc"

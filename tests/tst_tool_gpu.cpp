// texelvue-render --gpu: OpenGL's picture, its heat map against the
// definition and the split, as the tool writes them, against the same
// pictures made here; and the plain refusal where no context can be made.
#include "GlAllowance.h"
#include "GpuPictures.h"
#include "GpuRenderer.h"
#include "MipPyramid.h"
#include "Sampling.h"
#include "TestPattern.h"
#include "ToolRun.h"
#include "ViewParameters.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace {
Bitmap BitmapOf(const QImage &picture)
{
    const QImage bgr = AsBgr(picture);
    Bitmap bitmap(bgr.width(), bgr.height());
    for (int row = 0; row < bgr.height(); ++row)
        std::memcpy(bitmap.ScanLine(row), bgr.constScanLine(row), 3 * std::size_t(bgr.width()));
    return bitmap;
}
} // namespace

class TestToolGpu : public QObject {
    Q_OBJECT

    std::unique_ptr<GpuRenderer> Gpu;
    QString NoContext;

private slots:
    void initTestCase()
    {
        GpuMade made = MakeHeadlessGpu();
        Gpu = std::move(made.Renderer);
        NoContext = QString::fromStdString(made.Failure);
    }

    // The tool's three pictures are OpenGL's render, the heat map of it
    // against the definition's picture of the same mode, and the split,
    // byte for byte as made here; it prints the renderer and the counts.
    void picturesAgainstDefinition_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("mode");
        QTest::addColumn<double>("beta");
        QTest::addColumn<bool>("texelvuePyramid");
        QTest::addColumn<bool>("linear");
        QTest::addColumn<bool>("repeat");
        QTest::newRow("nearest, start view") << QStringList{} << int(SamplingMode::Nearest) << 25.0 << false
                                             << false << false;
        QTest::newRow("mipmap, Texelvue's pyramid, linear light, repeated")
            << QStringList{"--sampling", "mipmap", "--gpu-pyramid", "texelvue", "--linear-light", "--repeat"}
            << int(SamplingMode::Mipmap) << 25.0 << true << true << true;
        QTest::newRow("anisotropic 4, grazing") << QStringList{"--sampling", "anisotropic", "--max-aniso", "4",
                                                               "--beta", "8"}
                                                << int(SamplingMode::Anisotropic) << 8.0 << false << false << false;
    }
    void picturesAgainstDefinition()
    {
        if (!Gpu)
            QSKIP(qPrintable("no OpenGL context can be made here: " + NoContext));
        QFETCH(QStringList, arguments);
        QFETCH(int, mode);
        QFETCH(double, beta);
        QFETCH(bool, texelvuePyramid);
        QFETCH(bool, linear);
        QFETCH(bool, repeat);
        QTemporaryDir folder;
        const ToolResult result = RunTool(QStringList{"--pattern", "star:256", "--gpu", "--output", "g.png",
                                                      "--heatmap", "h.png", "--split", "s.png", "--quiet"} +
                                              arguments,
                                          folder.path());
        QCOMPARE(result.exitCode, 0);

        const Bitmap texture = MakeTestPattern({TestPatternKind::Star, 256});
        SamplingOptions options;
        options.Mode = SamplingMode(mode);
        options.MaxAniso = 4;
        options.LinearLight = linear;
        options.Repeat = repeat;
        ViewState gpu;
        gpu.SetImageSize(600, 600);
        SetViewParameters(gpu, {30, beta, 50, -0.1, 0.1, -0.1, 0.1});
        ViewState definition = gpu;
        Gpu->Render(gpu, &texture, options, texelvuePyramid ? GpuPyramid::Texelvue : GpuPyramid::Generated);
        MipPyramid pyramid;
        RenderSampled(definition, &texture, options, pyramid);
        const std::vector<std::uint8_t> covered =
            GpuCoverage(definition, 256, 256, options, gpu.Image, definition.Image);
        Bitmap heat;
        const GpuAgreement agreement = CompareWithDefinition(gpu.Image, definition.Image, covered, &heat);
        Bitmap split = definition.Image;
        JoinAtDivider(split, gpu.Image, 300);

        QVERIFY(SameBytes(AsBgr(QImage(folder.filePath("g.png"))), gpu.Image));
        QVERIFY(SameBytes(AsBgr(QImage(folder.filePath("h.png"))), heat));
        QVERIFY(SameBytes(AsBgr(QImage(folder.filePath("s.png"))), split));
        QVERIFY(!(gpu.Image == definition.Image) || options.Mode == SamplingMode::Nearest);
        QVERIFY2(result.out.startsWith(QString::fromStdString("OpenGL: " + Gpu->Renderer() + ", " +
                                                              Gpu->Version() + "\n")),
                 qPrintable(result.out));
        const QString counts = QString("Against the definition of %1: %2 of %3 covered pixels the same")
                                   .arg(QString::fromUtf8(SamplingModeName(options.Mode).data()))
                                   .arg(agreement.Same)
                                   .arg(agreement.Same + agreement.Differing);
        QVERIFY2(result.out.contains(counts), qPrintable(result.out + " / " + counts));
        // The split's two sides meet at column 300: the definition's
        // picture left of it, OpenGL's from it on.
        const Bitmap written = BitmapOf(QImage(folder.filePath("s.png")));
        for (int row = 0; row < 600; row += 37) {
            QVERIFY(std::memcmp(written.ScanLine(row), definition.Image.ScanLine(row), 3 * 300) == 0);
            QVERIFY(std::memcmp(written.ScanLine(row) + 900, gpu.Image.ScanLine(row) + 900, 3 * 300) == 0);
        }
    }

    // --allow gl: OpenGL's own picture is within the bounds, exit 0, and the
    // verdict picture is the one made here; the same view a level off (the
    // bias +1) is outside, exit 1.
    void allowGlVerdict()
    {
        QTemporaryDir folder;
        const QStringList view = {"--pattern", "star", "--sampling", "mipmap", "--beta", "12", "--quiet"};
        const ToolResult wrong = RunTool(view + QStringList{"--lod-bias", "1", "--output", "wrong.png"}, folder.path());
        QCOMPARE(wrong.exitCode, 0);
        const ToolResult judged =
            RunTool(view + QStringList{"--compare", "wrong.png", "--allow", "gl", "--verdict", "v.png"}, folder.path());
        QCOMPARE(judged.exitCode, 1);
        QVERIFY2(judged.out.contains(QRegularExpression("Within what OpenGL and Vulkan allow for mipmap: \\d+ exact, "
                                                        "\\d+ allowed, [1-9]\\d* outside of 179327 pixels "
                                                        "\\(breaking the coverage: 0, the texels: 0, the filter's value: ")),
                 qPrintable(judged.out));

        // The verdict picture as made here.
        const Bitmap texture = MakeTestPattern({TestPatternKind::Star, 256});
        const SamplingOptions options{SamplingMode::Mipmap, 16, 4};
        ViewState definition;
        definition.SetImageSize(600, 600);
        SetViewParameters(definition, {30, 12, 50, -0.1, 0.1, -0.1, 0.1});
        MipPyramid pyramid;
        RenderSampled(definition, &texture, options, pyramid);
        const Bitmap picture = BitmapOf(QImage(folder.filePath("wrong.png")));
        const GlJudgement judgement = JudgeWithinGl(definition, texture, options, definition.Image, picture);
        QVERIFY(judgement.Outside > 0);
        QVERIFY(SameBytes(AsBgr(QImage(folder.filePath("v.png"))), VerdictPicture(judgement, definition.Image)));

        if (!Gpu)
            QSKIP(qPrintable("no OpenGL context can be made here: " + NoContext));
        const ToolResult gpu = RunTool(view + QStringList{"--gpu", "--allow", "gl"}, folder.path());
        QCOMPARE(gpu.exitCode, 0);
        QVERIFY2(gpu.out.contains(" 0 outside of 179327 pixels\n"), qPrintable(gpu.out));
    }

    // Where EGL finds no driver, the tool says so in a line and exits 1,
    // writing nothing.
    void noContextIsAPlainRefusal()
    {
        QTemporaryDir folder;
        qputenv("__EGL_VENDOR_LIBRARY_FILENAMES", folder.filePath("no-vendor.json").toLocal8Bit());
        const ToolResult result =
            RunTool({"--pattern", "star", "--gpu", "--output", "g.png", "--heatmap", "h.png"}, folder.path());
        qunsetenv("__EGL_VENDOR_LIBRARY_FILENAMES");
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.startsWith("texelvue-render: No OpenGL context: EGL: "), qPrintable(result.err));
        QCOMPARE(result.err.count('\n'), 1);
        QVERIFY(!QFile::exists(folder.filePath("g.png")));
        QVERIFY(!QFile::exists(folder.filePath("h.png")));
    }
};

QTEST_GUILESS_MAIN(TestToolGpu)
#include "tst_tool_gpu.moc"

// Runs the built texelvue-render as a user would, without a display, and
// checks its pictures against the core's own render pass.
#include "PathFile.h"
#include "ErrorTable.h"
#include "ModeGrid.h"
#include "ToolRun.h"
#include "Sampling.h"
#include "StopSignals.h"
#include "TestPattern.h"
#include "TextureLoader.h"
#include "VideoFile.h"
#include "ViewParameters.h"
#include "ViewState.h"
#if TEXELVUE_TEST_DECODES_VIDEO
#include "DecodedVideo.h"
#endif

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>


class TestRenderTool : public QObject {
    Q_OBJECT
private slots:
    void init();
    void rendersAsTheCore_data();
    void rendersAsTheCore();
    void usageErrors_data();
    void usageErrors();
    void failures_data();
    void failures();
    void bmpLayout();
    void help();
    void compare();
    void compareOtherSize();
    void compareWithTolerance();
    void heatmapOfTheGroundTruth_data();
    void heatmapOfTheGroundTruth();
    void gridPanesAsTheirModes();
    void errorTableAsTheCore_data();
    void errorTableAsTheCore();
    void savedView_data();
    void savedView();
    void patternAsTexture_data();
    void patternAsTexture();

private:
    QString Path(const QString &name) const { return Folder->filePath(name); }
    std::unique_ptr<QTemporaryDir> Folder;
};

void TestRenderTool::init()
{
    Folder = std::make_unique<QTemporaryDir>();
    QVERIFY(Folder->isValid());
    WriteTexture(Path("texture.bmp"));
}

void TestRenderTool::rendersAsTheCore_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("output");
    // The expected view: alfa, beta, distance, x1, x2, y1, y2, width, height.
    QTest::addColumn<QList<double>>("view");

    QTest::newRow("panel defaults, png") << QStringList{} << "out.png"
                                         << QList<double>{30, 25, 50, -0.1, 0.1, -0.1, NAN, 600, 600};
    QTest::newRow("panel defaults, bmp") << QStringList{} << "out.BMP"
                                         << QList<double>{30, 25, 50, -0.1, 0.1, -0.1, NAN, 600, 600};
    QTest::newRow("bmp, rows padded to 4 bytes") << QStringList{"--size", "7x5", "--x1", "-0.4", "--x2", "0.4"} << "out.bmp"
                                                << QList<double>{30, 25, 50, -0.4, 0.4, -0.1, NAN, 7, 5};
    QTest::newRow("asymmetric window, y2 derived for a wide image")
        << QStringList{"--alpha", "200", "--beta=60", "--distance", "30", "--x1", "-0.3", "--x2", "0.05", "--y1",
                       "-0.07", "--size", "320x200"}
        << "out.png" << QList<double>{200, 60, 30, -0.3, 0.05, -0.07, NAN, 320, 200};
    // A whole turn more is the same view; an eye below the plane sees the square.
    QTest::newRow("alpha 370 below the plane, as alpha 10")
        << QStringList{"--alpha", "370", "--beta", "-25", "--size", "200x200"} << "out.png"
        << QList<double>{10, -25, 50, -0.1, 0.1, -0.1, NAN, 200, 200};
    // --fit: the window (x -0.1..0.1, centred on y = 0) keeps its centre on a
    // 16:9 image; its height is (x2 - x1) * H / W, half of it either side.
    const double half = (0.1 - -0.1) * 90 / 160 / 2;
    QTest::newRow("16:9 with --fit, centred") << QStringList{"--size", "160x90", "--fit"} << "out.png"
                                              << QList<double>{30, 25, 50, -0.1, 0.1, 0 - half, 0 + half, 160, 90};
    QTest::newRow("split over 64 threads, a large picture")
        << QStringList{"--size", "2400x1800", "--threads", "64"} << "out.bmp"
        << QList<double>{30, 25, 50, -0.1, 0.1, -0.1, NAN, 2400, 1800};
    QTest::newRow("given y2, reversed window")
        << QStringList{"--x1", "0.2", "--x2", "-0.2", "--y1", "0.1", "--y2", "-0.15", "--size", "90x70"} << "out.png"
        << QList<double>{30, 25, 50, 0.2, -0.2, 0.1, -0.15, 90, 70};
}

void TestRenderTool::rendersAsTheCore()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, output);
    QFETCH(QList<double>, view);

    const ToolResult result = RunTool(QStringList{"--texture", "texture.bmp", "--output", output} + arguments, Folder->path());
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QVERIFY(result.err.isEmpty());

    ViewState expected;
    const int width = int(view[7]), height = int(view[8]);
    expected.SetImageSize(width, height);
    expected.AlfaView = view[0];
    expected.BetaView = view[1];
    expected.CenterDist = view[2];
    expected.X1 = view[3];
    expected.X2 = view[4];
    expected.Y1 = view[5];
    // Derived as the panel derives it, without its two-decimal rounding.
    expected.Y2 = std::isnan(view[6]) ? (view[4] - view[3]) * height / width + view[5] : view[6];
    const Bitmap texture = LoadTexture(Path("texture.bmp"));
    expected.RenderPlane(&texture);

    const QImage written(Path(output));
    QVERIFY(!written.isNull());
    QVERIFY(SameBytes(AsBgr(written), expected.Image));
}

void TestRenderTool::bmpLayout()
{
    // Read by hand, as any reader of the format would: the headers, then the
    // rows bottom first, 21 bytes of pixels and 3 of zeros each.
    const ToolResult result = RunTool({"--texture", "texture.bmp", "--output", "out.bmp", "--size", "7x5", "--x1", "-0.4",
                                   "--x2", "0.4"},
                                  Folder->path());
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    const QByteArray file = Contents(Path("out.bmp"));
    QCOMPARE(file.size(), 54 + 5 * 24);
    const auto field = [&](int at, int bytes) {
        quint32 value = 0;
        for (int i = bytes - 1; i >= 0; --i)
            value = value << 8 | quint8(file[at + i]);
        return value;
    };
    QCOMPARE(file.left(2), QByteArray("BM"));
    QCOMPARE(field(2, 4), quint32(file.size())); // file size
    QCOMPARE(field(10, 4), 54u);                 // where the rows begin
    QCOMPARE(field(14, 4), 40u);                 // BITMAPINFOHEADER
    QCOMPARE(field(18, 4), 7u);
    QCOMPARE(field(22, 4), 5u); // positive: bottom row first
    QCOMPARE(field(26, 2), 1u);
    QCOMPARE(field(28, 2), 24u);
    QCOMPARE(field(30, 4), 0u); // no compression
    QCOMPARE(field(34, 4), 5u * 24);

    ViewState expected;
    expected.SetImageSize(7, 5);
    expected.AlfaView = 30;
    expected.BetaView = 25;
    expected.CenterDist = 50;
    expected.X1 = -0.4;
    expected.X2 = 0.4;
    expected.Y1 = -0.1;
    expected.Y2 = 0.8 * 5 / 7 - 0.1;
    const Bitmap texture = LoadTexture(Path("texture.bmp"));
    expected.RenderPlane(&texture);
    for (int row = 0; row < 5; ++row) {
        const QByteArray stored = file.mid(54 + 24 * (4 - row), 24);
        QCOMPARE(stored.left(21), QByteArray(reinterpret_cast<const char *>(expected.Image.ScanLine(row)), 21));
        QCOMPARE(stored.mid(21), QByteArray(3, '\0'));
    }
}

void TestRenderTool::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("option");

    QTest::newRow("malformed number") << QStringList{"--beta", "2,5"} << "--beta";
    QTest::newRow("number beyond a double") << QStringList{"--distance", "1e400"} << "--distance";
    QTest::newRow("unknown option") << QStringList{"--zoom", "2"} << "--zoom";
    QTest::newRow("missing value") << QStringList{"--alpha"} << "--alpha";
    QTest::newRow("grid of one mode") << QStringList{"--grid", "ewa"} << "--grid";
    QTest::newRow("grid of an unknown mode") << QStringList{"--grid", "nearest,sharpest"} << "--grid";
    QTest::newRow("grid count on a mode without one") << QStringList{"--grid", "nearest:4,ewa"} << "--grid";
    QTest::newRow("grid with --sampling") << QStringList{"--grid", "nearest,ewa", "--sampling", "ewa"} << "--grid";
    QTest::newRow("bad size") << QStringList{"--size", "600*600"} << "--size";
    QTest::newRow("unknown output format") << QStringList{"--output", "out.jpg"} << "--output";
}

void TestRenderTool::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, option);

    QStringList all = {"--texture", "texture.bmp"};
    if (!arguments.contains("--output"))
        all += {"--output", "out.png"};
    const ToolResult result = RunTool(all + arguments, Folder->path());
    QCOMPARE(result.exitCode, 2);
    const QStringList lines = result.err.split('\n', Qt::SkipEmptyParts);
    QVERIFY2(lines.size() == 2 && lines[0].contains(option + ":"), qPrintable(result.err));
    QVERIFY(lines[1].contains("--help"));
    QVERIFY(result.out.isEmpty());
    QVERIFY(!QFile::exists(Path("out.png")));
}

void TestRenderTool::failures_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message"); // %1: the temporary folder

    QTest::newRow("texture missing") << QStringList{"--texture", "none.bmp"} << "Cannot open file %1/none.bmp";
    QTest::newRow("texture of an unknown kind") << QStringList{"--texture", "texture.xyz"}
                                                << "Unknown picture file extension (.xyz)";
    QTest::newRow("texture not a bitmap") << QStringList{"--texture", "junk.bmp"} << "Bitmap image is not valid";
    QTest::newRow("window of no width") << QStringList{"--x1", "0.1", "--x2", "0.1"}
                                        << "Floating point division by zero";
    QTest::newRow("window of no height") << QStringList{"--y1", "0.1", "--y2", "0.1"}
                                         << "Floating point division by zero";
    QTest::newRow("reference missing") << QStringList{"--compare", "none.png"} << "Cannot open file %1/none.png";
}

void TestRenderTool::failures()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);

    QFile::copy(Path("texture.bmp"), Path("texture.xyz"));
    QFile junk(Path("junk.bmp"));
    QVERIFY(junk.open(QIODevice::WriteOnly) && junk.write("XY and more bytes than a header") > 0);
    junk.close();
    // An earlier output stays as it was.
    QFile earlier(Path("out.png"));
    QVERIFY(earlier.open(QIODevice::WriteOnly) && earlier.write("earlier") == 7);
    earlier.close();

    QStringList all = arguments;
    if (!all.contains("--texture"))
        all += {"--texture", "texture.bmp"};
    if (!all.contains("--compare"))
        all += {"--output", "out.png"};
    const ToolResult result = RunTool(all, Folder->path());
    QCOMPARE(result.exitCode, 1);
    QCOMPARE(result.err, "texelvue-render: " + message.arg(Folder->path()) + "\n");
    QCOMPARE(Contents(Path("out.png")), QByteArray("earlier"));
    QCOMPARE(QDir(Folder->path()).entryList(QDir::Files | QDir::Hidden).size(), 4); // no temporary file left
}

void TestRenderTool::help()
{
    const ToolResult result = RunTool({"--alpha", "junk", "--help"}, Folder->path());
    QCOMPARE(result.exitCode, 0);
    QVERIFY(result.out.startsWith("Usage: texelvue-render --texture FILE --output FILE"));
    QVERIFY(result.out.contains("(x2 - x1) * H / W + y1"));
    QVERIFY(result.out.contains("--linear-light      average in linear light"));
    QVERIFY(result.err.isEmpty());

    const ToolResult shortForm = RunTool({"-h"}, Folder->path());
    QCOMPARE(shortForm.exitCode, 0);
    QCOMPARE(shortForm.out, result.out);

    // The version needs no texture either, and says which program it is.
    const ToolResult version = RunTool({"--version"}, Folder->path());
    QCOMPARE(version.exitCode, 0);
    QVERIFY(QRegularExpression("^texelvue-render \\d+\\.\\d+(\\.\\d+)?\n$").match(version.out).hasMatch());
}

void TestRenderTool::compare()
{
    const QStringList view = {"--texture", "texture.bmp", "--alpha", "75", "--size", "200x150"};
    QCOMPARE(RunTool(view + QStringList{"--output", "render.png"}, Folder->path()).exitCode, 0);

    ToolResult same = RunTool(view + QStringList{"--compare", "render.png", "--diff", "same.png"}, Folder->path());
    QCOMPARE(same.exitCode, 0);
    QCOMPARE(same.out, QString("0 differing pixels of 30000\n"));

    // A student's picture with three pixels wrong, one only in its blue byte.
    QImage student = AsBgr(QImage(Path("render.png")));
    const QList<QPoint> wrong = {{0, 0}, {120, 75}, {199, 149}};
    for (const QPoint &pixel : wrong)
        student.setPixel(pixel, student.pixel(pixel) ^ (pixel.x() == 120 ? 0x01 : 0xffffff));
    QVERIFY(student.save(Path("student.png")));

    const ToolResult differs =
        RunTool(view + QStringList{"--compare", "student.png", "--diff", "diff.png", "--output", "again.bmp"},
                Folder->path());
    QCOMPARE(differs.exitCode, 1);
    QCOMPARE(differs.out, QString("3 differing pixels of 30000\n"));
    QVERIFY(QFile::exists(Path("again.bmp")));

    const QImage diff(Path("diff.png"));
    QCOMPARE(diff.size(), QSize(200, 150));
    int red = 0;
    for (int y = 0; y < diff.height(); ++y)
        for (int x = 0; x < diff.width(); ++x) {
            const QRgb pixel = diff.pixel(x, y);
            if (pixel == qRgb(255, 0, 0)) {
                ++red;
                QVERIFY(wrong.contains(QPoint(x, y)));
            } else {
                QVERIFY(qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel)); // grey elsewhere
            }
        }
    QCOMPARE(red, 3);
}

void TestRenderTool::compareOtherSize()
{
    QImage other(200, 151, QImage::Format_RGB888);
    other.fill(Qt::white);
    QVERIFY(other.save(Path("other.png")));
    const ToolResult result =
        RunTool({"--texture", "texture.bmp", "--size", "200x150", "--compare", "other.png"}, Folder->path());
    QCOMPARE(result.exitCode, 1);
    QCOMPARE(result.out, QString("30000 differing pixels of 30000\n"));
    QVERIFY(result.err.contains("sizes differ: the render is 200x150, the reference 200x151"));
}

void TestRenderTool::compareWithTolerance()
{
    const QStringList view = {"--texture", "texture.bmp", "--sampling", "bilinear", "--size", "120x90"};
    QCOMPARE(RunTool(view + QStringList{"--output", "render.png"}, Folder->path()).exitCode, 0);
    // One pixel off by 1 in blue, one off by 5 in red.
    QImage student = AsBgr(QImage(Path("render.png")));
    const QRgb a = student.pixel(60, 45), b = student.pixel(10, 80);
    student.setPixel(60, 45, qRgb(qRed(a), qGreen(a), qBlue(a) ^ 1));
    student.setPixel(10, 80, qRgb(qRed(b) < 128 ? qRed(b) + 5 : qRed(b) - 5, qGreen(b), qBlue(b)));
    QVERIFY(student.save(Path("student.png")));
    const auto differing = [&](const char *tolerance) {
        return RunTool(view + QStringList{"--compare", "student.png", "--tolerance", tolerance}, Folder->path()).out;
    };
    QCOMPARE(differing("0"), QString("2 differing pixels of 10800\n"));
    QCOMPARE(differing("1"), QString("1 differing pixels of 10800\n"));
    QCOMPARE(differing("4"), QString("1 differing pixels of 10800\n"));
    QCOMPARE(differing("5"), QString("0 differing pixels of 10800\n"));
}

// The squares truth against itself: no error anywhere, black where the square
// covers a pixel, the light grey off the scale elsewhere; the count printed is
// the black pixels'.
void TestRenderTool::heatmapOfTheGroundTruth_data()
{
    QTest::addColumn<QStringList>("light");
    QTest::addColumn<QString>("truth"); // how the printed line names the ground truth
    QTest::newRow("as stored") << QStringList{} << "texels as squares, 16x16 samples";
    QTest::newRow("in linear light: the ground truth too") << QStringList{"--linear-light"}
                                                           << "texels as squares, 16x16 samples in linear light";
}

void TestRenderTool::heatmapOfTheGroundTruth()
{
    QFETCH(QStringList, light);
    QFETCH(QString, truth);
    const ToolResult result = RunTool(QStringList{"--texture", "texture.bmp", "--sampling", "supersampled", "--samples",
                                                  "16", "--size", "60x40", "--heatmap", "heat.bmp", "--truth=squares"} + light,
                                  Folder->path());
    QCOMPARE(result.exitCode, 0);
    const QRegularExpression line(
        "^Mean error: 0.00 \\(largest 0\\) against " + truth + ", over (\\d+) pixels the square covers\n$");
    const QRegularExpressionMatch match = line.match(result.out);
    QVERIFY2(match.hasMatch(), qPrintable(result.out));
    const QImage heat(Path("heat.bmp"));
    QCOMPARE(heat.size(), QSize(60, 40));
    int black = 0, grey = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) {
            black += heat.pixel(x, y) == qRgb(0, 0, 0);
            grey += heat.pixel(x, y) == qRgb(210, 210, 210);
        }
    QCOMPARE(black + grey, 60 * 40);
    QVERIFY(black > 0 && grey > 0);
    QCOMPARE(QString::number(black), match.captured(1));
}

// A 2 x 2 grid: four abutting panes, each its mode's own render at the
// pane's size with the y bounds fitted to it, in reading order; an odd size
// gives the last column and row what the halves leave.
void TestRenderTool::gridPanesAsTheirModes()
{
    const ToolResult result = RunTool({"--texture", "texture.bmp", "--size", "91x61", "--beta", "12", "--grid", "nearest,mipmap,anisotropic:16,supersampled:2", "--output",
                                       "grid.png"},
                                      Folder->path());
    QCOMPARE(result.exitCode, 0);
    const QImage grid = AsBgr(QImage(Path("grid.png")));
    QCOMPARE(grid.size(), QSize(91, 61));
    const Bitmap texture = LoadTexture(Path("texture.bmp"));
    const double y2 = DerivedY2(-0.1, 0.1, -0.1, 91, 61);
    SamplingOptions nearest, mipmap, anisotropic, supersampled;
    mipmap.Mode = SamplingMode::Mipmap;
    anisotropic.Mode = SamplingMode::Anisotropic;
    anisotropic.MaxAniso = 16;
    supersampled.Mode = SamplingMode::Supersampled;
    supersampled.Samples = 2;
    const SamplingOptions modes[] = {nearest, mipmap, anisotropic, supersampled};
    const QRect panes[] = {{0, 0, 45, 30}, {45, 0, 46, 30}, {0, 30, 45, 31}, {45, 30, 46, 31}};
    for (int index = 0; index < 4; ++index) {
        const QRect pane = panes[index];
        ViewState view;
        view.SetImageSize(pane.width(), pane.height());
        const YBounds fitted = FittedYBounds(-0.1, 0.1, -0.1, y2, pane.width(), pane.height());
        SetViewParameters(view, {30, 12, 50, -0.1, 0.1, fitted.Y1, fitted.Y2});
        MipPyramid pyramid;
        RenderSampled(view, &texture, modes[index], pyramid);
        QVERIFY2(SameBytes(grid.copy(pane), view.Image), qPrintable(QString("pane %1").arg(index)));
    }
}

// Every mode's error for the view, printed as the core works it out, in
// either format: a row a mode, the options given applied to each.
void TestRenderTool::errorTableAsTheCore_data()
{
    QTest::addColumn<QString>("format");
    QTest::newRow("markdown") << "markdown";
    QTest::newRow("csv") << "csv";
}

void TestRenderTool::errorTableAsTheCore()
{
    QFETCH(QString, format);
    const ToolResult result =
        RunTool({"--texture", "texture.bmp", "--size", "90x60", "--beta", "12", "--samples", "3",
                 "--truth", "squares", "--sampling", "supersampled", "--error-table", format, "--quiet"},
                Folder->path());
    QCOMPARE(result.exitCode, 0);
    ViewState view;
    view.SetImageSize(90, 60);
    SetViewParameters(view, {30, 12, 50, -0.1, 0.1, -0.1, DerivedY2(-0.1, 0.1, -0.1, 90, 60)});
    SamplingOptions options;
    options.Mode = SamplingMode::Supersampled;
    options.Samples = 3;
    const Bitmap texture = LoadTexture(Path("texture.bmp"));
    MipPyramid pyramid;
    const std::vector<ErrorTableRow> rows = ErrorTableOf(view, &texture, options, GroundTruth::Squares, pyramid);
    QCOMPARE(rows.size(), std::size(AllSamplingModes));
    QVERIFY(std::any_of(rows.begin(), rows.end(), [](const ErrorTableRow &row) { return row.MeanError > 0; }));
    QVERIFY(rows[4].Options.Mode == SamplingMode::Supersampled);
    QCOMPARE(QString::fromStdString(ErrorTableModeName(rows[4].Options)), "supersampled:3");
    QCOMPARE(result.out, QString::fromStdString(format == "csv" ? ErrorTableCsv(rows) : ErrorTableMarkdown(rows)));
}

void TestRenderTool::savedView_data()
{
    QTest::addColumn<QString>("sampling");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QList<double>>("expected"); // alfa, beta, distance, x1, x2, y1, y2; empty: refused
    QTest::addColumn<QString>("message");

    const QList<double> saved = {120, 40, 35, -0.15, 0.05, -0.05, 0.12};
    QTest::newRow("the file's view and texture") << "nearest" << QStringList{} << saved << QString();
    QTest::newRow("a given option wins") << "nearest" << QStringList{"--alpha", "10"}
                                         << QList<double>{10, 40, 35, -0.15, 0.05, -0.05, 0.12} << QString();
    QTest::newRow("the file's sampling") << "bilinear" << QStringList{} << saved << QString();
    QTest::newRow("a given sampling wins") << "bilinear" << QStringList{"--sampling", "mipmap"} << saved
                                           << QString();
    QTest::newRow("unknown sampling refused") << "cubic" << QStringList{} << QList<double>{}
                                              << "texelvue-render: The view asks for the sampling mode 'cubic', which "
                                                 "this Texelvue does not have\n";
    QTest::newRow("newer file refused") << "nearest" << QStringList{"--view-version", "9"} << QList<double>{}
                                        << "made by a newer Texelvue";
    QTest::newRow("unknown comparison refused as the program does")
        << "nearest" << QStringList{"--view-compare", "bogus"} << QList<double>{}
        << "texelvue-render: The view asks for the comparison mode 'bogus', which this Texelvue does not have\n";
}

void TestRenderTool::savedView()
{
    QFETCH(QString, sampling);
    QFETCH(QStringList, arguments);
    QFETCH(QList<double>, expected);
    QFETCH(QString, message);

    // A view saved in a folder of its own, naming the texture relative to it.
    QString version = "1", compare;
    if (arguments.startsWith("--view-version")) {
        version = arguments[1];
        arguments.clear();
    } else if (arguments.startsWith("--view-compare")) {
        version = "2";
        compare = QString(R"(, "compare": "%1")").arg(arguments[1]);
        arguments.clear();
    }
    QVERIFY(QDir(Folder->path()).mkdir("views"));
    QFile file(Path("views/lesson.texelvue.json"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QString(R"({"format": "texelvue-view", "version": %1, "alpha": 120, "beta": 40, "distance": 35,
        "window": {"x1": -0.15, "x2": 0.05, "y1": -0.05, "y2": 0.12}, "texture": "../texture.bmp",
        "sampling": "%2", "overlays": ["overlay.footprint"]%3})")
                   .arg(version, sampling, compare)
                   .toUtf8());
    file.close();

    const QStringList view = {"--view", "views/lesson.texelvue.json", "--output", "out.png"};
    const ToolResult result = RunTool(view + arguments, Folder->path());
    if (expected.isEmpty()) {
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.contains(message), qPrintable(result.err));
        QVERIFY(!QFile::exists(Path("out.png")));
        return;
    }
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    ViewState reference;
    reference.SetImageSize(600, 600);
    reference.AlfaView = expected[0];
    reference.BetaView = expected[1];
    reference.CenterDist = expected[2];
    reference.X1 = expected[3];
    reference.X2 = expected[4];
    reference.Y1 = expected[5];
    reference.Y2 = expected[6];
    const Bitmap texture = LoadTexture(Path("texture.bmp"));
    const QString mode = arguments.contains("--sampling") ? arguments[arguments.indexOf("--sampling") + 1] : sampling;
    MipPyramid pyramid;
    RenderSampled(reference, &texture, {*SamplingModeNamed(mode.toStdString()), 8, 4}, pyramid);
    QVERIFY(SameBytes(AsBgr(QImage(Path("out.png"))), reference.Image));
}

void TestRenderTool::patternAsTexture_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("pattern"); // the texture the render must show
    QTest::addColumn<QString>("sampling");
    QTest::addColumn<bool>("linear");

    QTest::newRow("a pattern, nearest") << QStringList{"--pattern", "checker-1:64"} << "checker-1:64" << "nearest"
                                        << false;
    QTest::newRow("a pattern, mipmap")
        << QStringList{"--pattern=stripes:512", "--sampling", "mipmap"} << "stripes:512" << "mipmap" << false;
    QTest::newRow("the pattern of a saved view")
        << QStringList{"--view", "views/pattern.texelvue.json"} << "star:128" << "nearest" << false;
    QTest::newRow("a pattern over a saved view's file")
        << QStringList{"--view", "views/file.texelvue.json", "--pattern", "grid:64"} << "grid:64" << "nearest"
        << false;
    QTest::newRow("mipmap in linear light")
        << QStringList{"--pattern", "checker-1:256", "--sampling", "mipmap", "--linear-light"} << "checker-1:256"
        << "mipmap" << true;
    QTest::newRow("a saved view in linear light")
        << QStringList{"--view", "views/linear.texelvue.json"} << "checker-1:256" << "anisotropic" << true;
}

// --pattern, or a view that names a pattern, renders the pattern the core makes.
void TestRenderTool::patternAsTexture()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, pattern);
    QFETCH(QString, sampling);
    QFETCH(bool, linear);

    QVERIFY(QDir(Folder->path()).mkdir("views"));
    for (const auto &[name, fields] :
         {std::pair{"pattern", R"("version": 4, "texture": "pattern:star:128")"},
          std::pair{"file", R"("version": 4, "texture": "../texture.bmp")"},
          std::pair{"linear", R"("version": 5, "texture": "pattern:checker-1:256", "sampling": "anisotropic",
                                 "linearLight": true)"}}) {
        QFile file(Path(QString("views/%1.texelvue.json").arg(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QString(R"({"format": "texelvue-view", "alpha": 30, "beta": 25, "distance": 50,
            "window": {"x1": -0.1, "x2": 0.1, "y1": -0.1, "y2": 0.1}, %1})")
                       .arg(fields)
                       .toUtf8());
    }

    const ToolResult result =
        RunTool(arguments + QStringList{"--size", "200x200", "--output", "out.png"}, Folder->path());
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    ViewState reference;
    reference.SetImageSize(200, 200);
    SetViewParameters(reference, StartView);
    const Bitmap texture = MakeTestPattern(*ParseTestPattern(pattern.toStdString()));
    MipPyramid pyramid;
    SamplingOptions options{*SamplingModeNamed(sampling.toStdString()), 8, 4};
    options.LinearLight = linear;
    RenderSampled(reference, &texture, options, pyramid);
    QVERIFY(SameBytes(AsBgr(QImage(Path("out.png"))), reference.Image));
}

QTEST_GUILESS_MAIN(TestRenderTool)
#include "tst_render_tool.moc"

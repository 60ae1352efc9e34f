// Runs the built texelvue-render as a user would, without a display, and
// checks its pictures against the core's own render pass.
#include "PathFile.h"
#include "Sampling.h"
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

#include <csignal>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
struct Result {
    int exitCode = -1;
    QString out, err;
};

Result RunTool(const QStringList &arguments, const QString &folder)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(name);
    process.setProcessEnvironment(environment);
    process.start(TEXELVUE_RENDER_PATH, arguments);
    // The largest render here takes a second; the bound is for a machine
    // under heavy load.
    if (!process.waitForFinished(180000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

// A 5 x 3 texture of distinct colours: a wrong texel shows at once.
void WriteTexture(const QString &path)
{
    QImage texture(5, 3, QImage::Format_RGB888);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 5; ++column)
            texture.setPixel(column, row, qRgb(50 * column, 120 * row, 255 - 40 * (column + row)));
    QVERIFY(texture.save(path));
}

QImage AsBgr(const QImage &picture)
{
    return picture.convertToFormat(QImage::Format_BGR888);
}

bool SameBytes(const QImage &picture, const Bitmap &bitmap)
{
    if (picture.width() != bitmap.Width() || picture.height() != bitmap.Height())
        return false;
    for (int row = 0; row < bitmap.Height(); ++row)
        if (std::memcmp(picture.constScanLine(row), bitmap.ScanLine(row), 3 * std::size_t(bitmap.Width())) != 0)
            return false;
    return true;
}

QByteArray Contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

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
    void savedView_data();
    void savedView();
    void savedCounts_data();
    void savedCounts();
    void patternAsTexture_data();
    void patternAsTexture();
    void compareLargerThanATexture();
    void outputsNeverReplaceInputs_data();
    void outputsNeverReplaceInputs();
    void limitsGiveTheirMessage_data();
    void limitsGiveTheirMessage();
    void heatMapHoldsOnePicture();
    void cannotWriteSaysWhy();
    void replacedFileKeepsItsPermissions();
    void emptyTextureIsReported();
    void progressOnlyOnATerminal_data();
    void progressOnlyOnATerminal();
    void pathFramesAreTheirViews();
    void pathVideo();
    void pathStoppedLeavesNothing();

private:
    // A path of three keyframes on texture.bmp: a view file, then inline
    // views; α crosses 360, the distance grows, the mode changes on the way.
    SavedPath WriteLesson(const QString &name) const;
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

    const Result result = RunTool(QStringList{"--texture", "texture.bmp", "--output", output} + arguments, Folder->path());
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
    const Result result = RunTool({"--texture", "texture.bmp", "--output", "out.bmp", "--size", "7x5", "--x1", "-0.4",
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
    const Result result = RunTool(all + arguments, Folder->path());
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
    const Result result = RunTool(all, Folder->path());
    QCOMPARE(result.exitCode, 1);
    QCOMPARE(result.err, "texelvue-render: " + message.arg(Folder->path()) + "\n");
    QCOMPARE(Contents(Path("out.png")), QByteArray("earlier"));
    QCOMPARE(QDir(Folder->path()).entryList(QDir::Files | QDir::Hidden).size(), 4); // no temporary file left
}

void TestRenderTool::help()
{
    const Result result = RunTool({"--alpha", "junk", "--help"}, Folder->path());
    QCOMPARE(result.exitCode, 0);
    QVERIFY(result.out.startsWith("Usage: texelvue-render --texture FILE --output FILE"));
    QVERIFY(result.out.contains("(x2 - x1) * H / W + y1"));
    QVERIFY(result.out.contains("--linear-light      average in linear light"));
    QVERIFY(result.err.isEmpty());

    const Result shortForm = RunTool({"-h"}, Folder->path());
    QCOMPARE(shortForm.exitCode, 0);
    QCOMPARE(shortForm.out, result.out);

    // The version needs no texture either, and says which program it is.
    const Result version = RunTool({"--version"}, Folder->path());
    QCOMPARE(version.exitCode, 0);
    QVERIFY(QRegularExpression("^texelvue-render \\d+\\.\\d+(\\.\\d+)?\n$").match(version.out).hasMatch());
}

void TestRenderTool::compare()
{
    const QStringList view = {"--texture", "texture.bmp", "--alpha", "75", "--size", "200x150"};
    QCOMPARE(RunTool(view + QStringList{"--output", "render.png"}, Folder->path()).exitCode, 0);

    Result same = RunTool(view + QStringList{"--compare", "render.png", "--diff", "same.png"}, Folder->path());
    QCOMPARE(same.exitCode, 0);
    QCOMPARE(same.out, QString("0 differing pixels of 30000\n"));

    // A student's picture with three pixels wrong, one only in its blue byte.
    QImage student = AsBgr(QImage(Path("render.png")));
    const QList<QPoint> wrong = {{0, 0}, {120, 75}, {199, 149}};
    for (const QPoint &pixel : wrong)
        student.setPixel(pixel, student.pixel(pixel) ^ (pixel.x() == 120 ? 0x01 : 0xffffff));
    QVERIFY(student.save(Path("student.png")));

    const Result differs =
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
    const Result result =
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
    const Result result = RunTool(QStringList{"--texture", "texture.bmp", "--sampling", "supersampled", "--samples",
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
    const Result result = RunTool(view + arguments, Folder->path());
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

    const Result result =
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

void TestRenderTool::savedCounts_data()
{
    QTest::addColumn<QString>("sampling");
    QTest::addColumn<QString>("fields"); // the view file's fields beyond the first version's
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("cap"); // the max anisotropy rendered; 0: refused
    QTest::addColumn<int>("samples");
    QTest::addColumn<double>("bias");

    QTest::newRow("the file's probes: the cap") << "anisotropic" << R"("probes": 16,)" << QStringList{} << 16 << 4 << 0.0;
    QTest::newRow("anisotropic takes its probes, not EWA's cap")
        << "anisotropic" << R"("probes": 8, "maxAniso": 2, "lodBias": 0.25,)" << QStringList{} << 8 << 4 << 0.25;
    QTest::newRow("the file's samples") << "supersampled" << R"("samples": 8,)" << QStringList{} << 8 << 8 << 0.0;
    QTest::newRow("first version: 8 probes") << "anisotropic" << "" << QStringList{} << 8 << 4 << 0.0;
    QTest::newRow("a given cap wins") << "anisotropic" << R"("probes": 16, "samples": 2,)" << QStringList{"--aniso", "2"} << 2 << 2 << 0.0;
    QTest::newRow("a given sample count wins")
        << "supersampled" << R"("probes": 4, "samples": 8,)" << QStringList{"--samples", "3"} << 8 << 3 << 0.0;
    QTest::newRow("the file's bias and cap") << "ewa" << R"("lodBias": 0.75, "maxAniso": 2,)" << QStringList{} << 2 << 4 << 0.75;
    QTest::newRow("a given bias and cap win") << "ewa" << R"("lodBias": -1, "maxAniso": 2,)"
                                              << QStringList{"--lod-bias", "0.5", "--max-aniso=16"} << 16 << 4 << 0.5;
    QTest::newRow("the file's bias on mipmap") << "mipmap" << R"("lodBias": 1.25,)" << QStringList{} << 8 << 4 << 1.25;
    QTest::newRow("probes out of range refused") << "anisotropic" << R"("probes": 32,)" << QStringList{} << 0 << 0 << 0.0;
}

// The view file's cap, sample count and bias reach the render.
void TestRenderTool::savedCounts()
{
    QFETCH(QString, sampling);
    QFETCH(QString, fields);
    QFETCH(QStringList, arguments);
    QFETCH(int, cap);
    QFETCH(int, samples);
    QFETCH(double, bias);

    // A texture fine enough to be minified, where the counts change the picture (at 5 degrees
    // footprints 11.5 times as long as wide and more: the cap 8 takes fewer probes than 16).
    QImage fine(256, 256, QImage::Format_RGB888);
    for (int row = 0; row < fine.height(); ++row)
        for (int column = 0; column < fine.width(); ++column)
            fine.setPixel(column, row, qRgb((column * 37) & 255, (row * 53) & 255, ((column ^ row) * 29) & 255));
    QVERIFY(fine.save(Path("fine.bmp")));
    QFile file(Path("counts.texelvue.json"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QString(R"({"format": "texelvue-view", "version": %1, "alpha": 35, "beta": 5, "distance": 45,
        "window": {"x1": -0.2, "x2": 0.2, "y1": -0.2, "y2": 0.2}, "texture": "fine.bmp", "sampling": "%2", %3
        "overlays": []})")
                   .arg(fields.isEmpty() ? "1" : fields.contains("lodBias") ? "3" : "2", sampling, fields)
                   .toUtf8());
    file.close();

    const Result result =
        RunTool(QStringList{"--view", "counts.texelvue.json", "--size", "200x200", "--output", "out.png"} + arguments,
                Folder->path());
    if (cap == 0) {
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.contains(R"("probes" is not 1, 2, 4, 8 or 16)"), qPrintable(result.err));
        return;
    }
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    const Bitmap texture = LoadTexture(Path("fine.bmp"));
    const SamplingMode mode = *SamplingModeNamed(sampling.toStdString());
    const auto render = [&texture, mode](int ratio, int k, double levels) {
        ViewState view;
        view.SetImageSize(200, 200);
        view.AlfaView = 35;
        view.BetaView = 5;
        view.CenterDist = 45;
        view.X1 = view.Y1 = -0.2;
        view.X2 = view.Y2 = 0.2;
        MipPyramid pyramid;
        RenderSampled(view, &texture, {mode, ratio, k, levels}, pyramid);
        return view.Image;
    };
    const QImage written = AsBgr(QImage(Path("out.png")));
    QVERIFY(SameBytes(written, render(cap, samples, bias)));
    const SamplingOptions defaults; // what differs from them among the options the mode takes shows
    const SamplingModeRow &row = ModeRow(mode);
    if ((row.TakesCap && cap != defaults.MaxAniso) || (row.TakesSamples && samples != defaults.Samples) ||
        (row.TakesLodBias && bias != defaults.LodBias))
        QVERIFY2(!SameBytes(written, render(defaults.MaxAniso, defaults.Samples, defaults.LodBias)),
                 "the counts change nothing here");
}

// The tool writes up to 16384 x 16384 pixels, and reads such a reference back,
// beyond the bound of a texture (16 Mi texels).
void TestRenderTool::compareLargerThanATexture()
{
    const QStringList view = {"--texture", "texture.bmp", "--size", "4200x4100"};
    QCOMPARE(RunTool(view + QStringList{"--output", "large.png"}, Folder->path()).exitCode, 0);
    const Result result = RunTool(view + QStringList{"--compare", "large.png"}, Folder->path());
    QCOMPARE(result.err, QString());
    QCOMPARE(result.out, QString("0 differing pixels of 17220000\n"));
    QCOMPARE(result.exitCode, 0);
}

void TestRenderTool::outputsNeverReplaceInputs_data()
{
    QTest::addColumn<QStringList>("arguments"); // "--texture texture.bmp" added unless a view is given
    QTest::addColumn<QString>("message");
    QTest::newRow("output is the reference") << QStringList{"--output", "ref.png", "--compare", "ref.png"}
                                             << "Cannot write file ref.png: --output is the file of --compare";
    QTest::newRow("output spelled otherwise")
        << QStringList{"--output", "../%2/./ref.png", "--compare", "ref.png"}
        << "Cannot write file ../%2/./ref.png: --output is the file of --compare";
    QTest::newRow("output a link to the reference")
        << QStringList{"--output", "link.png", "--compare", "ref.png"}
        << "Cannot write file link.png: --output is the file of --compare";
    QTest::newRow("diff a hard link to the texture") << QStringList{"--compare", "ref.png", "--diff", "hard.bmp"}
                                                     << "Cannot write file hard.bmp: --diff is the file of --texture";
    QTest::newRow("output is the texture") << QStringList{"--output", "%1/texture.bmp"}
                                           << "Cannot write file %1/texture.bmp: --output is the file of --texture";
    QTest::newRow("diff is the output")
        << QStringList{"--output", "new.png", "--compare", "ref.png", "--diff", "./new.png"}
        << "Cannot write file ./new.png: --diff is the file of --output";
    QTest::newRow("heat map is the output") << QStringList{"--output", "new.png", "--heatmap", "new.png"}
                                            << "Cannot write file new.png: --heatmap is the file of --output";
    QTest::newRow("heat map is the diff")
        << QStringList{"--compare", "ref.png", "--diff", "new.png", "--heatmap", "%1/new.png"}
        << "Cannot write file %1/new.png: --heatmap is the file of --diff";
    QTest::newRow("output a dangling link to the diff")
        << QStringList{"--compare", "ref.png", "--output", "dangling.png", "--diff", "new.png"}
        << "Cannot write file new.png: --diff is the file of --output";
    QTest::newRow("heat map is the view file") << QStringList{"--view", "view.png", "--heatmap", "view.png"}
                                               << "Cannot write file view.png: --heatmap is the file of --view";
    QTest::newRow("output is the view's texture")
        << QStringList{"--view", "view.png", "--output", "hard.bmp"}
        << "Cannot write file hard.bmp: --output is the file of the texture of --view";
    QTest::newRow("output a folder") << QStringList{"--output", "folder.png"} << "Cannot write file folder.png: Is a directory";
    QTest::newRow("output a named pipe") << QStringList{"--output", "pipe.png"}
                                         << "Cannot write file pipe.png: not a regular file";
}

// An output that would destroy an input or another output, or is no file at
// all, is refused before anything is written: every input stays byte for byte.
void TestRenderTool::outputsNeverReplaceInputs()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    QCOMPARE(RunTool({"--texture", "texture.bmp", "--output", "ref.png"}, Folder->path()).exitCode, 0);
    QVERIFY(QFile::link("ref.png", Path("link.png")));
    QVERIFY(QFile::link("new.png", Path("dangling.png")));
    QCOMPARE(::link(QFile::encodeName(Path("texture.bmp")).constData(), QFile::encodeName(Path("hard.bmp")).constData()), 0);
    QVERIFY(QDir(Folder->path()).mkdir("folder.png"));
    QCOMPARE(::mkfifo(QFile::encodeName(Path("pipe.png")).constData(), 0600), 0);
    QFile view(Path("view.png")); // a view file of any name
    QVERIFY(view.open(QIODevice::WriteOnly));
    view.write(R"({"format": "texelvue-view", "version": 1, "alpha": 30, "beta": 25, "distance": 50,
        "window": {"x1": -0.1, "x2": 0.1, "y1": -0.1, "y2": 0.1}, "texture": "texture.bmp"})");
    view.close();
    const QByteArray texture = Contents(Path("texture.bmp")), reference = Contents(Path("ref.png")),
                     viewText = Contents(Path("view.png"));

    const QString folderName = QFileInfo(Folder->path()).fileName();
    QStringList all;
    if (!arguments.contains("--view"))
        all = {"--texture", "texture.bmp"};
    for (const QString &argument : arguments)
        all << QString(argument).replace("%1", Folder->path()).replace("%2", folderName);
    const Result result = RunTool(all, Folder->path());
    QCOMPARE(result.err,
             "texelvue-render: " + QString(message).replace("%1", Folder->path()).replace("%2", folderName) + "\n");
    QCOMPARE(result.exitCode, 1);
    QVERIFY(result.out.isEmpty());
    QCOMPARE(Contents(Path("texture.bmp")), texture);
    QCOMPARE(Contents(Path("ref.png")), reference);
    QCOMPARE(Contents(Path("view.png")), viewText);
    QVERIFY(!QFile::exists(Path("new.png")));
}

// Under a lowered limit the tool ends with the program's message and exit
// status 1: never an abort, never a file cut short.
void TestRenderTool::limitsGiveTheirMessage_data()
{
    QTest::addColumn<QString>("limit"); // prlimit's option
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("address space for less than the render")
        << "--as=700000000" << QStringList{"--size", "16384x16384", "--output", "out.png"} << "Out of memory";
    QTest::newRow("file size") << "--fsize=100" << QStringList{"--output", "out.png"}
                               << "Cannot write file out.png: File too large";
}

void TestRenderTool::limitsGiveTheirMessage()
{
    QFETCH(QString, limit);
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("AddressSanitizer's shadow memory and reports do not live within these limits");
#endif
    const QString prlimit = QStandardPaths::findExecutable("prlimit");
    if (prlimit.isEmpty())
        QSKIP("prlimit (util-linux) is not installed");
    QFile earlier(Path("out.png"));
    QVERIFY(earlier.open(QIODevice::WriteOnly) && earlier.write("earlier") == 7);
    earlier.close();

    QProcess process;
    process.setWorkingDirectory(Folder->path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // One malloc arena: the limit then bounds the pictures, not the address
    // space that each thread's arena reserves.
    environment.insert("MALLOC_ARENA_MAX", "1");
    process.setProcessEnvironment(environment);
    process.start(prlimit, QStringList{limit, TEXELVUE_RENDER_PATH, "--texture", "texture.bmp"} + arguments);
    QVERIFY(process.waitForFinished(120000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    // libpng's own complaint about the failed write may come before the line.
    const QString error = QString::fromLocal8Bit(process.readAllStandardError());
    QVERIFY2(error.endsWith("\ntexelvue-render: " + message + "\n") || error == "texelvue-render: " + message + "\n",
             qPrintable(error));
    QVERIFY2(!error.contains("bad_alloc"), qPrintable(error));
    QCOMPARE(process.exitCode(), 1);
    QCOMPARE(Contents(Path("out.png")), QByteArray("earlier"));
    QCOMPARE(QDir(Folder->path()).entryList(QDir::Files | QDir::Hidden).size(), 2); // no temporary file left
}

// A heat map alone is worked out band by band: its peak memory stays within
// a picture's size of a plain render's that holds its one picture, where the
// mode's picture, the ground truth and their coverage held whole would take
// four more.
void TestRenderTool::heatMapHoldsOnePicture()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("AddressSanitizer's shadow memory swells the figures");
#endif
    const QString time = "/usr/bin/time";
    if (!QFileInfo(time).isExecutable())
        QSKIP("GNU time is not installed");
    const auto peakKilobytes = [&](const QStringList &arguments) -> qint64 {
        QProcess process;
        process.setWorkingDirectory(Folder->path());
        // Each thread holds its band's rows: the count is pinned, so that the
        // bound holds on any machine.
        process.start(time, QStringList{"-f", "peak %M", TEXELVUE_RENDER_PATH, "--texture", "texture.bmp", "--size",
                                        "3072x3072", "--quiet", "--threads", "4"} + arguments);
        if (!process.waitForFinished(180000) || process.exitCode() != 0)
            return -1;
        const QStringList lines = QString::fromLocal8Bit(process.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
        return lines.isEmpty() || !lines.last().startsWith("peak ") ? -1 : lines.last().mid(5).toLongLong();
    };
    const qint64 picture = 3072LL * 3072 * 3 / 1024;
    const qint64 plain = peakKilobytes({"--output", "plain.bmp"});
    const qint64 heat = peakKilobytes({"--heatmap", "heat.bmp"});
    QVERIFY(plain > picture);
    QVERIFY2(heat > 0 && heat < plain + picture,
             qPrintable(QString("plain render %1 kB, heat map %2 kB, a picture %3 kB").arg(plain).arg(heat).arg(picture)));
    QVERIFY(QFile::exists(Path("heat.bmp")));
}

void TestRenderTool::cannotWriteSaysWhy()
{
    const Result result = RunTool({"--texture", "texture.bmp", "--output", "texture.bmp/out.png"}, Folder->path());
    QCOMPARE(result.exitCode, 1);
    QCOMPARE(result.err, QString("texelvue-render: Cannot write file texture.bmp/out.png: Not a directory\n"));
}

void TestRenderTool::replacedFileKeepsItsPermissions()
{
    for (const mode_t mode : {mode_t(0640), mode_t(0751), mode_t(02750), mode_t(01604)}) {
        QFile earlier(Path("out.png"));
        QVERIFY(earlier.open(QIODevice::WriteOnly) && earlier.write("earlier") == 7);
        earlier.close();
        QCOMPARE(::chmod(QFile::encodeName(Path("out.png")).constData(), mode), 0);
        QCOMPARE(RunTool({"--texture", "texture.bmp", "--output", "out.png"}, Folder->path()).exitCode, 0);
        struct stat status;
        QCOMPARE(::stat(QFile::encodeName(Path("out.png")).constData(), &status), 0);
        QCOMPARE(status.st_mode & 07777, mode);
        QVERIFY(Contents(Path("out.png")).startsWith("\x89PNG"));
    }
}

// The empty (0-byte) .bmp loads as an empty texture, as in the program; the
// tool says so rather than hand back a white view without a word.
void TestRenderTool::emptyTextureIsReported()
{
    QFile empty(Path("empty.bmp"));
    QVERIFY(empty.open(QIODevice::WriteOnly));
    empty.close();
    const Result result = RunTool({"--texture", "empty.bmp", "--output", "out.png"}, Folder->path());
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.err, QString("texelvue-render: the texture is empty: the view is all white\n"));
}

void TestRenderTool::progressOnlyOnATerminal_data()
{
    QTest::addColumn<bool>("terminal");
    QTest::addColumn<bool>("quiet");
    QTest::newRow("a terminal: the bar, and Ctrl+C") << true << false;
    QTest::newRow("a terminal with --quiet") << true << true;
    QTest::newRow("a pipe") << false << false;
}

void TestRenderTool::progressOnlyOnATerminal()
{
    QFETCH(bool, terminal);
    QFETCH(bool, quiet);
    // Standard error on a pseudo-terminal of the test's own, or on a pipe.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    QVERIFY(master >= 0);
    const auto closeMaster = qScopeGuard([master] { ::close(master); });
    QVERIFY(::grantpt(master) == 0 && ::unlockpt(master) == 0);
    const int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    QVERIFY(slave >= 0);
    const auto closeSlave = qScopeGuard([slave] { ::close(slave); });
    QVERIFY(::fcntl(master, F_SETFL, O_NONBLOCK) == 0);
    QByteArray shown;
    const auto readTerminal = [&] {
        char buffer[4096];
        for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;)
            shown.append(buffer, n);
        return shown;
    };

    // The bar is due from the start of the render, so that a render of any
    // length would show it; the bar's run, seconds of work on two threads, is
    // stopped long before its end.
    QProcess process;
    process.setWorkingDirectory(Folder->path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TEXELVUE_PROGRESS_DELAY_MS", "0");
    process.setProcessEnvironment(environment);
    if (terminal)
        process.setChildProcessModifier([slave] { ::dup2(slave, STDERR_FILENO); });
    const bool bar = terminal && !quiet;
    QStringList arguments = {"--texture", "texture.bmp", "--output", "out.png", "--sampling", "supersampled",
                             "--samples", "16", "--size", bar ? "8192x8192" : "600x600", "--threads", "2"};
    if (quiet)
        arguments << "--quiet";
    process.start(TEXELVUE_RENDER_PATH, arguments);
    QVERIFY(process.waitForStarted());
    if (bar) {
        // Percentage and time left, redrawn on one line.
        const QRegularExpression bar(R"(\r\[[#.]{30}\]\s+\d+ %(  \d+ s left)?\x1b\[K)");
        QTRY_VERIFY_WITH_TIMEOUT(bar.match(QString::fromLatin1(readTerminal())).hasMatch(), 30000);
        QCOMPARE(process.state(), QProcess::Running);
        QVERIFY(::kill(static_cast<pid_t>(process.processId()), SIGINT) == 0);
        QElapsedTimer stopping;
        stopping.start();
        QVERIFY(process.waitForFinished(10000));
        qInfo("stopped %lld ms after Ctrl+C", stopping.elapsed());
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 130);
        QVERIFY(readTerminal().contains("texelvue-render: stopped"));
        // No picture, and no temporary file beside it.
        QCOMPARE(QDir(Folder->path()).entryList(QDir::Files), QStringList{"texture.bmp"});
        return;
    }
    QVERIFY(process.waitForFinished(120000));
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(readTerminal(), QByteArray());
    QCOMPARE(process.readAllStandardError(), QByteArray());
    QVERIFY(QFile::exists(Path("out.png")));
}

SavedPath TestRenderTool::WriteLesson(const QString &name) const
{
    SavedView start;
    start.Figures = {340, 30, 20, -0.1, 0.1, -0.1, 0.1};
    start.Texture = Path("texture.bmp");
    WriteViewFileAt(start, Path("start.texelvue.json"));
    SavedView turned = start;
    turned.Figures = {20, 15, 60, -0.2, 0.1, -0.15, 0.1};
    turned.Sampling.Mode = SamplingMode::Bilinear;
    SavedView above = turned;
    above.Figures = {90, 70, 90, -0.1, 0.1, -0.1, 0.1};
    above.Sampling.Mode = SamplingMode::Mipmap;
    const auto inlined = [this](const SavedView &view) {
        return QJsonDocument::fromJson(WriteViewFile(view, Folder->path())).object();
    };
    const QJsonArray keyframes = {QJsonObject{{"view", "start.texelvue.json"}, {"seconds", 1}},
                                  QJsonObject{{"view", inlined(turned)}, {"seconds", 0.75}},
                                  QJsonObject{{"view", inlined(above)}}};
    QFile file(Path(name));
    [&] { QVERIFY(file.open(QIODevice::WriteOnly)); }();
    file.write(QJsonDocument(QJsonObject{{"format", "texelvue-path"}, {"version", 1}, {"keyframes", keyframes}})
                   .toJson());
    file.close();
    return ReadPathFileAt(Path(name));
}

// Frame k of a path is, byte for byte, what the tool renders of the view at
// k / fps written as a view file.
void TestRenderTool::pathFramesAreTheirViews()
{
    const SavedPath path = WriteLesson("lesson.texelvue-path.json");
    const Result frames = RunTool({"--path", "lesson.texelvue-path.json", "--frames", "frames", "--fps", "8", "--size",
                                   "48x36", "--fit"},
                                  Folder->path());
    QCOMPARE(frames.exitCode, 0);
    // 1.75 s at 8 frames a second: frames 0 to 14.
    QStringList names;
    for (int frame = 0; frame <= 14; ++frame)
        names << QString("%1.png").arg(frame, 6, 10, QChar('0'));
    QCOMPARE(QDir(Path("frames")).entryList(QDir::Files | QDir::Hidden), names);
    QVERIFY2(frames.out.startsWith("15 frames of 48x36 at 8 fps"), qPrintable(frames.out));

    // The start, before and after α passes 360, the second keyframe (a mode
    // begins), between it and the third, the end.
    for (const int frame : {0, 3, 5, 8, 11, 14}) {
        WriteViewFileAt(ViewOfPathAt(path, frame / 8.0), Path("at.texelvue.json"));
        const Result view =
            RunTool({"--view", "at.texelvue.json", "--size", "48x36", "--fit", "--output", "at.png"}, Folder->path());
        QCOMPARE(view.exitCode, 0);
        QVERIFY2(Contents(Path("at.png")) == Contents(Path("frames/" + names[frame])),
                 qPrintable(QString("frame %1 differs").arg(frame)));
    }
    // Neighbouring frames differ: the path moves.
    QVERIFY(Contents(Path("frames/" + names[3])) != Contents(Path("frames/" + names[4])));

    // A folder that holds something is not written into.
    const Result again =
        RunTool({"--path", "lesson.texelvue-path.json", "--frames", "frames", "--quiet"}, Folder->path());
    QCOMPARE(again.exitCode, 1);
    QVERIFY2(again.err.contains("the folder is not empty"), qPrintable(again.err));
}

void TestRenderTool::pathVideo()
{
    WriteLesson("lesson.texelvue-path.json");
    const QString name = "fly." + (VideoExtension().isEmpty() ? QString("mp4") : VideoExtension());
    const Result result = RunTool({"--path", "lesson.texelvue-path.json", "--video", name, "--fps", "12", "--size",
                                   "64x48", "--fit"},
                                  Folder->path());
    if (VideoExtension().isEmpty()) {
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.contains("no video can be written"), qPrintable(result.err));
        QVERIFY(!QFile::exists(Path(name)));
        return;
    }
    QCOMPARE(result.exitCode, 0);
#if TEXELVUE_TEST_DECODES_VIDEO
    const DecodedVideo video = DecodeVideo(Path(name));
    QVERIFY(video.Read);
    QCOMPARE(video.Width, 64);
    QCOMPARE(video.Height, 48);
    QCOMPARE(video.Rate.num, 12 * video.Rate.den);
    QCOMPARE(video.Frames, 22); // 1.75 s at 12 fps: frames 0 to 21
#else
    QVERIFY(QFileInfo(Path(name)).size() > 0);
#endif
}

// Ctrl+C while the frames and the video are being written: neither the
// folder nor the video, nor anything temporary, is left.
void TestRenderTool::pathStoppedLeavesNothing()
{
    WriteLesson("lesson.texelvue-path.json");
    QStringList arguments = {"--path", "lesson.texelvue-path.json", "--frames", "frames", "--fps", "120",
                             "--size", "1600x1200", "--quiet"};
    if (!VideoExtension().isEmpty())
        arguments << "--video" << "fly." + VideoExtension();
    const QStringList before = QDir(Folder->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    QProcess process;
    process.setWorkingDirectory(Folder->path());
    process.start(TEXELVUE_RENDER_PATH, arguments);
    QVERIFY(process.waitForStarted());
    // The first frames are in the hidden folder the frames are written to.
    const auto written = [&] {
        for (const QFileInfo &entry : QDir(Folder->path()).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
            if (entry.fileName().startsWith(".frames-") && QFile::exists(entry.filePath() + "/000002.png"))
                return true;
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(written(), 60000);
    QCOMPARE(process.state(), QProcess::Running);
    QVERIFY(::kill(static_cast<pid_t>(process.processId()), SIGINT) == 0);
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 130);
    QCOMPARE(QDir(Folder->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
}

QTEST_GUILESS_MAIN(TestRenderTool)
#include "tst_render_tool.moc"

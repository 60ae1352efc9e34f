// texelvue-render's runs beside its pictures: saved counts, what it refuses
// to write over, its limits and their messages, its memory, the progress bar
// on a terminal, and the frames and videos of paths.
#include "PathFile.h"
#include "PseudoTerminal.h"
#include "Sampling.h"
#include "StopSignals.h"
#include "TestPattern.h"
#include "TextureLoader.h"
#include "ToolRun.h"
#include "VideoFile.h"
#include "ViewFile.h"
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

class TestRenderToolRuns : public QObject {
    Q_OBJECT
private slots:
    void init();
    void savedCounts_data();
    void savedCounts();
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

void TestRenderToolRuns::init()
{
    Folder = std::make_unique<QTemporaryDir>();
    QVERIFY(Folder->isValid());
    WriteTexture(Path("texture.bmp"));
}

void TestRenderToolRuns::savedCounts_data()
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
void TestRenderToolRuns::savedCounts()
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

    const ToolResult result =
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
void TestRenderToolRuns::compareLargerThanATexture()
{
    const QStringList view = {"--texture", "texture.bmp", "--size", "4200x4100"};
    QCOMPARE(RunTool(view + QStringList{"--output", "large.png"}, Folder->path()).exitCode, 0);
    const ToolResult result = RunTool(view + QStringList{"--compare", "large.png"}, Folder->path());
    QCOMPARE(result.err, QString());
    QCOMPARE(result.out, QString("0 differing pixels of 17220000\n"));
    QCOMPARE(result.exitCode, 0);
}

void TestRenderToolRuns::outputsNeverReplaceInputs_data()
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
void TestRenderToolRuns::outputsNeverReplaceInputs()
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
    const ToolResult result = RunTool(all, Folder->path());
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
void TestRenderToolRuns::limitsGiveTheirMessage_data()
{
    QTest::addColumn<QString>("limit"); // prlimit's option
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("address space for less than the render")
        << "--as=700000000" << QStringList{"--size", "16384x16384", "--output", "out.png"} << "Out of memory";
    QTest::newRow("file size") << "--fsize=100" << QStringList{"--output", "out.png"}
                               << "Cannot write file out.png: File too large";
}

void TestRenderToolRuns::limitsGiveTheirMessage()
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
void TestRenderToolRuns::heatMapHoldsOnePicture()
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

void TestRenderToolRuns::cannotWriteSaysWhy()
{
    const ToolResult result = RunTool({"--texture", "texture.bmp", "--output", "texture.bmp/out.png"}, Folder->path());
    QCOMPARE(result.exitCode, 1);
    QCOMPARE(result.err, QString("texelvue-render: Cannot write file texture.bmp/out.png: Not a directory\n"));
}

void TestRenderToolRuns::replacedFileKeepsItsPermissions()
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
void TestRenderToolRuns::emptyTextureIsReported()
{
    QFile empty(Path("empty.bmp"));
    QVERIFY(empty.open(QIODevice::WriteOnly));
    empty.close();
    const ToolResult result = RunTool({"--texture", "empty.bmp", "--output", "out.png"}, Folder->path());
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.err, QString("texelvue-render: the texture is empty: the view is all white\n"));
}

void TestRenderToolRuns::progressOnlyOnATerminal_data()
{
    QTest::addColumn<bool>("terminal");
    QTest::addColumn<bool>("quiet");
    QTest::newRow("a terminal: the bar, and Ctrl+C") << true << false;
    QTest::newRow("a terminal with --quiet") << true << true;
    QTest::newRow("a pipe") << false << false;
}

void TestRenderToolRuns::progressOnlyOnATerminal()
{
    QFETCH(bool, terminal);
    QFETCH(bool, quiet);
    // Standard error on a pseudo-terminal of the test's own, or on a pipe.
    PseudoTerminal pty;
    QVERIFY(pty.IsOpen());
    const int slave = pty.ChildEnd();
    const auto readTerminal = [&] { return pty.Shown(); };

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

SavedPath TestRenderToolRuns::WriteLesson(const QString &name) const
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
void TestRenderToolRuns::pathFramesAreTheirViews()
{
    const SavedPath path = WriteLesson("lesson.texelvue-path.json");
    const ToolResult frames = RunTool({"--path", "lesson.texelvue-path.json", "--frames", "frames", "--fps", "8", "--size",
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
        const ToolResult view =
            RunTool({"--view", "at.texelvue.json", "--size", "48x36", "--fit", "--output", "at.png"}, Folder->path());
        QCOMPARE(view.exitCode, 0);
        QVERIFY2(Contents(Path("at.png")) == Contents(Path("frames/" + names[frame])),
                 qPrintable(QString("frame %1 differs").arg(frame)));
    }
    // Neighbouring frames differ: the path moves.
    QVERIFY(Contents(Path("frames/" + names[3])) != Contents(Path("frames/" + names[4])));

    // A folder that holds something is not written into.
    const ToolResult again =
        RunTool({"--path", "lesson.texelvue-path.json", "--frames", "frames", "--quiet"}, Folder->path());
    QCOMPARE(again.exitCode, 1);
    QVERIFY2(again.err.contains("the folder is not empty"), qPrintable(again.err));
}

void TestRenderToolRuns::pathVideo()
{
    WriteLesson("lesson.texelvue-path.json");
    const QString name = "fly." + (VideoExtension().isEmpty() ? QString("mp4") : VideoExtension());
    const ToolResult result = RunTool({"--path", "lesson.texelvue-path.json", "--video", name, "--fps", "12", "--size",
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
void TestRenderToolRuns::pathStoppedLeavesNothing()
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

QTEST_GUILESS_MAIN(TestRenderToolRuns)
#include "tst_render_tool_runs.moc"

// How texelvue-render stops and what it asks of the machine: every stop
// signal ends a run with nothing left behind, at any moment and within a
// costly band, and the video encoder's size and memory stay within bounds.
#include "PseudoTerminal.h"
#include "StopSignals.h"
#include "VideoFile.h"
#if TEXELVUE_TEST_DECODES_VIDEO
#include "DecodedVideo.h"
#endif

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <csignal>
#include <memory>

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace {
// A path of two keyframes on a test pattern, `seconds` long.
QByteArray PathOf(double seconds)
{
    const QByteArray view = R"({"format": "texelvue-view", "version": 4, "alpha": %1, "beta": 25, "distance": 50,
        "window": {"x1": -0.1, "x2": 0.1, "y1": -0.1, "y2": 0.1}, "texture": "pattern:star:256"})";
    return QString(R"({"format": "texelvue-path", "version": 1, "keyframes": [
        {"view": %1, "seconds": %2}, {"view": %3}]})")
        .arg(QString(view).arg(30), QString::number(seconds), QString(view).arg(60))
        .toUtf8();
}

QString SignalName(int number)
{
    switch (number) {
    case SIGINT:
        return "SIGINT";
    case SIGTERM:
        return "SIGTERM";
    case SIGHUP:
        return "SIGHUP";
    default:
        return "SIGQUIT";
    }
}

// Tells at once when a file or folder whose name begins with a prefix is
// made in a folder.
class Creations {
public:
    explicit Creations(const QString &folder)
        : Descriptor(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (Descriptor >= 0)
            ::inotify_add_watch(Descriptor, QFile::encodeName(folder).constData(), IN_CREATE);
    }
    ~Creations()
    {
        if (Descriptor >= 0)
            ::close(Descriptor);
    }
    Creations(const Creations &) = delete;
    Creations &operator=(const Creations &) = delete;

    bool IsValid() const { return Descriptor >= 0; }

    // Waits for it, up to `timeout`; false when none came.
    bool WaitFor(const QByteArray &prefix, std::chrono::milliseconds timeout)
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return false;
            pollfd ready = {Descriptor, POLLIN, 0};
            if (::poll(&ready, 1, static_cast<int>(left.count())) <= 0)
                continue;
            const ssize_t length = ::read(Descriptor, buffer, sizeof buffer);
            for (ssize_t at = 0; at < length;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                if (event->len > 0 && QByteArray(event->name).startsWith(prefix))
                    return true;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

private:
    int Descriptor;
};

void Signal(const QProcess &process, int number)
{
    QVERIFY(::kill(static_cast<pid_t>(process.processId()), number) == 0);
}

} // namespace

class TestToolSignals : public QObject {
    Q_OBJECT
private slots:
    void init();
    void stopSignalsLeaveNothing_data();
    void stopSignalsLeaveNothing();
    void ignoredSignalStaysIgnored_data();
    void ignoredSignalStaysIgnored();
    void interruptStopsACostlyBand_data();
    void interruptStopsACostlyBand();
    void videoSizesBeyondTheEncoder_data();
    void videoSizesBeyondTheEncoder();
    void videoWithinAMemoryLimit_data();
    void videoWithinAMemoryLimit();

private:
    QString Path(const QString &name) const { return Folder->filePath(name); }
    QStringList Entries() const
    {
        return QDir(Folder->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    }
    std::unique_ptr<QTemporaryDir> Folder;
};

void TestToolSignals::init()
{
    Folder = std::make_unique<QTemporaryDir>();
    QVERIFY(Folder->isValid());
    QFile path(Path("fly.texelvue-path.json"));
    QVERIFY(path.open(QIODevice::WriteOnly) && path.write(PathOf(1.75)) > 0);
}

void TestToolSignals::stopSignalsLeaveNothing_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("video");
    QTest::addColumn<bool>("frames");
    QTest::addColumn<bool>("atTheFirstFile"); // else once some frames are written
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        const QString name = SignalName(signal);
        QTest::newRow(qPrintable(name + " as the video's file is made")) << signal << true << false << true;
        QTest::newRow(qPrintable(name + " as the frame folder is made")) << signal << false << true << true;
        QTest::newRow(qPrintable(name + " mid-way through frames and video")) << signal << true << true << false;
    }
}

// Every stop signal, at every moment of a run: the moment its first hidden
// file is made (the signal's handling is in place before anything is made,
// and the pass, not yet begun, stops as it begins) or part way through. The
// run ends with 128 + the signal's number and leaves what was there before.
void TestToolSignals::stopSignalsLeaveNothing()
{
    QFETCH(int, signal);
    QFETCH(bool, video);
    QFETCH(bool, frames);
    QFETCH(bool, atTheFirstFile);
    if (video && VideoExtension().isEmpty())
        QSKIP("this build writes no video");
    Creations creations(Folder->path());
    QVERIFY(creations.IsValid());
    QStringList arguments = {"--path", "fly.texelvue-path.json", "--fps", "120", "--size", "1920x1080", "--quiet"};
    const QString videoName = "fly." + VideoExtension();
    if (frames)
        arguments << "--frames" << "frames";
    if (video)
        arguments << "--video" << videoName;
    const QStringList before = Entries();
    QProcess process;
    process.setWorkingDirectory(Folder->path());
    process.start(TEXELVUE_RENDER_PATH, arguments);
    QVERIFY(process.waitForStarted());
    if (atTheFirstFile) {
        QVERIFY(creations.WaitFor(frames ? ".frames-" : QFile::encodeName("." + videoName + "-"),
                                  std::chrono::seconds(60)));
    } else {
        const auto written = [&] {
            for (const QFileInfo &entry : QDir(Folder->path()).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
                if (entry.fileName().startsWith(".frames-") && QFile::exists(entry.filePath() + "/000002.png"))
                    return true;
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(written(), 60000);
    }
    Signal(process, signal);
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 128 + signal);
    QCOMPARE(QString::fromLocal8Bit(process.readAllStandardError()), QString("texelvue-render: stopped\n"));
    QCOMPARE(Entries(), before);
}

void TestToolSignals::ignoredSignalStaysIgnored_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGHUP under nohup") << SIGHUP;
    QTest::newRow("SIGINT to a shell's background job") << SIGINT;
}

// A signal that the tool's parent set to be ignored is not the tool's to
// handle: the run goes on to its end.
void TestToolSignals::ignoredSignalStaysIgnored()
{
    QFETCH(int, signal);
    QProcess process;
    process.setWorkingDirectory(Folder->path());
    process.setChildProcessModifier([signal] { ::signal(signal, SIG_IGN); });
    process.start(TEXELVUE_RENDER_PATH,
                  {"--path", "fly.texelvue-path.json", "--fps", "120", "--size", "640x480", "--frames", "frames"});
    QVERIFY(process.waitForStarted());
    const auto begun = [&] {
        for (const QString &entry : Entries())
            if (entry.startsWith(".frames-"))
                return true;
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(begun(), 60000);
    QCOMPARE(process.state(), QProcess::Running); // 211 frames to go: far from the end
    Signal(process, signal);
    QVERIFY(process.waitForFinished(180000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(QDir(Path("frames")).entryList(QDir::Files).size(), 211); // 1.75 s at 120 fps: frames 0 to 210
}

void TestToolSignals::interruptStopsACostlyBand_data()
{
    QTest::addColumn<QStringList>("arguments");
    const QStringList costly = {"--pattern", "checker-1:4096", "--repeat", "--beta", "2", "--distance", "12",
                                "--size", "4096x4096", "--sampling", "ewa", "--max-aniso", "16", "--lod-bias", "-4",
                                "--threads", "1"};
    QTest::newRow("the picture") << costly + QStringList{"--output", "out.png"};
    QTest::newRow("its heat map") << costly + QStringList{"--heatmap", "heat.png"};
}

// EWA at the horizon with the finest bias and the widest cap: single rows
// read for seconds, which the bands' cost estimates do not see, and the
// render would take minutes on one thread. Ctrl+C once the pass is under way
// (the bar shows the sky's rows done) ends it within the bound, which a stop
// at the next band of the picture's equal rows, some 100 s away, would
// exceed; the heat map's bands were single rows, each of seconds.
void TestToolSignals::interruptStopsACostlyBand()
{
    QFETCH(QStringList, arguments);
    PseudoTerminal pty;
    QVERIFY(pty.IsOpen());
    const int slave = pty.ChildEnd();
    const auto readTerminal = [&] { return QString::fromLatin1(pty.Shown()); };

    QProcess process;
    process.setWorkingDirectory(Folder->path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TEXELVUE_PROGRESS_DELAY_MS", "0");
    process.setProcessEnvironment(environment);
    process.setChildProcessModifier([slave] { ::dup2(slave, STDERR_FILENO); });
    const QStringList before = Entries();
    process.start(TEXELVUE_RENDER_PATH, arguments);
    QVERIFY(process.waitForStarted());
    const QRegularExpression underWay(R"(\[[#.]{30}\]\s+[1-9]\d* %)");
    QTRY_VERIFY_WITH_TIMEOUT(underWay.match(readTerminal()).hasMatch(), 120000);
    QCOMPARE(process.state(), QProcess::Running);
    Signal(process, SIGINT);
    QElapsedTimer stopping;
    stopping.start();
    QVERIFY(process.waitForFinished(60000));
    qInfo("stopped %lld ms after Ctrl+C", stopping.elapsed());
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 130);
    QVERIFY(readTerminal().contains("texelvue-render: stopped"));
    QCOMPARE(Entries(), before);
}

void TestToolSignals::videoSizesBeyondTheEncoder_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("the largest size") << 16384 << 16384;
    QTest::newRow("the largest square beyond") << 16256 << 16256;
    QTest::newRow("two rows beyond the widest") << 16384 << 16130;
}

// Sizes that FFmpeg's encoders refuse are refused with the options, before
// anything is read or written, the bound named; the sizes just within it
// are taken.
void TestToolSignals::videoSizesBeyondTheEncoder()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QVERIFY(VideoSizeRefusal(16384, 16128).empty());
    QVERIFY(VideoSizeRefusal(16254, 16254).empty());
    const QString size = QString("%1x%2").arg(width).arg(height);
    QProcess process;
    process.setWorkingDirectory(Folder->path());
    const QStringList before = Entries();
    process.start(TEXELVUE_RENDER_PATH, {"--path", "fly.texelvue-path.json", "--video", "fly.mp4", "--size", size});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 2);
    const QString error = QString::fromLocal8Bit(process.readAllStandardError());
    QCOMPARE(error, QString("texelvue-render: --size: too large for a video: (width + 128) x (height + 128) must stay "
                            "under 268435456 (FFmpeg's bound on a picture: 16384x16128 at most, 16254x16254 square), "
                            "not %1\nTry 'texelvue-render --help' for more information.\n")
                        .arg(size));
    QCOMPARE(Entries(), before);
}

void TestToolSignals::videoWithinAMemoryLimit_data()
{
    QTest::addColumn<QString>("limit"); // prlimit's option
    QTest::addColumn<bool>("written");
    // The encoder's threads are bounded: 4096 x 4096 takes under 3 GB of
    // address space, where one encoder thread for each of 15 cores took over 5.
    QTest::newRow("room for the bounded encoder") << "--as=3500000000" << true;
    QTest::newRow("too little for the encoder") << "--as=1500000000" << false;
}

// A 4096 x 4096 video under an address-space limit: written whole, or refused
// as "Out of memory" with nothing left; never the encoder's own "Generic
// error in an external library".
void TestToolSignals::videoWithinAMemoryLimit()
{
    QFETCH(QString, limit);
    QFETCH(bool, written);
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("AddressSanitizer's shadow memory does not live within these limits");
#endif
    if (VideoExtension().isEmpty())
        QSKIP("this build writes no video");
    const QString prlimit = QStandardPaths::findExecutable("prlimit");
    if (prlimit.isEmpty())
        QSKIP("prlimit (util-linux) is not installed");
    QFile path(Path("fly.texelvue-path.json"));
    QVERIFY(path.open(QIODevice::WriteOnly | QIODevice::Truncate) && path.write(PathOf(1.5)) > 0);
    path.close();
    const QStringList before = Entries();
    const QString name = "fly." + VideoExtension();
    QProcess process;
    process.setWorkingDirectory(Folder->path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // One malloc arena: the limit then bounds the pictures and the encoder's
    // frames, not the address space that each thread's arena reserves.
    environment.insert("MALLOC_ARENA_MAX", "1");
    process.setProcessEnvironment(environment);
    // The render's threads pinned: the encoder's follow them, at most 4.
    process.start(prlimit, {limit, TEXELVUE_RENDER_PATH, "--path", "fly.texelvue-path.json", "--video", name, "--fps",
                            "20", "--size", "4096x4096", "--threads", "16", "--quiet"});
    QVERIFY(process.waitForFinished(600000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    const QString error = QString::fromLocal8Bit(process.readAllStandardError());
    if (written) {
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(process.exitCode(), 0);
        QStringList expected = before + QStringList{name};
        expected.sort();
        QCOMPARE(Entries(), expected);
#if TEXELVUE_TEST_DECODES_VIDEO
        const DecodedVideo video = DecodeVideo(Path(name));
        QVERIFY(video.Read);
        QCOMPARE(video.Frames, 31); // 1.5 s at 20 fps: frames 0 to 30
#endif
        return;
    }
    QCOMPARE(process.exitCode(), 1);
    // libx264's own line about the allocation may come before the tool's.
    const QStringList lines = error.split('\n', Qt::SkipEmptyParts);
    QVERIFY2(!lines.isEmpty() && lines.last().startsWith("texelvue-render: ") && lines.last().endsWith(": Out of memory"),
             qPrintable(error));
    QVERIFY2(!error.contains("Generic error"), qPrintable(error));
    QCOMPARE(Entries(), before);
}

QTEST_GUILESS_MAIN(TestToolSignals)
#include "tst_tool_signals.moc"

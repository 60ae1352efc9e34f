// texelvue-render's --frames and --video against hostile targets: what may not
// be written is refused before the first frame with nothing written, a write
// that fails leaves nothing and gives the system's reason, and what is
// replaced keeps its mode, a link is written through, every valid name taken.
#include "ToolRun.h"
#include "VideoFile.h"
#if TEXELVUE_TEST_DECODES_VIDEO
#include "DecodedVideo.h"
#endif

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

#include <grp.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
QByteArray Encoded(const QString &path)
{
    return QFile::encodeName(path);
}

void WriteFile(const QString &path, const QByteArray &bytes, mode_t mode = 0644)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    file.close();
    QCOMPARE(::chmod(Encoded(path).constData(), mode), 0);
}

void MakeFolder(const QString &path, mode_t mode)
{
    QVERIFY(QDir().mkdir(path));
    QCOMPARE(::chmod(Encoded(path).constData(), mode), 0);
}

void MakeLink(const QString &target, const QString &link)
{
    QCOMPARE(::symlink(Encoded(target).constData(), Encoded(link).constData()), 0);
}

// Every entry under the folders, links not followed: its name, kind and
// permission bits, a regular file's contents, a link's target. Equal
// listings: nothing was made, removed or changed, nothing temporary left.
QStringList Listing(const QStringList &folders)
{
    QStringList entries;
    for (const QString &folder : folders) {
        QDirIterator entry(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                           QDirIterator::Subdirectories);
        while (entry.hasNext()) {
            const QString path = entry.next();
            struct stat status;
            if (::lstat(Encoded(path).constData(), &status) != 0)
                continue;
            QString what;
            if (S_ISREG(status.st_mode)) {
                QFile file(path);
                what = file.open(QIODevice::ReadOnly)
                           ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5).toHex()
                           : "unreadable";
            } else if (S_ISLNK(status.st_mode)) {
                QByteArray target(4096, '\0');
                target.truncate(std::max<ssize_t>(0, ::readlink(Encoded(path).constData(), target.data(), 4096)));
                what = "-> " + QFile::decodeName(target);
            }
            entries << QString("%1 %2 %3").arg(path).arg(status.st_mode, 0, 8).arg(what);
        }
    }
    entries.sort();
    return entries;
}

// The mask of a new file's permission bits, as the tool will find it.
mode_t Umask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// The extension of this build's videos ("mp4" where it writes none, for the
// names alone).
QString VideoName(const QString &stem)
{
    return stem + "." + (VideoExtension().isEmpty() ? QString("mp4") : VideoExtension());
}

// A name of `bytes` bytes in all, ending in `suffix`.
QString LongName(int bytes, const QString &suffix = {})
{
    return QString(bytes - int(suffix.size()), QChar('n')) + suffix;
}

constexpr char PathArguments[] = "--path lesson.json --size 64x48 --fps 4 --quiet";
} // namespace

class TestToolOutputs : public QObject {
    Q_OBJECT
private slots:
    void init();
    void refusedBeforeRendering_data();
    void refusedBeforeRendering();
    void failedWriteLeavesNothing_data();
    void failedWriteLeavesNothing();
    void modesAndLinksKept_data();
    void modesAndLinksKept();

private:
    QString Path(const QString &name) const { return Folder->filePath(name); }
    QStringList Arguments(const QStringList &outputs) const;
    // The folders whose listing must not change; the other file system's
    // when there is one.
    QStringList Watched() const;
    // Skips a row that needs what this machine or build lacks.
    bool Unavailable(const QStringList &arguments);

    std::unique_ptr<QTemporaryDir> Folder;
    std::unique_ptr<QTemporaryDir> Other; // on another file system, when one can be written
};

// A path of 0.5 s (three frames at 4 fps) from a view file named as a video
// to an inline view, on a 5 x 3 texture; and every kind of target the tables
// name, made afresh for each row.
void TestToolOutputs::init()
{
    Folder = std::make_unique<QTemporaryDir>();
    QVERIFY(Folder->isValid());
    QImage texture(5, 3, QImage::Format_RGB888);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 5; ++column)
            texture.setPixel(column, row, qRgb(50 * column, 120 * row, 255 - 40 * (column + row)));
    QVERIFY(texture.save(Path("texture.bmp")));
    QCOMPARE(::chmod(Encoded(Path("texture.bmp")).constData(), 0644), 0);
    const QJsonObject window{{"x1", -0.1}, {"x2", 0.1}, {"y1", -0.1}, {"y2", 0.1}};
    const QJsonObject view{{"format", "texelvue-view"}, {"version", 1}, {"alpha", 30}, {"beta", 25},
                           {"distance", 50}, {"window", window}, {"texture", "texture.bmp"}};
    WriteFile(Path(VideoName("view")), QJsonDocument(view).toJson());
    const QJsonArray keyframes = {
        QJsonObject{{"view", VideoName("view")}, {"seconds", 0.5}},
        QJsonObject{{"view", QJsonObject{{"alpha", 60}, {"beta", 30}, {"distance", 40}, {"window", window}}}}};
    WriteFile(Path("lesson.json"),
              QJsonDocument(QJsonObject{{"format", "texelvue-path"}, {"version", 1}, {"keyframes", keyframes}}).toJson());

    // Files and folders to replace, with modes of their own.
    WriteFile(Path(VideoName("private")), "earlier", 0600);
    MakeFolder(Path("private"), 0700);
    MakeFolder(Path("shared"), 02750);
    WriteFile(Path(VideoName("target")), "earlier", 0640);
    MakeLink(VideoName("target"), Path(VideoName("link")));
    MakeFolder(Path("empty"), 0750);
    MakeLink("empty", Path("empty-link"));
    MakeLink("made", Path("new-link"));
    MakeLink(VideoName("made"), Path(VideoName("new-link")));
    // What is no regular file, or leads nowhere.
    QCOMPARE(::mkfifo(Encoded(Path(VideoName("fifo"))).constData(), 0644), 0);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(socket >= 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketName = Encoded(Path(VideoName("socket")));
    QVERIFY(std::size_t(socketName.size()) < sizeof address.sun_path);
    std::memcpy(address.sun_path, socketName.constData(), std::size_t(socketName.size()));
    const int bound = ::bind(socket, reinterpret_cast<const sockaddr *>(&address), sizeof address);
    ::close(socket);
    QCOMPARE(bound, 0);
    MakeLink("/dev/null", Path(VideoName("null")));
    MakeLink("texture.bmp", Path(VideoName("texture")));
    MakeLink("missing/out", Path("dangling"));
    MakeLink(VideoName("missing/v"), Path(VideoName("dangling")));
    // A folder anyone may write to, holding a file and a folder that the
    // user may not write.
    MakeFolder(Path("open"), 0777);
    WriteFile(Path(VideoName("open/read-only")), "earlier", 0444);
    MakeFolder(Path("open/read-only"), 0555);

    // A second file system, reached through a link whose ".." is there.
    Other.reset();
    for (const QString &base : {QStringLiteral("/dev/shm"), qEnvironmentVariable("XDG_RUNTIME_DIR")}) {
        struct stat here, there;
        if (base.isEmpty() || ::stat(Encoded(base).constData(), &there) != 0 ||
            ::stat(Encoded(Folder->path()).constData(), &here) != 0 || here.st_dev == there.st_dev)
            continue;
        auto other = std::make_unique<QTemporaryDir>(base + "/tst_tool_outputs-XXXXXX");
        if (other->isValid() && QDir(other->path()).mkdir("sub")) {
            Other = std::move(other);
            break;
        }
    }
    if (Other) {
        MakeFolder(Other->filePath("out"), 0700);
        MakeLink(Other->filePath("sub"), Path("elsewhere"));
    }
}

QStringList TestToolOutputs::Arguments(const QStringList &outputs) const
{
    return QString(PathArguments).split(' ') + outputs;
}

QStringList TestToolOutputs::Watched() const
{
    return Other ? QStringList{Folder->path(), Other->path()} : QStringList{Folder->path()};
}

bool TestToolOutputs::Unavailable(const QStringList &arguments)
{
    if (!Other && arguments.join(' ').contains("elsewhere")) {
        QTest::qSkip("no second file system to write to", __FILE__, __LINE__);
        return true;
    }
    if (VideoExtension().isEmpty() && arguments.contains("--video")) {
        QTest::qSkip("this build writes no video", __FILE__, __LINE__);
        return true;
    }
    return false;
}

void TestToolOutputs::refusedBeforeRendering_data()
{
    QTest::addColumn<QStringList>("outputs");
    QTest::addColumn<QString>("message"); // after "texelvue-render: "
    QTest::addColumn<bool>("asNobody");   // as a user whom the modes bind, when the tests run as root

    const auto row = [](const char *name, const QStringList &outputs, const QString &message, bool asNobody = false) {
        QTest::newRow(name) << outputs << message << asNobody;
    };
    const QString video = VideoName("v");
    // What the path reads.
    row("video over a keyframe's view file", {"--video", VideoName("view")},
        "Cannot write file " + VideoName("view") + ": --video is the file of the view of keyframe 1");
    row("video a link to the texture", {"--video", VideoName("texture")},
        "Cannot write file " + VideoName("texture") + ": --video is the file of the texture of --path");
    row("frames over the path file", {"--frames", "./lesson.json"},
        "Cannot write file ./lesson.json: --frames is the file of --path");
    // The outputs one another.
    row("frames and video of one name", {"--frames", video, "--video", video},
        "Cannot write file " + video + ": --video is the folder of --frames");
    row("video inside the frame folder", {"--frames", "d", "--video", "d/" + video},
        "Cannot write file d/" + video + ": --video is inside the folder of --frames");
    row("video inside the frame folder, through its link", {"--frames", "empty-link", "--video", "empty/" + video},
        "Cannot write file empty/" + video + ": --video is inside the folder of --frames");
    row("video inside the frame folder, on another file system",
        {"--frames", "elsewhere/../out", "--video", "elsewhere/../out/" + video},
        "Cannot write file elsewhere/../out/" + video + ": --video is inside the folder of --frames");
    // No regular file, or no folder.
    row("video a named pipe", {"--video", VideoName("fifo")}, "Cannot write file " + VideoName("fifo") + ": not a regular file");
    row("video a socket", {"--video", VideoName("socket")},
        "Cannot write file " + VideoName("socket") + ": not a regular file");
    row("video a link to a device", {"--video", VideoName("null")},
        "Cannot write file " + VideoName("null") + ": not a regular file");
    row("frames a named pipe", {"--frames", VideoName("fifo")}, "Cannot write file " + VideoName("fifo") + ": not a folder");
    row("frames a device", {"--frames", "/dev/null"}, "Cannot write file /dev/null: not a folder");
    // What the user may not write.
    row("video a read-only file", {"--video", VideoName("open/read-only")},
        "Cannot write file " + VideoName("open/read-only") + ": Permission denied", true);
    row("frames a read-only folder", {"--frames", "open/read-only"},
        "Cannot write file open/read-only: Permission denied", true);
    // Names that lead nowhere.
    row("frames a dangling link into no folder", {"--frames", "dangling"},
        "Cannot write file dangling: No such file or directory");
    row("video a dangling link into no folder", {"--video", VideoName("dangling")},
        "Cannot write file " + VideoName("dangling") + ": No such file or directory");
    const QString notOwn = ": the name ends in \".\", \"..\" or \"/\" rather than a name of its own";
    row("frames the current folder", {"--frames", "."}, "Cannot write file ." + notOwn);
    row("frames a folder's parent", {"--frames", "empty/.."}, "Cannot write file empty/.." + notOwn);
    const QString longFolder = LongName(256), longVideo = LongName(256, "." + VideoName("v").section('.', 1));
    row("frames a name too long", {"--frames", longFolder}, "Cannot write file " + longFolder + ": File name too long");
    row("video a name too long", {"--video", longVideo}, "Cannot write file " + longVideo + ": File name too long");
}

// Refused at once: one line, no frame rendered, nothing made, removed or
// changed anywhere, no hidden file or folder left.
void TestToolOutputs::refusedBeforeRendering()
{
    QFETCH(QStringList, outputs);
    QFETCH(QString, message);
    QFETCH(bool, asNobody);
    if (Unavailable(outputs))
        return;

    std::function<void()> asUser;
    if (asNobody && ::geteuid() == 0) {
        // The superuser writes whatever the modes say: the tool, as the
        // system does, lets it. The user nobody is bound by them.
        const passwd *nobody = ::getpwnam("nobody");
        if (!nobody)
            QSKIP("no user nobody to run the tool as");
        const uid_t uid = nobody->pw_uid;
        const gid_t gid = nobody->pw_gid;
        asUser = [uid, gid] {
            if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
                ::_exit(126);
        };
        QCOMPARE(::chmod(Encoded(Folder->path()).constData(), 0755), 0);
        if (RunTool({"--version"}, Folder->path(), {}, asUser).exitCode != 0)
            QSKIP("the user nobody cannot run the built tool here");
    }
    const QStringList before = Listing(Watched());
    const ToolResult result = RunTool(Arguments(outputs), Folder->path(), {}, asUser);
    QCOMPARE(result.err, "texelvue-render: " + message + "\n");
    QCOMPARE(result.exitCode, 1);
    QVERIFY(result.out.isEmpty());
    QCOMPARE(Listing(Watched()), before);
}

void TestToolOutputs::failedWriteLeavesNothing_data()
{
    QTest::addColumn<QStringList>("outputs");
    QTest::addColumn<QString>("message");

    // Each frame is some hundred bytes: not one fits.
    QTest::newRow("frames into a new folder") << QStringList{"--frames", "frames"}
                                              << "Cannot write file frames/000000.png: File too large";
    QTest::newRow("frames over an empty 0700 folder, which stays")
        << QStringList{"--frames", "private"} << "Cannot write file private/000000.png: File too large";
    QTest::newRow("frames over an empty folder on another file system, which stays")
        << QStringList{"--frames", "elsewhere/../out"}
        << "Cannot write file elsewhere/../out/000000.png: File too large";
    QTest::newRow("frames and a video, neither left")
        << QStringList{"--frames", "frames", "--video", VideoName("fly")}
        << "Cannot write file frames/000000.png: File too large";
    QTest::newRow("a video over a private one, which stays")
        << QStringList{"--video", VideoName("private")}
        << "Cannot write file " + VideoName("private") + ": File too large";
}

// A write cut short by the file size limit, as by a full disk: exit status 1
// and the system's reason in one line, nothing left of the run, and what was
// there before as it was, mode and all.
void TestToolOutputs::failedWriteLeavesNothing()
{
    QFETCH(QStringList, outputs);
    QFETCH(QString, message);
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("AddressSanitizer's reports do not live within the limit");
#endif
    const QString prlimit = QStandardPaths::findExecutable("prlimit");
    if (prlimit.isEmpty())
        QSKIP("prlimit (util-linux) is not installed");
    if (Unavailable(outputs))
        return;
    const QStringList before = Listing(Watched());
    const ToolResult result = RunTool(Arguments(outputs), Folder->path(), {prlimit, "--fsize=200"});
    QCOMPARE(result.err, "texelvue-render: " + message + "\n");
    QCOMPARE(result.exitCode, 1);
    QVERIFY(result.out.isEmpty());
    QCOMPARE(Listing(Watched()), before);
}

void TestToolOutputs::modesAndLinksKept_data()
{
    QTest::addColumn<QStringList>("outputs");
    QTest::addColumn<QString>("written"); // where the frames or the video are; %o: the other file system
    QTest::addColumn<int>("mode");        // its permission bits; -1: a new one's, the umask applied
    QTest::addColumn<QStringList>("links"); // still links afterwards

    const QString video = VideoName("v");
    QTest::newRow("a private video stays private") << QStringList{"--video", VideoName("private")}
                                                   << VideoName("private") << 0600 << QStringList{};
    QTest::newRow("an empty 0700 frame folder stays 0700") << QStringList{"--frames", "private"} << "private"
                                                           << 0700 << QStringList{};
    QTest::newRow("a frame folder keeps its set-group-ID bit") << QStringList{"--frames", "shared"} << "shared"
                                                               << 02750 << QStringList{};
    QTest::newRow("a video through a link, the link kept")
        << QStringList{"--video", VideoName("link")} << VideoName("target") << 0640 << QStringList{VideoName("link")};
    QTest::newRow("frames through a link to an empty folder")
        << QStringList{"--frames", "empty-link"} << "empty" << 0750 << QStringList{"empty-link"};
    QTest::newRow("frames through a dangling link") << QStringList{"--frames", "new-link"} << "made" << -1
                                                    << QStringList{"new-link"};
    QTest::newRow("a video through a dangling link")
        << QStringList{"--video", VideoName("new-link")} << VideoName("made") << -1
        << QStringList{VideoName("new-link")};
    QTest::newRow("a video beside a link's target on another file system")
        << QStringList{"--video", "elsewhere/../" + video} << "%o/" + video << -1 << QStringList{"elsewhere"};
    QTest::newRow("frames over an empty folder on another file system")
        << QStringList{"--frames", "elsewhere/../out"} << "%o/out" << 0700 << QStringList{"elsewhere"};
    const QString longVideo = LongName(255, "." + video.section('.', 1)), longFolder = LongName(255);
    QTest::newRow("a video name of 255 bytes") << QStringList{"--video", longVideo} << longVideo << -1 << QStringList{};
    QTest::newRow("a frame folder name of 255 bytes") << QStringList{"--frames", longFolder} << longFolder << -1
                                                      << QStringList{};
}

// Written where the name really leads, a link kept as a link; what is
// replaced keeps its permission bits, a new one gets the umask's.
void TestToolOutputs::modesAndLinksKept()
{
    QFETCH(QStringList, outputs);
    QFETCH(QString, written);
    QFETCH(int, mode);
    QFETCH(QStringList, links);
    if (Unavailable(outputs))
        return;
    const ToolResult result = RunTool(Arguments(outputs), Folder->path());
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QVERIFY2(result.out.startsWith("3 frames of 64x48 at 4 fps"), qPrintable(result.out));

    const QString target = written.startsWith("%o/") ? Other->filePath(written.mid(3)) : Path(written);
    struct stat status;
    QCOMPARE(::lstat(Encoded(target).constData(), &status), 0);
    const bool frames = outputs.contains("--frames");
    QCOMPARE(bool(S_ISDIR(status.st_mode)), frames);
    const mode_t expected = mode >= 0 ? mode_t(mode) : (frames ? 0777 : 0666) & ~Umask();
    QCOMPARE(status.st_mode & 07777, expected);
    if (frames) {
        QCOMPARE(QDir(target).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 (QStringList{"000000.png", "000001.png", "000002.png"}));
        QVERIFY(QImage(target + "/000002.png").size() == QSize(64, 48));
    } else {
#if TEXELVUE_TEST_DECODES_VIDEO
        const DecodedVideo decoded = DecodeVideo(target);
        QVERIFY(decoded.Read);
        QCOMPARE(decoded.Frames, 3);
#else
        QVERIFY(QFileInfo(target).size() > 100);
#endif
    }
    for (const QString &link : links)
        QVERIFY2(QFileInfo(Path(link)).isSymLink(), qPrintable(link));
    // Nothing hidden left beside it, nor in the folder the tool ran in.
    for (const QString &folder : {Folder->path(), QFileInfo(target).absolutePath()})
        QCOMPARE(QDir(folder).entryList(QStringList{".*"}, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{});
}

QTEST_GUILESS_MAIN(TestToolOutputs)
#include "tst_tool_outputs.moc"

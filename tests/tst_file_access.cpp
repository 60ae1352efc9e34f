// What the program and the tool read files through and write them with: only
// regular files are read, a file is known however its path is spelled, and a
// write is whole or leaves the earlier file, saying why it failed.
#include "Errors.h"
#include "FileAccess.h"
#include "RowBands.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QByteArray Contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool Write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

void SaveBytes(const QString &path, const QByteArray &bytes)
{
    SaveFileAt(path, [&bytes](QIODevice &file) { return file.write(bytes) == bytes.size(); }, "cannot write");
}

// The largest file this process may write, for the length of a scope; a write
// beyond it fails with EFBIG ("File too large") rather than stopping the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &earlier_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = earlier_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &earlier_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit earlier_{};
    void (*previousHandler_)(int) = nullptr;
};
} // namespace

class TestFileAccess : public QObject {
    Q_OBJECT
private slots:
    void init();
    void onlyRegularFilesOpen_data();
    void onlyRegularFilesOpen();
    void sameFile_data();
    void sameFile();
    void saveReplacesWhole();
    void failedSaveKeepsTheEarlierFile_data();
    void failedSaveKeepsTheEarlierFile();
    void stoppedSaveEndsAtItsNextWrite();

private:
    QString Path(const QString &name) const { return Folder->filePath(name); }
    std::unique_ptr<QTemporaryDir> Folder;
};

void TestFileAccess::init()
{
    Folder = std::make_unique<QTemporaryDir>();
    QVERIFY(Write(Path("file.txt"), "text"));
    QVERIFY(QFile::link("file.txt", Path("link.txt")));
    QVERIFY(QFile::link("new.txt", Path("dangling.txt")));
    QCOMPARE(::link(QFile::encodeName(Path("file.txt")).constData(), QFile::encodeName(Path("hard.txt")).constData()), 0);
    QCOMPARE(::mkfifo(QFile::encodeName(Path("pipe.txt")).constData(), 0600), 0);
    QVERIFY(QFile::link("/dev/zero", Path("zero.txt")));
    QVERIFY(QDir(Folder->path()).mkdir("folder"));
    QVERIFY(QFile::link(Folder->path(), Path("folder/up")));
}

void TestFileAccess::onlyRegularFilesOpen_data()
{
    QTest::addColumn<QString>("name"); // in the temporary folder
    QTest::addColumn<bool>("opens");
    QTest::newRow("a regular file") << "file.txt" << true;
    QTest::newRow("a link to one") << "link.txt" << true;
    QTest::newRow("a named pipe without a writer") << "pipe.txt" << false;
    QTest::newRow("a link to a device without end") << "zero.txt" << false;
    QTest::newRow("a folder") << "folder" << false;
    QTest::newRow("missing") << "none.txt" << false;
    QTest::newRow("a NUL inside: the name is not cut there") << QString("file.txt") + QChar(0) + "junk" << false;
}

void TestFileAccess::onlyRegularFilesOpen()
{
    QFETCH(QString, name);
    QFETCH(bool, opens);
    QFile file;
    try {
        OpenRegularFile(Path(name), file);
        QVERIFY(opens);
        QCOMPARE(file.readAll(), QByteArray("text"));
    } catch (const TexelError &error) {
        QVERIFY2(!opens, error.what());
        const QString shown = QString(Path(name)).replace(QChar(0), "\\0");
        QCOMPARE(QString::fromUtf8(error.what()), "Cannot open file " + shown);
    }
}

void TestFileAccess::sameFile_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("same");
    QTest::newRow("one path") << "file.txt" << "file.txt" << true;
    QTest::newRow("spelled otherwise") << "file.txt" << "folder/../././file.txt" << true;
    QTest::newRow("through a linked folder") << "file.txt" << "folder/up/file.txt" << true;
    QTest::newRow("a link to it") << "link.txt" << "file.txt" << true;
    QTest::newRow("a hard link") << "hard.txt" << "file.txt" << true;
    QTest::newRow("another file") << "link.txt" << "dangling.txt" << false;
    QTest::newRow("a file yet to be made, two spellings") << "new.txt" << "folder/up/new.txt" << true;
    QTest::newRow("a dangling link to it") << "dangling.txt" << "new.txt" << true;
    QTest::newRow("two files yet to be made") << "new.txt" << "other.txt" << false;
    QTest::newRow("in a folder yet to be made") << "none/new.txt" << "none/../new.txt" << false;
}

void TestFileAccess::sameFile()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, same);
    QCOMPARE(SameFile(Path(a), Path(b)), same);
    QCOMPARE(SameFile(Path(b), Path(a)), same);
}

// A replaced file keeps every permission bit, set-group-ID and sticky ones
// too, and nothing is left beside it.
void TestFileAccess::saveReplacesWhole()
{
    for (const mode_t mode : {mode_t(0640), mode_t(0604), mode_t(02750), mode_t(01644)}) {
        QVERIFY(Write(Path("out.txt"), "earlier"));
        QCOMPARE(::chmod(QFile::encodeName(Path("out.txt")).constData(), mode), 0);
        SaveBytes(Path("out.txt"), "later");
        struct stat status;
        QCOMPARE(::stat(QFile::encodeName(Path("out.txt")).constData(), &status), 0);
        QCOMPARE(status.st_mode & 07777, mode);
        QCOMPARE(Contents(Path("out.txt")), QByteArray("later"));
    }
    SaveBytes(Path("dangling.txt"), "through the link");
    QCOMPARE(Contents(Path("new.txt")), QByteArray("through the link"));
    QCOMPARE(QDir(Folder->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
             QStringList({"dangling.txt", "file.txt", "folder", "hard.txt", "link.txt", "new.txt", "out.txt",
                          "pipe.txt", "zero.txt"}));
}

void TestFileAccess::failedSaveKeepsTheEarlierFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("sizeLimit"); // bytes a file may grow to; 0 for no limit
    QTest::addColumn<QString>("reason");
    QTest::newRow("the file system refuses the size") << "file.txt" << 1000 << "File too large";
    QTest::newRow("the write gives up") << "file.txt" << 0 << "cannot write";
    QTest::newRow("a named pipe") << "pipe.txt" << 0 << "not a regular file";
    QTest::newRow("a device") << "zero.txt" << 0 << "not a regular file";
    QTest::newRow("a folder") << "folder" << 0 << "Is a directory";
    QTest::newRow("a NUL inside") << QString("file.txt") + QChar(0) << 0 << "the name holds a NUL character";
}

void TestFileAccess::failedSaveKeepsTheEarlierFile()
{
    QFETCH(QString, name);
    QFETCH(int, sizeLimit);
    QFETCH(QString, reason);
    const QStringList before = QDir(Folder->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
    const QByteArray large(100000, 'x');
    try {
        const std::unique_ptr<FileSizeLimit> limit = sizeLimit > 0 ? std::make_unique<FileSizeLimit>(sizeLimit) : nullptr;
        if (reason == "cannot write")
            SaveFileAt(
                Path(name),
                [](QIODevice &file) {
                    file.write("part");
                    return false;
                },
                "cannot write");
        else
            SaveBytes(Path(name), large);
        QFAIL("written");
    } catch (const TexelError &error) {
        const QString shown = QString(Path(name)).replace(QChar(0), "\\0");
        QCOMPARE(QString::fromUtf8(error.what()), "Cannot write file " + shown + ": " + reason);
    }
    QCOMPARE(Contents(Path("file.txt")), QByteArray("text"));
    QCOMPARE(QDir(Folder->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System), before);
}

// Ctrl+C in texelvue-render while a large picture is encoded: the encoder's
// next write fails, the save throws RowBandsStopped and leaves the earlier
// file as it was. Saves outside a watched pass are not concerned.
void TestFileAccess::stoppedSaveEndsAtItsNextWrite()
{
    const QStringList before = QDir(Folder->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
    RowBandWatch watch;
    int writtenAfterTheStop = 0;
    const auto encoder = [&](QIODevice &file) {
        if (file.write("block") != 5)
            return false;
        watch.Stop.store(true); // as the signal handler would
        for (int block = 0; block < 100; ++block)
            writtenAfterTheStop += file.write("block") == 5 ? 1 : 0;
        return false; // as an encoder whose write failed
    };
    {
        const RowBandScope watched(watch);
        QVERIFY_THROWS_EXCEPTION(RowBandsStopped, SaveFileAt(Path("file.txt"), encoder, "cannot write"));
    }
    QCOMPARE(writtenAfterTheStop, 0);
    QCOMPARE(Contents(Path("file.txt")), QByteArray("text"));
    QCOMPARE(QDir(Folder->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System), before);
    // Unwatched, the same flag stops nothing.
    SaveBytes(Path("file.txt"), "later");
    QCOMPARE(Contents(Path("file.txt")), QByteArray("later"));
}

QTEST_GUILESS_MAIN(TestFileAccess)
#include "tst_file_access.moc"

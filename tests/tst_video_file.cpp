// Videos: what is written decodes, through FFmpeg's own decoder, to the
// frames, size, rate and colours it was given; nothing is left of a video
// that was not finished.
#include "Errors.h"
#include "VideoFile.h"

#include "DecodedVideo.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

// Writes clips of flat colours with VideoWriter into a temporary folder and inspects both the
// decoded frames and what the folder holds. Qt Test calls init() before each test function and
// each data row, so each starts with an empty folder of its own; a build that writes no video is
// skipped there, before the folder is used. The tests differ in how the writer's life ends: after
// Finish(), by an exception from the constructor, or by destruction without Finish().
class TestVideoFile : public QObject {
    Q_OBJECT
private slots:
    void init();
    void decodesAsWritten();
    void refused_data();
    void refused();
    void unfinishedLeavesNothing();

private:
    // Usable only after init() has set Folder. The extension comes from the build, so the same
    // tests serve either container.
    QString Name(const QString &stem) const { return Folder->filePath(stem + "." + VideoExtension()); }
    std::unique_ptr<QTemporaryDir> Folder;
};

namespace {
Bitmap Filled(int width, int height, QRgb colour)
{
    Bitmap frame(width, height);
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) {
            // Three bytes a pixel: column 5 starts 15 bytes into its row. Each row's start is
            // asked for, so no row length is assumed here.
            std::uint8_t *pixel = frame.ScanLine(row) + 3 * column; // blue, green, red
            pixel[0] = std::uint8_t(qBlue(colour));
            pixel[1] = std::uint8_t(qGreen(colour));
            pixel[2] = std::uint8_t(qRed(colour));
        }
    return frame;
}

// Each channel is judged alone: a red of 220 passes as 210 but not as 209.
bool Near(QRgb a, QRgb b)
{
    // 4:2:0 and the encoder's rounding move a flat colour by a few steps.
    return std::abs(qRed(a) - qRed(b)) <= 10 && std::abs(qGreen(a) - qGreen(b)) <= 10 &&
           std::abs(qBlue(a) - qBlue(b)) <= 10;
}
} // namespace

void TestVideoFile::init()
{
    if (VideoExtension().isEmpty()) {
        QVERIFY_THROWS_EXCEPTION(TexelError, VideoWriter("/tmp/a.mp4", 64, 48, 30));
        QSKIP(("this build writes no video: " + VideoFormatNote()).c_str());
    }
    Folder = std::make_unique<QTemporaryDir>();
    QVERIFY(Folder->isValid());
}

void TestVideoFile::decodesAsWritten()
{
    // Red first: a swap of red and blue shows at once.
    const QRgb colours[] = {qRgb(220, 30, 30), qRgb(30, 200, 40), qRgb(20, 40, 210), qRgb(250, 250, 250),
                            qRgb(10, 10, 10),  qRgb(220, 30, 30), qRgb(120, 90, 60)};
    {
        VideoWriter video(Name("colours"), 64, 48, 12);
        for (const QRgb colour : colours)
            video.Write(Filled(64, 48, colour));
        video.Finish();
    }
    const DecodedVideo decoded = DecodeVideo(Name("colours"));
    QVERIFY(decoded.Read);
    QCOMPARE(decoded.Codec, VideoExtension() == "mp4" ? QString("h264") : QString("vp9"));
    QCOMPARE(decoded.Width, 64);
    QCOMPARE(decoded.Height, 48);
    // Multiplied out rather than divided, so 12/1 and 24/2 both count as 12 frames a second.
    QCOMPARE(decoded.Rate.num * 1, 12 * decoded.Rate.den);
    QCOMPARE(decoded.Frames, int(std::size(colours)));
    // In the failure text the mask drops alpha, so the first colour prints as dc1e1e.
    for (std::size_t frame = 0; frame < std::size(colours); ++frame)
        QVERIFY2(Near(decoded.Centres[frame], colours[frame]),
                 qPrintable(QString("frame %1: #%2, expected #%3")
                                .arg(frame)
                                .arg(decoded.Centres[frame] & 0xffffff, 6, 16, QChar('0'))
                                .arg(colours[frame] & 0xffffff, 6, 16, QChar('0'))));
    QCOMPARE(QFileInfo(Name("colours")).permissions() & QFile::ReadOther, QFile::ReadOther);
    // Hidden entries count too, so a leftover temporary file fails this even if its name begins
    // with a dot.
    QCOMPARE(QDir(Folder->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(), 1);
}

void TestVideoFile::refused_data()
{
    QTest::addColumn<QString>("stem");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("message");
    // The expected text stops at the dot because the extension after it depends on the build.
    QTest::newRow("a name of another container") << "a" << "avi" << 64 << "the name must end in .";
    QTest::newRow("no extension") << "a" << "" << 64 << "the name must end in .";
    QTest::newRow("an odd width, which 4:2:0 cannot halve") << "a" << VideoExtension() << 63
                                                            << "width and height must be even, not 63x48";
    QTest::newRow("a folder of that name") << "folder" << VideoExtension() << 64 << "Is a directory";
}

void TestVideoFile::refused()
{
    QFETCH(QString, stem);
    QFETCH(QString, extension);
    QFETCH(int, width);
    QFETCH(QString, message);
    const QString name = Folder->filePath(extension.isEmpty() ? stem : stem + "." + extension);
    if (stem == "folder")
        QVERIFY(QDir().mkdir(name));
    try {
        VideoWriter video(name, width, 48, 30);
        QFAIL("accepted");
    } catch (const TexelError &error) {
        QVERIFY2(QString(error.what()).startsWith("Cannot write file " + name + ": "), error.what());
        QVERIFY2(QString(error.what()).contains(message), error.what());
    }
    // Only files are counted, since the folder made for the last row is still there.
    QCOMPARE(QDir(Folder->path()).entryList(QDir::Files | QDir::Hidden).size(), 0);
}

// Stopped after some frames: neither the video nor its temporary file stays,
// and a video of that name from before is kept as it was.
void TestVideoFile::unfinishedLeavesNothing()
{
    QFile earlier(Name("lesson"));
    QVERIFY(earlier.open(QIODevice::WriteOnly) && earlier.write("earlier") == 7);
    earlier.close();
    {
        VideoWriter video(Name("lesson"), 64, 48, 30);
        // Red climbs in steps of 6 to 234, still within a byte. Finish() is not called, so the
        // writer's destructor has to clear up at the closing brace.
        for (int frame = 0; frame < 40; ++frame)
            video.Write(Filled(64, 48, qRgb(frame * 6, 0, 0)));
        QCOMPARE(QDir(Folder->path()).entryList(QDir::Files | QDir::Hidden).size(), 2); // and its temporary file
    }
    QCOMPARE(QDir(Folder->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"lesson." + VideoExtension()});
    // Opened again by name, so this reads whatever file stands there now.
    QVERIFY(earlier.open(QIODevice::ReadOnly));
    QCOMPARE(earlier.readAll(), QByteArray("earlier"));
}

QTEST_GUILESS_MAIN(TestVideoFile)
#include "tst_video_file.moc"

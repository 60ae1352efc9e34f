#include "Errors.h"
#include "TextureLoader.h"
#include "TimeBoundDevice.h"
#include "PictureFixtures.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QImageWriter>
#include <QThread>
#include <QtEndian>

#include <functional>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define TEXELVUE_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TEXELVUE_UNDER_ASAN 1
#endif
#endif

namespace {
// The process's peak resident memory so far, in KiB.
long PeakResidentKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The process's address space now, in bytes.
qint64 AddressSpaceBytes()
{
    QFile statm("/proc/self/statm");
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    return statm.readAll().split(' ').value(0).toLongLong() * sysconf(_SC_PAGESIZE);
}

// Runs `action` with the address space limited to what the process uses now
// plus `headroom` bytes.
void WithAddressSpaceHeadroom(qint64 headroom, const std::function<void()> &action)
{
    rlimit old{};
    getrlimit(RLIMIT_AS, &old);
    rlimit limited = old;
    limited.rlim_cur = rlim_t(AddressSpaceBytes() + headroom);
    setrlimit(RLIMIT_AS, &limited);
    action();
    setrlimit(RLIMIT_AS, &old);
}

QString ErrorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const TexelError &error) {
        return QString(error.what());
    }
    return QString();
}
} // namespace

class TestTextureLoader : public QObject {
    Q_OBJECT
private slots:
    // First: it watches the process's peak memory, which later loads raise.
    void refusedBeforeAllocating_data();
    void refusedBeforeAllocating();
    void everyFormatLoads_data();
    void everyFormatLoads();
    void emptyBitmapIsAnEmptyPicture();
    void notRegularFiles_data();
    void notRegularFiles();
    void progressiveJpegScans();
    void readingStopsAtTheTimeLimit();
    void allocationFailures_data();
    void allocationFailures();
    void twoPictureSizedBuffers();
    void bitmapsLoadAsTheyLook_data();
    void bitmapsLoadAsTheyLook();
    void otherFormatsConvert();
    void refused_data();
    void refused();
    void brokenPicturesNameTheirKind_data();
    void brokenPicturesNameTheirKind();
    void fileNames_data();
    void fileNames();
    void texelsTheFileLeavesOutTakeTheFirstColour();
    void fuzzFindings_data();
    void fuzzFindings();

private:
    QTemporaryDir dir_;
};

void TestTextureLoader::refusedBeforeAllocating_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    const auto tooLarge = [](qint64 width, qint64 height) {
        return QString::fromStdString(Messages::PictureTooLarge(width, height, 16777216));
    };
    QTest::newRow("gif screen") << Gif(QSize(16383, 16383)) << "t.gif" << tooLarge(16383, 16383);
    QTest::newRow("gif frame beyond no screen") << Gif(QSize(0, 0), QSize(65535, 300)) << "t.gif"
                                                << tooLarge(65535, 300);
    QTest::newRow("run-length bmp, tall") << RunLengthClaiming(1, 67108864) << "t.bmp" << tooLarge(1, 67108864);
    QTest::newRow("run-length bmp, wide") << RunLengthClaiming(67108864, 1) << "t.bmp" << tooLarge(67108864, 1);
    QTest::newRow("run-length bmp, just over") << RunLengthClaiming(4097, -4096) << "t.bmp" << tooLarge(4097, 4096);
    QTest::newRow("png") << PngClaiming(20000, 20000) << "t.png" << tooLarge(20000, 20000);
    QTest::newRow("jpeg") << JpegClaiming(QSize(65000, 65000)) << "t.jpg" << tooLarge(65000, 65000);
    QTest::newRow("icon, bitmap inside") << Icon(0, 0, IconBitmapHeader(30000, 30000)) << "t.ico"
                                         << tooLarge(30000, 30000);
    QTest::newRow("cursor, png inside") << Icon(0, 0, PngClaiming(9000, 9000)).replace(2, 1, "\x02") << "t.cur"
                                        << tooLarge(9000, 9000);
    QTest::newRow("ppm") << QByteArray("P6 30000 30000 255\n\x01\x02\x03") << "t.ppm" << tooLarge(30000, 30000);
    QTest::newRow("pgm, text") << QByteArray("P2\n30000 30000\n255\n0 1") << "t.pgm" << tooLarge(30000, 30000);
    QTest::newRow("pbm") << QByteArray("P4\n32000 30000\n\xff") << "t.pbm" << tooLarge(32000, 30000);
    QTest::newRow("xbm") << QByteArray("#define t_width 20000\n#define t_height 20000\nstatic char t_bits[] = {0x00};\n")
                         << "t.xbm" << tooLarge(20000, 20000);
    QTest::newRow("xpm") << QByteArray("/* XPM */\nstatic char *t[] = {\n\"20000 20000 1 1\",\n\"a c #ff0000\",\n\"a\"};\n")
                         << "t.xpm" << tooLarge(20000, 20000);
    // Pictures that declare no texels at all.
    QTest::newRow("gif of no texels") << Gif(QSize(0, 0), QSize(0, 0)) << "t.gif" << "GIF image is not valid";
    QTest::newRow("png of no texels") << PngClaiming(0, 7) << "t.png" << "PNG image is not valid";
}

// A few dozen bytes can declare a picture of gigabytes: it must be refused
// from its headers, before the decoder allocates (and fills) anything of its
// size. The peak memory of the process shows whether it did.
void TestTextureLoader::refusedBeforeAllocating()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, name);
    QFETCH(QString, message);
    const long peakBefore = PeakResidentKiB();
    QCOMPARE(ErrorOf([&] { DecodeTexture(file, name); }), message);
    const QString path = dir_.filePath(name);
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(file);
    out.close();
    QCOMPARE(ErrorOf([&] { LoadTexture(path); }), message);
    QVERIFY2(PeakResidentKiB() - peakBefore < 16 * 1024,
             qPrintable(QString("peak memory grew by %1 KiB").arg(PeakResidentKiB() - peakBefore)));
}

void TestTextureLoader::everyFormatLoads_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRgb>("topLeft");
    const QRgb red = qRgb(250, 10, 10);
    QTest::newRow("bmp") << Saved(Blocks(), "bmp") << "t.bmp" << QSize(4, 2) << red;
    QTest::newRow("png") << Saved(Blocks(), "png") << "t.png" << QSize(4, 2) << red;
    QTest::newRow("gif") << Gif(QSize(1, 1)) << "t.gif" << QSize(1, 1) << qRgb(255, 0, 0);
    QTest::newRow("jpeg") << Saved(Blocks(), "jpeg") << "t.jpeg" << QSize(4, 2) << red;
    QTest::newRow("progressive jpeg") << ProgressiveJpeg(0) << "t.JPG" << QSize(4, 2) << red;
    QTest::newRow("icon") << Saved(Blocks(), "ico") << "t.ico" << QSize(4, 2) << red;
    QByteArray cursor = Saved(Blocks(), "ico");
    cursor[2] = 2;
    QTest::newRow("cursor") << cursor << "t.cur" << QSize(4, 2) << red;
    QTest::newRow("ppm") << Saved(Blocks(), "ppm") << "t.ppm" << QSize(4, 2) << red;
    QTest::newRow("ppm, text") << QByteArray("P3\n# a comment\n2 1\n255\n250 10 10 0 0 0\n") << "t.ppm" << QSize(2, 1)
                               << red;
    QTest::newRow("pgm") << QByteArray("P5 2 1 255\n\x80\x10") << "t.pgm" << QSize(2, 1) << qRgb(128, 128, 128);
    QTest::newRow("pbm, text") << QByteArray("P1 3 1\n0 1 1\n") << "t.pbm" << QSize(3, 1) << qRgb(255, 255, 255);
    QTest::newRow("xbm") << QByteArray("#define t_width 3\n#define t_height 1\nstatic char t_bits[] = {0x02};\n")
                         << "t.xbm" << QSize(3, 1) << qRgb(255, 255, 255);
    QTest::newRow("xpm") << QByteArray("/* XPM */\nstatic char *t[] = {\n\"2 1 2 1\",\n\"a c #fa0a0a\",\n\"b c None\",\n\"ab\"};\n")
                         << "t.xpm" << QSize(2, 1) << red;
}

// Every format the loader accepts, from a fixture of a few dozen bytes: the
// right size and the top-left texel's colour (within a few levels for JPEG).
void TestTextureLoader::everyFormatLoads()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(QRgb, topLeft);
    Bitmap texture;
    QCOMPARE(ErrorOf([&] { texture = DecodeTexture(file, name); }), QString());
    QCOMPARE(QSize(texture.Width(), texture.Height()), size);
    const std::uint8_t *texel = texture.ScanLine(0);
    const int tolerance = name.contains("jp", Qt::CaseInsensitive) ? 12 : 0;
    QVERIFY2(qAbs(texel[2] - qRed(topLeft)) <= tolerance && qAbs(texel[1] - qGreen(topLeft)) <= tolerance
                 && qAbs(texel[0] - qBlue(topLeft)) <= tolerance,
             qPrintable(QString("top-left texel %1 %2 %3").arg(texel[2]).arg(texel[1]).arg(texel[0])));
}

// The one picture of no texels that loads: an empty (0-byte) .bmp file.
void TestTextureLoader::emptyBitmapIsAnEmptyPicture()
{
    const QString path = dir_.filePath("empty.bmp");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const Bitmap texture = LoadTexture(path);
    QVERIFY(texture.IsEmpty());
    QCOMPARE(ErrorOf([] { DecodeTexture(QByteArray(), "empty.png"); }), QString("PNG image is not valid"));
}

void TestTextureLoader::notRegularFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("named"); // LoadTexture's reason after "Cannot open file <path>"
    QTest::newRow("named pipe") << "fifo" << ": not a regular file";
    QTest::newRow("folder") << "folder" << ": Is a directory";
    QTest::newRow("device (a link to /dev/zero)") << "device" << ": not a regular file";
    QTest::newRow("/dev/zero itself") << "/dev/zero" << ": not a regular file";
}

// Refused at once, and a named pipe without a writer must not block the load.
// The panel's load says "Cannot open file %s" (for /dev/zero, whose name has
// no extension, "Unknown picture file extension (.)"); a texture named in a
// file or on a command line is told what is wrong.
void TestTextureLoader::notRegularFiles()
{
    QFETCH(QString, kind);
    QFETCH(QString, named);
    QTemporaryDir dir;
    QString path = dir.filePath("texture.bmp");
    if (kind == "fifo")
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == "folder")
        QVERIFY(QDir(dir.path()).mkdir("texture.bmp"));
    else if (kind == "device")
        QVERIFY(QFile::link("/dev/zero", path));
    else
        path = kind;
    const QString panel = kind == "/dev/zero" ? "Unknown picture file extension (.)" : "Cannot open file " + path;
    QCOMPARE(ErrorOf([&] { LoadPanelTexture(path); }), panel);
    QCOMPARE(ErrorOf([&] { LoadTexture(path); }), "Cannot open file " + path + named);
    QCOMPARE(ErrorOf([&] { DeclaredPictureSize(path); }), "Cannot open file " + path + named);
}

// A progressive JPEG whose last scan repeats is refused before decoding; one
// with the usual ten scans or so, and one at the bound, load.
void TestTextureLoader::progressiveJpegScans()
{
    QCOMPARE(DecodeTexture(ProgressiveJpeg(0), "t.jpg").Width(), 4);
    QCOMPARE(DecodeTexture(ProgressiveJpeg(MaxJpegScans), "t.jpg").Width(), 4);
    QCOMPARE(ErrorOf([] { DecodeTexture(ProgressiveJpeg(MaxJpegScans + 1), "t.jpg"); }),
             QString("Picture has too many scans (101; at most 100)"));
    QCOMPARE(ErrorOf([] { DecodeTexture(ProgressiveJpeg(1000), "t.jpg"); }),
             QString("Picture has too many scans (1000; at most 100)"));
}

// The device the decoders read through gives nothing once its time is up.
void TestTextureLoader::readingStopsAtTheTimeLimit()
{
    QBuffer source;
    source.setData(QByteArray(100000, 'x'));
    source.open(QIODevice::ReadOnly);
    // Within its time (a day: however busy the machine) it reads and seeks
    // as its source does.
    TimeBoundDevice lasting(&source, 24 * 3600 * 1000);
    QCOMPARE(lasting.read(10), QByteArray(10, 'x'));
    QVERIFY(lasting.seek(99990));
    QCOMPARE(lasting.read(20), QByteArray(10, 'x'));
    QVERIFY(!lasting.Expired());
    // Once the time is up, it gives nothing more.
    QVERIFY(source.seek(0));
    TimeBoundDevice device(&source, 20);
    QTRY_VERIFY(device.seek(0) && device.read(10).isEmpty());
    QVERIFY(device.Expired());

    // A load whose time is up is refused, whatever the decoder made of the
    // file cut short; the same file loads within its time.
    for (const char *format : {"png", "bmp", "jpg", "gif"}) {
        const QByteArray file = qstrcmp(format, "gif") == 0 ? Gif(QSize(1, 1)) : Saved(Blocks(), format);
        const QString name = QString("t.") + format;
        QCOMPARE(ErrorOf([&] { DecodeTexture(file, name, MaxTextureTexels, 0); }),
                 QString("Picture takes too long to decode (more than 0 s)"));
        QCOMPARE(ErrorOf([&] { DecodeTexture(file, name, MaxTextureTexels, 250); }), QString());
    }
}

void TestTextureLoader::allocationFailures_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("headroom"); // bytes of address space left for the load
    // 4096 x 4096 texels: 16 MiB decoded at one byte a texel, 48 MiB as a
    // texture; 64 MiB decoded at four.
    const QByteArray runLength = RunLengthClaiming(4096, 4096);
    QImage solid(4096, 4096, QImage::Format_RGB32);
    solid.fill(Qt::darkCyan);
    const QByteArray png = Saved(solid, "png");
    QTest::newRow("no room for the decoded bitmap") << runLength << "t.bmp" << qint64(8) * 1024 * 1024;
    QTest::newRow("no room for the texture") << runLength << "t.bmp" << qint64(40) * 1024 * 1024;
    QTest::newRow("no room for the decoded png") << png << "t.png" << qint64(32) * 1024 * 1024;
    QTest::newRow("no room for the png's texture") << png << "t.png" << qint64(80) * 1024 * 1024;
}

// A failed allocation anywhere in a load is "Out of memory": never an abort,
// a hang or an empty texture.
void TestTextureLoader::allocationFailures()
{
#ifdef TEXELVUE_UNDER_ASAN
    QSKIP("AddressSanitizer reserves more address space than a limit allows");
#endif
    QFETCH(QByteArray, file);
    QFETCH(QString, name);
    QFETCH(qint64, headroom);
    QString error;
    WithAddressSpaceHeadroom(headroom, [&] { error = ErrorOf([&] { DecodeTexture(file, name); }); });
    QCOMPARE(error, QString("Out of memory"));
    QCOMPARE(DecodeTexture(file, name).Width(), 4096); // with room, it loads
}

// A load holds the decoded picture and the texture, nothing more of their
// size: a 2048 x 2048 PNG (16 MiB decoded, 12 MiB as a texture) loads with
// 36 MiB to spare, where a third copy of either would not fit.
void TestTextureLoader::twoPictureSizedBuffers()
{
#ifdef TEXELVUE_UNDER_ASAN
    QSKIP("AddressSanitizer reserves more address space than a limit allows");
#endif
    QImage picture(2048, 2048, QImage::Format_ARGB32);
    picture.fill(qRgba(10, 20, 30, 128));
    const QByteArray png = Saved(picture, "png");
    QString error;
    WithAddressSpaceHeadroom(qint64(36) * 1024 * 1024, [&] { error = ErrorOf([&] { DecodeTexture(png, "t.png"); }); });
    QCOMPARE(error, QString());
}

void TestTextureLoader::bitmapsLoadAsTheyLook_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("expectedGreen"); // green of every texel
    QTest::newRow("24-bit bottom-up") << MakeBitmap(3, 2) << 50;
    QTest::newRow("24-bit top-down") << MakeBitmap(3, -2) << 50;
    QTest::newRow("8-bit palette") << MakeBitmap(3, 2, 8) << -1;
}

// Texel (c, r) must carry blue c + 10 r, wherever the file keeps its rows.
void TestTextureLoader::bitmapsLoadAsTheyLook()
{
    QFETCH(QByteArray, file);
    QFETCH(int, expectedGreen);
    const Bitmap texture = DecodeTexture(file, "t.bmp");
    QCOMPARE(texture.Width(), 3);
    QCOMPARE(texture.Height(), 2);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) {
            const std::uint8_t *texel = texture.ScanLine(r) + 3 * c;
            QCOMPARE(int(texel[0]), c + 10 * r);
            QCOMPARE(int(texel[1]), expectedGreen >= 0 ? expectedGreen : 255 - (c + 10 * r));
        }
}

void TestTextureLoader::otherFormatsConvert()
{
    // A PNG with transparency: the transparent texel shows white, the others
    // their colour, in blue-green-red order.
    QImage picture(2, 1, QImage::Format_ARGB32);
    picture.setPixel(0, 0, qRgba(10, 20, 30, 255));
    picture.setPixel(1, 0, qRgba(0, 0, 0, 0));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(picture.save(&buffer, "PNG"));
    const QString path = dir_.filePath("alpha.PNG");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(png);
    file.close();

    const Bitmap texture = LoadTexture(path);
    QCOMPARE(texture.Width(), 2);
    const std::uint8_t *row = texture.ScanLine(0);
    QCOMPARE(QList<int>({row[0], row[1], row[2], row[3], row[4], row[5]}), QList<int>({30, 20, 10, 255, 255, 255}));
}

void TestTextureLoader::refused_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message");

    const QByteArray good = MakeBitmap(4, 4);
    QByteArray wrongSignature = good;
    wrongSignature[0] = 'X';
    QByteArray twoPlanes = good;
    Put16(twoPlanes, 26, 2);
    QByteArray negativeWidth = good;
    Put32(negativeWidth, 18, quint32(-4));
    QByteArray badCompression = good;
    Put32(badCompression, 30, 77);
    QByteArray pixelsPastTheEnd = good;
    Put32(pixelsPastTheEnd, 10, 0x676e7000);

    QTest::newRow("one byte") << QByteArray("B") << "Stream read error";
    QTest::newRow("cut inside the file header") << good.left(10) << "Stream read error";
    QTest::newRow("cut inside the info header") << good.left(40) << "Stream read error";
    QTest::newRow("cut inside the colour table") << MakeBitmap(4, 4, 8).left(14 + 40 + 100) << "Stream read error";
    QTest::newRow("last row one byte short") << good.chopped(1) << "Stream read error";
    QTest::newRow("no pixels at all") << good.left(14 + 40) << "Stream read error";
    QTest::newRow("pixel offset beyond the file") << pixelsPastTheEnd << "Stream read error";
    QTest::newRow("no BM signature") << wrongSignature << "Bitmap image is not valid";
    QTest::newRow("two colour planes") << twoPlanes << "Bitmap image is not valid";
    QTest::newRow("negative width") << negativeWidth << "Bitmap image is not valid";
    QTest::newRow("unknown compression") << badCompression << "Bitmap image is not valid";
    QTest::newRow("text with a bmp name") << QByteArray("hello, world, not a picture") << "Bitmap image is not valid";
}

void TestTextureLoader::refused()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, message);
    QCOMPARE(ErrorOf([&] { DecodeTexture(file, "broken.bmp"); }), message);
}

// A picture of another kind that cannot be decoded is refused with a message
// that names its kind, never as a bitmap.
void TestTextureLoader::brokenPicturesNameTheirKind_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message");
    const auto encoded = [](const char *format) {
        QImage picture(16, 16, QImage::Format_RGB32);
        picture.fill(qRgb(10, 100, 200));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, format);
        return bytes;
    };
    QTest::newRow("PNG cut in half") << "cut.png" << encoded("PNG").left(40) << "PNG image is not valid";
    QTest::newRow("empty PNG") << "empty.png" << QByteArray() << "PNG image is not valid";
    QTest::newRow("JPEG of text") << "photo.jpg" << QByteArray("not a photograph") << "JPEG image is not valid";
    QTest::newRow("JPEG header only") << "photo.JPEG" << encoded("JPEG").left(20) << "JPEG image is not valid";
    QTest::newRow("GIF of text") << "anim.gif" << QByteArray("GIF89a and then nothing") << "GIF image is not valid";
    QTest::newRow("bitmap bytes named .png") << "wrong.png" << MakeBitmap(2, 2) << "PNG image is not valid";
}

void TestTextureLoader::brokenPicturesNameTheirKind()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, file);
    QFETCH(QString, message);
    QCOMPARE(ErrorOf([&] { DecodeTexture(file, name); }), message);
    const QString path = dir_.filePath(name);
    QFile written(path);
    QVERIFY(written.open(QIODevice::WriteOnly));
    written.write(file);
    written.close();
    QCOMPARE(ErrorOf([&] { LoadTexture(path); }), message);
}

void TestTextureLoader::fileNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("create");
    QTest::addColumn<QString>("panel"); // LoadPanelTexture's message; empty: loads
    QTest::addColumn<QString>("named"); // LoadTexture's
    const auto noExtension = [](const char *name) {
        return QString("The file name '%1' has no picture extension (such as .png or .bmp)").arg(name);
    };
    QTest::newRow("capital extension loads") << "PIC.BMP" << true << "" << "";
    QTest::newRow("metafile refused") << "drawing.wmf" << true << "Unknown picture file extension (.wmf)"
                                      << "Unknown picture file extension (.wmf)";
    QTest::newRow("extension as written") << "drawing.EmF" << true << "Unknown picture file extension (.EmF)"
                                          << "Unknown picture file extension (.EmF)";
    QTest::newRow("no extension") << "texture" << true << "Unknown picture file extension (.)"
                                  << noExtension("texture");
    QTest::newRow("point only in the folder") << "dir.d/texture" << true << "Unknown picture file extension (.)"
                                              << noExtension("texture");
    QTest::newRow("a test pattern misspelt") << "Pattern:star:64" << false << "Unknown picture file extension (.)"
                                             << noExtension("Pattern:star:64");
    QTest::newRow("an editor's backup") << "texture.bmp~" << true << "Unknown picture file extension (.bmp~)"
                                        << noExtension("texture.bmp~");
    QTest::newRow("missing file") << "missing.bmp" << false << "Cannot open file %1/missing.bmp"
                                  << "Cannot open file %1/missing.bmp";
}

void TestTextureLoader::fileNames()
{
    QFETCH(QString, name);
    QFETCH(bool, create);
    QFETCH(QString, panel);
    QFETCH(QString, named);
    const QString path = dir_.filePath(name);
    if (create) {
        QDir(dir_.path()).mkpath(QFileInfo(path).path());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(MakeBitmap(2, 2));
    }
    QCOMPARE(ErrorOf([&] { LoadPanelTexture(path); }), panel.contains("%1") ? panel.arg(dir_.path()) : panel);
    QCOMPARE(ErrorOf([&] { LoadTexture(path); }), named.contains("%1") ? named.arg(dir_.path()) : named);
}

// The decoder leaves the texels that a run-length coded file skips unwritten;
// they must come out as palette entry 0, not as whatever the memory held.
void TestTextureLoader::texelsTheFileLeavesOutTakeTheFirstColour()
{
    const QByteArray file = RunLengthBitmapWithGaps();
    for (int round = 0; round < 3; ++round) {
        {
            // Leave freed memory of the picture's size full of a colour index
            // that is not 0, where the decoder's allocation will likely land.
            std::vector<char> junk(64 * 64, char(0xAB));
            QVERIFY(junk.back() != 0);
        }
        const Bitmap texture = DecodeTexture(file, "gaps.bmp");
        QCOMPARE(texture.Width(), 64);
        QCOMPARE(texture.Height(), 64);
        for (int r = 0; r < 64; ++r)
            for (int c = 0; c < 64; ++c) {
                const std::uint8_t *texel = texture.ScanLine(r) + 3 * c;
                const int index = r == 63 && c < 2 ? 5 : 0;
                if (texel[0] != index || texel[1] != 255 - index || texel[2] != 7)
                    QFAIL(qPrintable(QString("texel %1, %2 is %3 %4 %5").arg(c).arg(r).arg(texel[0]).arg(texel[1]).arg(texel[2])));
            }
    }
}

// Inputs the fuzzer found (fuzz/ and scripts/fuzz.sh), each with the message
// it must now give.
void TestTextureLoader::fuzzFindings_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message");
    // 16-bit, 5 x 10879150 texels in a 110-byte file, its pixels said to lie
    // far beyond the end: was decoded into a 217 MB picture of stale memory.
    QTest::newRow("strip claiming 54M texels") << "strip-claiming-54M-texels.bmp"
                                               << QString::fromUtf8("Picture too large (5 \u00d7 10879150 texels; at most 16777216)");
}

void TestTextureLoader::fuzzFindings()
{
    QFETCH(QString, file);
    QFETCH(QString, message);
    const QString path = QStringLiteral(TEXELVUE_TEST_DATA "/loader/") + file;
    QVERIFY2(QFileInfo::exists(path), qPrintable(path));
    QCOMPARE(ErrorOf([&] { LoadTexture(path); }), message);
}

QTEST_GUILESS_MAIN(TestTextureLoader)
#include "tst_texture_loader.moc"

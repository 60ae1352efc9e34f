#include "Errors.h"
#include "TextureLoader.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <vector>

namespace {
void Put16(QByteArray &bytes, int at, quint16 value)
{
    qToLittleEndian(value, bytes.data() + at);
}

void Put32(QByteArray &bytes, int at, quint32 value)
{
    qToLittleEndian(value, bytes.data() + at);
}

// A Windows bitmap built by hand: `bitCount` 24 (rows of BGR) or 8 (a palette
// of `paletteSize` entries), `height` negative for top-down rows. Pixel (c, r)
// of the picture gets colour index or blue c + 10 r.
QByteArray MakeBitmap(int width, int height, int bitCount = 24, int paletteSize = 256)
{
    const int rows = qAbs(height);
    const int rowBytes = ((width * bitCount / 8) + 3) / 4 * 4;
    const int tableBytes = bitCount <= 8 ? paletteSize * 4 : 0;
    const int offset = 14 + 40 + tableBytes;
    QByteArray bytes(offset + rowBytes * rows, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    Put32(bytes, 2, bytes.size());
    Put32(bytes, 10, offset);
    Put32(bytes, 14, 40);
    Put32(bytes, 18, width);
    Put32(bytes, 22, quint32(height));
    Put16(bytes, 26, 1);
    Put16(bytes, 28, bitCount);
    Put32(bytes, 46, bitCount <= 8 ? paletteSize : 0);
    for (int i = 0; i < tableBytes / 4; ++i) { // palette entry i: blue i, green 255 - i, red 7
        bytes[54 + 4 * i] = char(i);
        bytes[54 + 4 * i + 1] = char(255 - i);
        bytes[54 + 4 * i + 2] = 7;
    }
    for (int r = 0; r < rows; ++r) {
        const int fileRow = height > 0 ? rows - 1 - r : r; // bottom-up unless top-down
        char *line = bytes.data() + offset + fileRow * rowBytes;
        for (int c = 0; c < width; ++c) {
            const char value = char(c + 10 * r);
            if (bitCount == 24) {
                line[3 * c] = value;
                line[3 * c + 1] = 50;
                line[3 * c + 2] = 60;
            } else {
                line[c] = value;
            }
        }
    }
    return bytes;
}

// A 64 x 64 run-length coded 8-bit bitmap (palette as MakeBitmap's) whose
// codes set only the first two texels of the bottom row, to index 5, and then
// end the picture.
QByteArray RunLengthBitmapWithGaps()
{
    QByteArray bytes = MakeBitmap(64, 64, 8).left(14 + 40 + 256 * 4);
    bytes.append(QByteArray::fromHex("02050001"));
    Put32(bytes, 2, bytes.size());
    Put32(bytes, 30, 1); // run-length coded, 8 bits
    Put32(bytes, 34, 4);
    return bytes;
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
    QByteArray absurdSize = good;
    Put32(absurdSize, 18, 100000);
    Put32(absurdSize, 22, 100000);
    QByteArray negativeWidth = good;
    Put32(negativeWidth, 18, quint32(-4));
    QByteArray badCompression = good;
    Put32(badCompression, 30, 77);
    QByteArray pixelsPastTheEnd = good;
    Put32(pixelsPastTheEnd, 10, 0x676e7000);

    QTest::newRow("empty file") << QByteArray() << "Stream read error";
    QTest::newRow("one byte") << QByteArray("B") << "Stream read error";
    QTest::newRow("cut inside the file header") << good.left(10) << "Stream read error";
    QTest::newRow("cut inside the info header") << good.left(40) << "Stream read error";
    QTest::newRow("cut inside the colour table") << MakeBitmap(4, 4, 8).left(14 + 40 + 100) << "Stream read error";
    QTest::newRow("last row one byte short") << good.chopped(1) << "Stream read error";
    QTest::newRow("no pixels at all") << good.left(14 + 40) << "Stream read error";
    QTest::newRow("pixel offset beyond the file") << pixelsPastTheEnd << "Stream read error";
    QTest::newRow("no BM signature") << wrongSignature << "Bitmap image is not valid";
    QTest::newRow("two colour planes") << twoPlanes << "Bitmap image is not valid";
    QTest::newRow("absurd dimensions") << absurdSize << "Bitmap image is not valid";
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
    QTest::addColumn<QString>("message"); // empty: loads
    QTest::newRow("capital extension loads") << "PIC.BMP" << true << "";
    QTest::newRow("metafile refused") << "drawing.wmf" << true << "Unknown picture file extension (.wmf)";
    QTest::newRow("extension as written") << "drawing.EmF" << true << "Unknown picture file extension (.EmF)";
    QTest::newRow("no extension") << "texture" << true << "Unknown picture file extension (.)";
    QTest::newRow("point only in the folder") << "dir.d/texture" << true << "Unknown picture file extension (.)";
    QTest::newRow("missing file") << "missing.bmp" << false << "Cannot open file %1/missing.bmp";
}

void TestTextureLoader::fileNames()
{
    QFETCH(QString, name);
    QFETCH(bool, create);
    QFETCH(QString, message);
    const QString path = dir_.filePath(name);
    if (create) {
        QDir(dir_.path()).mkpath(QFileInfo(path).path());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(MakeBitmap(2, 2));
    }
    QCOMPARE(ErrorOf([&] { LoadTexture(path); }), message.contains("%1") ? message.arg(dir_.path()) : message);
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
    QTest::newRow("strip claiming 54M texels") << "strip-claiming-54M-texels.bmp" << "Stream read error";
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

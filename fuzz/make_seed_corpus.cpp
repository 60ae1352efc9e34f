// Writes the texture fuzzer's seed corpus into the folder given as the only
// argument: small valid Windows bitmaps of 1, 4, 8, 16, 24 and 32 bits a pixel,
// bottom-up and top-down, run-length coded ones, an old OS/2 header, and PNGs.
// Each file starts with the fuzzer's name byte (0: ".bmp", 1: ".png").
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QtEndian>

#include <cstdio>

namespace {
constexpr char BmpName = 0;
constexpr char PngName = 1;

void Put16(QByteArray &bytes, qsizetype at, quint16 value)
{
    qToLittleEndian(value, bytes.data() + at);
}

void Put32(QByteArray &bytes, qsizetype at, quint32 value)
{
    qToLittleEndian(value, bytes.data() + at);
}

// An uncompressed bitmap with a 40-byte info header; `height` negative for
// top-down rows. Palette pictures get a full colour table, 16-bit ones are
// 5-5-5, 32-bit ones blue, green, red and an unused byte.
QByteArray Bitmap(int width, int height, int bitCount)
{
    const int rows = qAbs(height);
    const int rowBytes = (width * bitCount + 31) / 32 * 4;
    const int tableBytes = bitCount <= 8 ? (1 << bitCount) * 4 : 0;
    const int offset = 14 + 40 + tableBytes;
    QByteArray bytes(offset + rowBytes * rows, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    Put32(bytes, 2, quint32(bytes.size()));
    Put32(bytes, 10, quint32(offset));
    Put32(bytes, 14, 40);
    Put32(bytes, 18, quint32(width));
    Put32(bytes, 22, quint32(height));
    Put16(bytes, 26, 1);
    Put16(bytes, 28, quint16(bitCount));
    Put32(bytes, 34, quint32(rowBytes * rows));
    for (int i = 0; i < tableBytes / 4; ++i) {
        bytes[54 + 4 * i] = char(i * 37);
        bytes[54 + 4 * i + 1] = char(255 - i);
        bytes[54 + 4 * i + 2] = char(i * 11);
    }
    for (int i = offset; i < bytes.size(); ++i)
        bytes[i] = char(i * 7 + 3);
    return bytes;
}

// An 8-bit (or 4-bit) run-length coded bitmap: runs, a literal run, a
// delta, end of line and end of picture.
QByteArray RunLengthBitmap(int bitCount)
{
    QByteArray bytes = Bitmap(8, 4, bitCount);
    const int offset = 14 + 40 + (1 << bitCount) * 4;
    bytes.truncate(offset);
    const char codes[] = {4, 1, 4, 2, 0, 0,  // two runs, end of line
                          0, 4, 1, 2, 3, 1, 0, 0,  // a literal run of four, end of line
                          0, 2, 2, 1, 6, 5, 0, 0,  // a delta, a run, end of line
                          8, 3, 0, 1};  // a run, end of picture
    bytes.append(codes, sizeof codes);
    Put32(bytes, 2, quint32(bytes.size()));
    Put32(bytes, 30, bitCount == 8 ? 1 : 2);
    Put32(bytes, 34, quint32(sizeof codes));
    return bytes;
}

// A 16-bit 5-6-5 bitmap with its three masks after the info header.
QByteArray BitFieldBitmap()
{
    QByteArray bytes = Bitmap(5, 3, 16);
    bytes.insert(54, QByteArray(12, '\0'));
    Put32(bytes, 2, quint32(bytes.size()));
    Put32(bytes, 10, 54 + 12);
    Put32(bytes, 30, 3);
    Put32(bytes, 54, 0xF800);
    Put32(bytes, 58, 0x07E0);
    Put32(bytes, 62, 0x001F);
    return bytes;
}

// The old OS/2 layout: a 12-byte header with 16-bit sizes, 3-byte colour entries.
QByteArray CoreBitmap()
{
    const int width = 4, height = 2, rowBytes = 4;
    const int offset = 14 + 12 + 256 * 3;
    QByteArray bytes(offset + rowBytes * height, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    Put32(bytes, 2, quint32(bytes.size()));
    Put32(bytes, 10, offset);
    Put32(bytes, 14, 12);
    Put16(bytes, 18, width);
    Put16(bytes, 20, height);
    Put16(bytes, 22, 1);
    Put16(bytes, 24, 8);
    for (int i = 26; i < bytes.size(); ++i)
        bytes[i] = char(i * 5);
    return bytes;
}

// A 5 x 3 PNG; an indexed one gets a palette of three colours.
QByteArray Png(QImage::Format format)
{
    QImage picture(5, 3, format);
    if (format == QImage::Format_Indexed8)
        picture.setColorTable({qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)});
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            if (format == QImage::Format_Indexed8)
                picture.setPixel(x, y, uint((x + y) % 3));
            else
                picture.setPixel(x, y, qRgba(x * 50, y * 80, 200, x == 2 ? 0 : 255));
        }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

bool Write(const QDir &folder, const QString &name, char nameByte, const QByteArray &bytes)
{
    QFile file(folder.filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.putChar(nameByte);
    return file.write(bytes) == bytes.size();
}
} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath("."))
        return 1;

    bool written = true;
    for (const int bitCount : {1, 4, 8, 16, 24, 32}) {
        written &= Write(folder, QString("bmp%1-bottom-up").arg(bitCount), BmpName, Bitmap(7, 3, bitCount));
        written &= Write(folder, QString("bmp%1-top-down").arg(bitCount), BmpName, Bitmap(7, -3, bitCount));
    }
    written &= Write(folder, "bmp8-rle", BmpName, RunLengthBitmap(8));
    written &= Write(folder, "bmp4-rle", BmpName, RunLengthBitmap(4));
    written &= Write(folder, "bmp16-bitfields", BmpName, BitFieldBitmap());
    written &= Write(folder, "bmp8-os2", BmpName, CoreBitmap());
    written &= Write(folder, "png-rgb", PngName, Png(QImage::Format_RGB32));
    written &= Write(folder, "png-alpha", PngName, Png(QImage::Format_ARGB32));
    written &= Write(folder, "png-palette", PngName, Png(QImage::Format_Indexed8));
    if (!written) {
        std::fprintf(stderr, "cannot write the corpus into %s\n", argv[1]);
        return 1;
    }
    return 0;
}

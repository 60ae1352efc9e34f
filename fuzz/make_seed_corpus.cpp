// Writes the texture fuzzer's seed corpus into the folder given as the only
// argument: small valid Windows bitmaps of 1, 4, 8, 16, 24 and 32 bits a pixel,
// bottom-up and top-down, run-length coded ones, an old OS/2 header, PNGs,
// GIFs (plain, interlaced with a local colour table and transparency, two
// frames), baseline, greyscale and progressive JPEGs, icons and cursors,
// portable bit-, grey- and pixmaps in binary and text, X bitmaps and pixmaps.
// Each file starts with the fuzzer's name byte, the index of its extension
// in FuzzFormats.
#include "FuzzFormats.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QtEndian>

#include <cstdio>

namespace {
// The name byte of a file with this extension.
char NameByte(const char *extension)
{
    for (int i = 0; i < FuzzFormatCount; ++i)
        if (qstrcmp(FuzzFormats[i], extension) == 0)
            return char(i);
    return 0;
}

const char BmpName = NameByte("bmp");
const char PngName = NameByte("png");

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

// A picture of `width` x `height` with a few colours, saved by Qt as `format`.
QByteArray Saved(const char *format, int width, int height, QImage::Format imageFormat = QImage::Format_RGB32,
                 bool progressive = false)
{
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgb(x * 40, y * 60, (x + y) % 2 ? 255 : 0));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    writer.write(picture.convertToFormat(imageFormat));
    return bytes;
}

// GIF image data for `pixels` (colour indices below 4): a code size of 2,
// codes of 3 bits, a clear code before every second pixel so that the code
// size never grows; in sub-blocks, ended by an empty one.
QByteArray GifImageData(const QList<int> &pixels)
{
    QList<int> codes;
    for (qsizetype i = 0; i < pixels.size(); ++i) {
        if (i % 2 == 0)
            codes.append(4); // clear
        codes.append(pixels[i]);
    }
    codes.append(5); // end of information
    QByteArray packed;
    quint32 accumulator = 0;
    int bits = 0;
    for (const int code : codes) {
        accumulator |= quint32(code) << bits;
        bits += 3;
        while (bits >= 8) {
            packed.append(char(accumulator & 0xFF));
            accumulator >>= 8;
            bits -= 8;
        }
    }
    if (bits > 0)
        packed.append(char(accumulator & 0xFF));
    QByteArray data(1, 2); // the minimum code size
    for (qsizetype at = 0; at < packed.size(); at += 255) {
        const QByteArray block = packed.mid(at, 255);
        data.append(char(block.size())).append(block);
    }
    data.append('\0');
    return data;
}

// A GIF of `frames` frames of 5 x 3 pixels with a global table of four
// colours; `fancy` adds a transparent colour, a local colour table and
// interlaced rows.
QByteArray Gif(int frames, bool fancy)
{
    QByteArray bytes("GIF89a");
    bytes.append(QByteArray::fromHex("05000300" "81" "0000"));
    bytes.append(QByteArray::fromHex("ff0000" "00ff00" "0000ff" "ffffff"));
    QList<int> pixels;
    for (int i = 0; i < 15; ++i)
        pixels.append(i % 4);
    for (int frame = 0; frame < frames; ++frame) {
        if (fancy)
            bytes.append(QByteArray::fromHex("21f904" "09" "0a00" "03" "00")); // transparent index 3
        bytes.append(QByteArray::fromHex("2c" "00000000" "05000300"));
        bytes.append(char(fancy ? 0xC1 : 0x00));
        if (fancy)
            bytes.append(QByteArray::fromHex("102030" "405060" "708090" "a0b0c0"));
        bytes.append(GifImageData(pixels));
    }
    bytes.append(';');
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
    written &= Write(folder, "gif-plain", NameByte("gif"), Gif(1, false));
    written &= Write(folder, "gif-interlaced-local", NameByte("gif"), Gif(1, true));
    written &= Write(folder, "gif-two-frames", NameByte("gif"), Gif(2, true));
    written &= Write(folder, "jpeg-baseline", NameByte("jpg"), Saved("jpeg", 17, 9));
    written &= Write(folder, "jpeg-grey", NameByte("jpg"), Saved("jpeg", 9, 5, QImage::Format_Grayscale8));
    written &= Write(folder, "jpeg-progressive", NameByte("jpg"), Saved("jpeg", 17, 9, QImage::Format_RGB32, true));
    const QByteArray icon = Saved("ico", 5, 3, QImage::Format_ARGB32);
    written &= Write(folder, "ico", NameByte("ico"), icon);
    QByteArray cursor = icon;
    cursor[2] = 2; // the type: a cursor
    written &= Write(folder, "cur", NameByte("cur"), cursor);
    written &= Write(folder, "pbm-binary", NameByte("pbm"), Saved("pbm", 11, 3, QImage::Format_Mono));
    written &= Write(folder, "pgm-binary", NameByte("pgm"), Saved("pgm", 5, 3, QImage::Format_Grayscale8));
    written &= Write(folder, "ppm-binary", NameByte("ppm"), Saved("ppm", 5, 3));
    written &= Write(folder, "pbm-text", NameByte("pbm"), "P1\n# two rows\n3 2\n1 0 1\n0 1 0\n");
    written &= Write(folder, "pgm-text", NameByte("pgm"), "P2\n2 2\n255\n0 10\n20 255\n");
    written &= Write(folder, "ppm-text", NameByte("ppm"), "P3\n2 1\n65535\n65535 0 0 0 300 0\n");
    written &= Write(folder, "xbm", NameByte("xbm"), Saved("xbm", 11, 3, QImage::Format_Mono));
    written &= Write(folder, "xpm", NameByte("xpm"), Saved("xpm", 5, 3));
    if (!written) {
        std::fprintf(stderr, "cannot write the corpus into %s\n", argv[1]);
        return 1;
    }
    return 0;
}

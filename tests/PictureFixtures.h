#pragma once

// Picture files built byte by byte for the texture loader's tests: bitmaps
// of every layout, and files whose headers claim what their data is not.
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QSize>
#include <QtEndian>

inline void Put16(QByteArray &bytes, int at, quint16 value)
{
    qToLittleEndian(value, bytes.data() + at);
}

inline void Put32(QByteArray &bytes, int at, quint32 value)
{
    qToLittleEndian(value, bytes.data() + at);
}

// A Windows bitmap built by hand: `bitCount` 24 (rows of BGR) or 8 (a palette
// of `paletteSize` entries), `height` negative for top-down rows. Pixel (c, r)
// of the picture gets colour index or blue c + 10 r.
inline QByteArray MakeBitmap(int width, int height, int bitCount = 24, int paletteSize = 256)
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
inline QByteArray RunLengthBitmapWithGaps()
{
    QByteArray bytes = MakeBitmap(64, 64, 8).left(14 + 40 + 256 * 4);
    bytes.append(QByteArray::fromHex("02050001"));
    Put32(bytes, 2, bytes.size());
    Put32(bytes, 30, 1); // run-length coded, 8 bits
    Put32(bytes, 34, 4);
    return bytes;
}

// `picture` as Qt writes it in `format`; a progressive JPEG when asked.
inline QByteArray Saved(const QImage &picture, const char *format, bool progressive = false)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    writer.setQuality(100);
    writer.write(picture);
    return bytes;
}

// A 4 x 2 picture of four colours (two of each row), sharp enough to survive
// a JPEG's compression within a few levels.
inline QImage Blocks()
{
    QImage picture(4, 2, QImage::Format_RGB32);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c)
            picture.setPixel(c, r, c < 2 ? qRgb(250, 10, 10) : qRgb(10, 10, 250));
    return picture;
}

// A one-texel red GIF whose logical screen is `screen` and whose frame is
// `frame` texels at the top left.
inline QByteArray Gif(QSize screen, QSize frame = QSize(1, 1))
{
    QByteArray bytes("GIF89a");
    bytes.append(4, '\0');
    Put16(bytes, 6, quint16(screen.width()));
    Put16(bytes, 8, quint16(screen.height()));
    bytes.append(QByteArray::fromHex("800000" "ff0000" "000000" "2c" "00000000"));
    bytes.append(4, '\0');
    Put16(bytes, bytes.size() - 4, quint16(frame.width()));
    Put16(bytes, bytes.size() - 2, quint16(frame.height()));
    bytes.append(QByteArray::fromHex("00" "0202440100" "3b"));
    return bytes;
}

// The big-endian 16-bit value at `at`.
inline void PutBig16(QByteArray &bytes, qsizetype at, quint16 value)
{
    qToBigEndian(value, bytes.data() + at);
}

// A JPEG made by Qt whose frame header is changed to claim `size`.
inline QByteArray JpegClaiming(QSize size)
{
    QByteArray bytes = Saved(Blocks(), "jpeg");
    const qsizetype frame = bytes.indexOf("\xff\xc0");
    PutBig16(bytes, frame + 5, quint16(size.height()));
    PutBig16(bytes, frame + 7, quint16(size.width()));
    return bytes;
}

// A progressive JPEG made by Qt with its last scan repeated until it has
// `scans` scans in all.
inline QByteArray ProgressiveJpeg(int scans)
{
    QByteArray bytes = Saved(Blocks(), "jpeg", true);
    const qsizetype lastScan = bytes.lastIndexOf("\xff\xda");
    const QByteArray scan = bytes.mid(lastScan, bytes.size() - 2 - lastScan);
    for (int n = int(bytes.count("\xff\xda")); n < scans; ++n)
        bytes.insert(bytes.size() - 2, scan);
    return bytes;
}

// A 24-byte PNG start: signature and header chunk for `width` x `height`.
inline QByteArray PngClaiming(quint32 width, quint32 height)
{
    QByteArray bytes = Saved(Blocks(), "png");
    qToBigEndian(width, bytes.data() + 16);
    qToBigEndian(height, bytes.data() + 20);
    return bytes;
}

// An icon file with one entry whose picture starts with `picture`.
inline QByteArray Icon(quint8 entryWidth, quint8 entryHeight, const QByteArray &picture)
{
    QByteArray bytes = QByteArray::fromHex("000001000100");
    bytes.append(16, '\0');
    bytes[6] = char(entryWidth);
    bytes[7] = char(entryHeight);
    Put16(bytes, 6 + 4, 1);
    Put16(bytes, 6 + 6, 32);
    Put32(bytes, 6 + 8, quint32(picture.size()));
    Put32(bytes, 6 + 12, 22);
    return bytes + picture;
}

// A bitmap info header (as inside an icon) for `width` x `height` texels,
// 32 bits each; the height counted twice, the mask's rows included.
inline QByteArray IconBitmapHeader(qint32 width, qint32 height)
{
    QByteArray header(40, '\0');
    Put32(header, 0, 40);
    Put32(header, 4, quint32(width));
    Put32(header, 8, quint32(height * 2));
    Put16(header, 12, 1);
    Put16(header, 14, 32);
    return header;
}

// An 8-bit run-length coded bitmap of `width` x `height` whose codes end the
// picture at once: a few dozen bytes (plus the colour table) for any size.
inline QByteArray RunLengthClaiming(qint32 width, qint32 height)
{
    QByteArray bytes = MakeBitmap(4, 4, 8, 2).left(14 + 40 + 8);
    bytes.append(QByteArray::fromHex("0001"));
    Put32(bytes, 2, bytes.size());
    Put32(bytes, 18, quint32(width));
    Put32(bytes, 22, quint32(height));
    Put32(bytes, 30, 1);
    Put32(bytes, 34, 2);
    return bytes;
}

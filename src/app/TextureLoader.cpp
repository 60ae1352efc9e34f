#include "TextureLoader.h"

#include "Errors.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QtEndian>

#include <cstring>

namespace {
[[noreturn]] void Fail(const std::string &message)
{
    throw TexelError(message);
}

// What follows the last point of the file's own name ("" without one).
QString ExtensionOf(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf('.');
    return dot < 0 ? QString() : name.mid(dot + 1);
}

// The extension in lower case when Qt can decode that kind of picture; throws
// the program's message otherwise.
QByteArray FormatFor(const QString &path)
{
    const QString extension = ExtensionOf(path);
    const QByteArray format = extension.toLower().toLatin1();
    if (format.isEmpty() || !QImageReader::supportedImageFormats().contains(format))
        Fail(Messages::UnknownExtension(extension.toStdString()));
    return format;
}

// How a message names a kind of picture: "PNG", "JPEG", "GIF".
std::string KindName(const QByteArray &format)
{
    if (format == "jpg" || format == "jpeg")
        return "JPEG";
    if (format == "tif" || format == "tiff")
        return "TIFF";
    return format.toUpper().toStdString();
}

// The loader's message for a picture that cannot be decoded.
[[noreturn]] void FailNotValid(const QByteArray &format)
{
    Fail(format == "bmp" ? std::string(Messages::BitmapNotValid) : Messages::ImageNotValid(KindName(format)));
}

quint16 U16(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

quint32 U32(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

qint64 TexelCount(qint64 width, qint64 height)
{
    return qAbs(width) * qAbs(height);
}

// The headers of a Windows bitmap file, checked before anything is decoded:
// the signature, one colour plane, a sensible size, and headers and colour
// table that are all there. `head` holds the file's first bytes, `fileSize`
// its whole length.
void CheckBitmapHeaders(const QByteArray &head, qint64 fileSize)
{
    constexpr qsizetype FileHeaderSize = 14;
    if (fileSize < 2 || head.size() < 2)
        Fail(Messages::StreamReadError);
    if (head[0] != 'B' || head[1] != 'M')
        Fail(Messages::BitmapNotValid);
    if (head.size() < FileHeaderSize + 4)
        Fail(Messages::StreamReadError);

    const quint32 infoSize = U32(head, FileHeaderSize);
    const bool coreHeader = infoSize == 12; // the old OS/2 layout: 16-bit sizes
    if (!coreHeader && infoSize < 40)
        Fail(Messages::BitmapNotValid);
    const qsizetype needed = FileHeaderSize + (coreHeader ? 12 : 40);
    if (head.size() < needed)
        Fail(Messages::StreamReadError);

    qint64 width, height;
    quint16 planes, bitCount;
    quint32 compression = 0, coloursUsed = 0;
    if (coreHeader) {
        width = qint16(U16(head, 18));
        height = qint16(U16(head, 20));
        planes = U16(head, 22);
        bitCount = U16(head, 24);
    } else {
        width = qint32(U32(head, 18));
        height = qint32(U32(head, 22));
        planes = U16(head, 26);
        bitCount = U16(head, 28);
        compression = U32(head, 30);
        coloursUsed = U32(head, 46);
    }
    if (planes != 1)
        Fail(Messages::BitmapNotValid);
    if (width <= 0 || height == 0 || TexelCount(width, height) > MaxTextureTexels)
        Fail(Messages::BitmapNotValid);

    // The colour table (and the three masks of an old-style bit-field header)
    // must be in the file.
    qint64 tableBytes = 0;
    if (bitCount <= 8) {
        const qint64 entries = coloursUsed != 0 ? qMin<qint64>(coloursUsed, 256) : (qint64(1) << bitCount);
        tableBytes = entries * (coreHeader ? 3 : 4);
    } else if (infoSize == 40 && compression == 3) {
        tableBytes = 12;
    }
    const qint64 headersEnd = FileHeaderSize + qint64(infoSize) + tableBytes;
    if (fileSize < headersEnd)
        Fail(Messages::StreamReadError);

    // Uncompressed rows (plain or with bit-field masks) must all be there:
    // the decoder would otherwise leave the missing ones as whatever the
    // memory held, and a file of a few bytes could claim a picture of any
    // size. Rows start at the stated offset, never inside the headers.
    const bool uncompressed = compression == 0 || compression == 3;
    const bool knownDepth = bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16
                            || bitCount == 24 || bitCount == 32;
    if (uncompressed && knownDepth) {
        const qint64 rowBytes = (width * bitCount + 31) / 32 * 4;
        const qint64 pixelsAt = qMax<qint64>(U32(head, 10), headersEnd);
        if (fileSize < pixelsAt + rowBytes * qAbs(height))
            Fail(Messages::StreamReadError);
    }
}

// Turns a decoded picture into 24-bit rows; transparency is laid over white.
Bitmap ToBitmap(const QImage &picture)
{
    QImage rgb(picture.size(), QImage::Format_BGR888);
    if (picture.hasAlphaChannel()) {
        rgb.fill(Qt::white);
        QPainter painter(&rgb);
        painter.drawImage(0, 0, picture);
    } else {
        rgb = picture.convertToFormat(QImage::Format_BGR888);
    }
    Bitmap texture(rgb.width(), rgb.height());
    const std::size_t rowBytes = static_cast<std::size_t>(rgb.width()) * 3;
    for (int row = 0; row < rgb.height(); ++row)
        std::memcpy(texture.ScanLine(row), rgb.constScanLine(row), rowBytes);
    return texture;
}

Bitmap Decode(QIODevice &device, qint64 size, const QByteArray &format)
{
    if (format == "bmp") {
        // Enough for the largest header and colour table.
        CheckBitmapHeaders(device.peek(14 + 124 + 256 * 4 + 12), size);
    }

    QImageReader::setAllocationLimit(1024);
    QImageReader reader(&device, format);
    reader.setDecideFormatFromContent(false);
    const QSize claimed = reader.size();
    if (claimed.isValid() && TexelCount(claimed.width(), claimed.height()) > MaxTextureTexels)
        FailNotValid(format);
    // Texels that the file does not set (the rows skipped or left out by a
    // run-length coded bitmap) get the first colour, or 0, rather than
    // whatever the memory held: the decoder writes into this picture when it
    // has the size and format that the file announces.
    QImage picture;
    if (claimed.isValid() && reader.imageFormat() != QImage::Format_Invalid) {
        picture = QImage(claimed, reader.imageFormat());
        picture.fill(0);
    }
    if (!reader.read(&picture) || picture.isNull())
        FailNotValid(format);
    if (TexelCount(picture.width(), picture.height()) > MaxTextureTexels)
        FailNotValid(format);
    return ToBitmap(picture);
}
} // namespace

Bitmap LoadTexture(const QString &path)
{
    const QByteArray format = FormatFor(path);
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly))
        Fail(Messages::CannotOpenFile(QFileInfo(path).absoluteFilePath().toStdString()));
    return Decode(file, file.size(), format);
}

Bitmap DecodeTexture(const QByteArray &bytes, const QString &fileName)
{
    const QByteArray format = FormatFor(fileName);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return Decode(buffer, bytes.size(), format);
}

QStringList TextureExtensions()
{
    QStringList extensions = {"png", "bmp"};
    QStringList others;
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        if (!extensions.contains(QString::fromLatin1(format)))
            others << QString::fromLatin1(format);
    others.sort();
    return extensions + others;
}

#include "TextureLoader.h"

#include "FileText.h"
#include "Errors.h"
#include "FileAccess.h"
#include "TimeBoundDevice.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <new>

#include <sys/stat.h>

namespace {
[[noreturn]] void Fail(const std::string &message)
{
    throw TexelError(message);
}

// The raster formats a texture may come in. Qt's own list may hold more
// (vector pictures, whose size says nothing about the work of drawing them).
const QList<QByteArray> TextureFormats = {"bmp", "cur", "gif", "ico", "jpeg", "jpg", "pbm",
                                          "pgm", "png", "ppm", "xbm", "xpm"};

// What follows the last point of the file's own name ("" without one).
QString ExtensionOf(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf('.');
    return dot < 0 ? QString() : name.mid(dot + 1);
}

// The extension in lower case when it names a texture format that Qt can
// decode here; throws the program's message otherwise.
QByteArray FormatFor(const QString &path)
{
    const QString extension = ExtensionOf(path);
    const QByteArray format = extension.toLower().toLatin1();
    if (!TextureFormats.contains(format) || !QImageReader::supportedImageFormats().contains(format))
        Fail(Messages::UnknownExtension(PathForMessage(extension)));
    return format;
}

// For a texture named in a file or on a command line, what is wrong with a
// name before its extension is looked at: something there that is not a
// regular file ("Cannot open file /dev/zero: not a regular file"), or a
// file name with no extension that could be a picture's ("The file name
// 'Pattern:star:64' has no picture extension (such as .png or .bmp)").
void RefuseNamesOfNoPicture(const QString &path)
{
    const QString absolute = QDir::cleanPath(QDir::current().absoluteFilePath(path));
    struct stat status;
    if (!path.contains(QChar(0)) && ::stat(QFile::encodeName(path).constData(), &status) == 0 &&
        !S_ISREG(status.st_mode))
        Fail(Messages::CannotOpenFile(PathForMessage(absolute)) + ": " +
             (S_ISDIR(status.st_mode) ? std::string(std::strerror(EISDIR)) : Files::Said(Files::tr("not a regular file"))));
    const QString extension = ExtensionOf(path);
    const bool plain = std::all_of(extension.begin(), extension.end(),
                                   [](QChar c) { return c.isLetterOrNumber() && c.unicode() < 128; });
    if (extension.isEmpty() || !plain)
        Fail(Files::Said(Files::tr("The file name '%1' has no picture extension (such as .png or .bmp)")
                             .arg(QString::fromStdString(PathForMessage(QFileInfo(absolute).fileName())))));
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

quint32 BigU32(const QByteArray &bytes, qsizetype at)
{
    return qFromBigEndian<quint32>(bytes.constData() + at);
}

// Bytes [at, at + count) of the device, or fewer at its end; the position is
// left where the read ended.
QByteArray ReadAt(QIODevice &device, qint64 at, qint64 count)
{
    if (!device.seek(at))
        return QByteArray();
    return device.read(count);
}

// The headers of a Windows bitmap file, checked before anything is decoded:
// the signature, one colour plane, a sensible size, and headers and colour
// table that are all there. `head` holds the file's first bytes, `fileSize`
// its whole length. Returns the declared size (rows counted either way).
QSize CheckBitmapHeaders(const QByteArray &head, qint64 fileSize, qint64 maxTexels)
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
    if (width <= 0 || height == 0)
        Fail(Messages::BitmapNotValid);
    if (width * qAbs(height) > maxTexels)
        Fail(Messages::PictureTooLarge(width, qAbs(height), maxTexels));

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
    return QSize(int(width), int(qAbs(height)));
}

// The size of the picture a GIF decodes to: its logical screen, grown to the
// first frame's extent where that reaches further (the decoder makes the
// picture the screen's size, or the frame's when the screen has none).
QSize GifSize(QIODevice &device)
{
    const QByteArray head = ReadAt(device, 0, 13);
    if (head.size() < 13 || !head.startsWith("GIF"))
        FailNotValid("gif");
    const int screenWidth = U16(head, 6);
    const int screenHeight = U16(head, 8);
    const quint8 flags = quint8(head[10]);
    if ((flags & 0x80) != 0 && !device.seek(device.pos() + 3 * (2 << (flags & 7))))
        FailNotValid("gif");
    // Extensions come before the first frame: each a label and sub-blocks.
    for (;;) {
        char introducer;
        if (!device.getChar(&introducer))
            FailNotValid("gif");
        if (introducer == ',')
            break;
        char label;
        if (introducer != '!' || !device.getChar(&label))
            FailNotValid("gif");
        for (;;) {
            char length;
            if (!device.getChar(&length))
                FailNotValid("gif");
            if (length == 0)
                break;
            if (!device.seek(device.pos() + quint8(length)))
                FailNotValid("gif");
        }
    }
    const QByteArray frame = device.read(8);
    if (frame.size() < 8)
        FailNotValid("gif");
    const int right = U16(frame, 0) + U16(frame, 4);
    const int bottom = U16(frame, 2) + U16(frame, 6);
    return QSize(qMax(screenWidth, right), qMax(screenHeight, bottom));
}

// The size of a PNG from its header chunk.
QSize PngSize(const QByteArray &head)
{
    if (head.size() < 24 || !head.startsWith("\x89PNG\r\n\x1a\n") || head.mid(12, 4) != "IHDR")
        FailNotValid("png");
    const quint32 width = BigU32(head, 16), height = BigU32(head, 20);
    if (width > 0x7fffffff || height > 0x7fffffff)
        FailNotValid("png");
    return QSize(int(width), int(height));
}

// The size of the first picture of an icon or cursor file, the one that is
// read: a PNG inside gives its own; a bitmap inside takes the directory's
// width and height, or its own header's (half its height: the mask follows)
// where the directory says 0.
QSize IconSize(QIODevice &device)
{
    const QByteArray directory = ReadAt(device, 0, 6 + 16);
    if (directory.size() < 22 || U16(directory, 0) != 0 || (U16(directory, 2) != 1 && U16(directory, 2) != 2)
        || U16(directory, 4) == 0)
        FailNotValid("ico");
    const int entryWidth = quint8(directory[6]), entryHeight = quint8(directory[7]);
    const QByteArray picture = ReadAt(device, U32(directory, 18), 24);
    if (picture.startsWith("\x89PNG"))
        return PngSize(picture);
    if (picture.size() < 12)
        FailNotValid("ico");
    const qint64 width = entryWidth != 0 ? entryWidth : qAbs(qint64(qint32(U32(picture, 4))));
    const qint64 height = entryHeight != 0 ? entryHeight : qAbs(qint64(qint32(U32(picture, 8))) / 2);
    return QSize(int(qMin<qint64>(width, 0x7fffffff)), int(qMin<qint64>(height, 0x7fffffff)));
}

// Reads a device from the start in large pieces, one byte at a time.
class ByteStream {
public:
    explicit ByteStream(QIODevice &device)
        : device_(device)
    {
        device_.seek(0);
    }
    // The next byte, or -1 at the end.
    int Next()
    {
        if (at_ == buffer_.size()) {
            buffer_ = device_.read(64 * 1024);
            at_ = 0;
            if (buffer_.isEmpty())
                return -1;
        }
        return quint8(buffer_[at_++]);
    }

private:
    QIODevice &device_;
    QByteArray buffer_;
    qsizetype at_ = 0;
};

// Walks a JPEG's markers: the size from its frame header, and the number of
// scans (start-of-scan markers; the compressed data between them is skipped,
// where a 0xFF byte is always followed by 0 or a restart marker).
QSize JpegSizeAndScans(QIODevice &device, int &scans)
{
    ByteStream stream(device);
    if (stream.Next() != 0xFF || stream.Next() != 0xD8)
        FailNotValid("jpeg");
    QSize size;
    scans = 0;
    int marker = -1;
    for (;;) {
        if (marker < 0) {
            int byte = stream.Next();
            if (byte != 0xFF)
                break; // the end, or garbage between segments: the decoder judges
            while (byte == 0xFF)
                byte = stream.Next();
            marker = byte;
        }
        if (marker < 0 || marker == 0xD9)
            break;
        const int current = marker;
        marker = -1;
        if (current == 0x01 || (current >= 0xD0 && current <= 0xD8))
            continue; // no length
        const int high = stream.Next(), low = stream.Next();
        if (high < 0 || low < 0)
            break;
        const int length = high * 256 + low;
        if (length < 2)
            break;
        QByteArray segment;
        for (int i = 0; i < length - 2; ++i) {
            const int byte = stream.Next();
            if (byte < 0)
                break;
            if (i < 5)
                segment.append(char(byte));
        }
        const bool frameHeader = current >= 0xC0 && current <= 0xCF && current != 0xC4 && current != 0xC8
                                 && current != 0xCC;
        if (frameHeader && !size.isValid() && segment.size() >= 5)
            size = QSize(qFromBigEndian<quint16>(segment.constData() + 3), qFromBigEndian<quint16>(segment.constData() + 1));
        if (current != 0xDA)
            continue;
        ++scans;
        // The compressed data, up to the next marker.
        for (int byte = stream.Next(); byte >= 0; byte = stream.Next()) {
            if (byte != 0xFF)
                continue;
            int next = stream.Next();
            while (next == 0xFF)
                next = stream.Next();
            if (next != 0 && (next < 0xD0 || next > 0xD7)) {
                marker = next;
                break;
            }
        }
        if (marker < 0)
            break;
    }
    if (!size.isValid() || size.isEmpty())
        FailNotValid("jpeg");
    return size;
}

// The size the file's headers declare, read before anything is decoded; the
// checks of a bitmap's headers on the way.
QSize DeclaredSize(QIODevice &device, qint64 fileSize, const QByteArray &format, qint64 maxTexels)
{
    QSize size;
    if (format == "bmp") {
        // Enough for the largest header and colour table.
        size = CheckBitmapHeaders(ReadAt(device, 0, 14 + 124 + 256 * 4 + 12), fileSize, maxTexels);
    } else if (format == "gif") {
        size = GifSize(device);
    } else if (format == "png") {
        size = PngSize(ReadAt(device, 0, 24));
    } else if (format == "ico" || format == "cur") {
        size = IconSize(device);
    } else if (format == "jpeg" || format == "jpg") {
        int scans = 0;
        size = JpegSizeAndScans(device, scans);
        if (qint64(size.width()) * size.height() <= maxTexels && scans > MaxJpegScans)
            Fail(Messages::TooManyScans(scans, MaxJpegScans));
    } else {
        // The portable pixmaps and the X bitmaps and pixmaps: Qt reads the
        // size from the text header without decoding.
        device.seek(0);
        QImageReader reader(&device, format);
        reader.setDecideFormatFromContent(false);
        size = reader.size();
    }
    if (!size.isValid() || size.isEmpty())
        FailNotValid(format);
    if (qint64(size.width()) * size.height() > maxTexels)
        Fail(Messages::PictureTooLarge(size.width(), size.height(), maxTexels));
    if (!device.seek(0))
        Fail(Messages::StreamReadError);
    return size;
}

// Copies a decoded picture into 24-bit rows, a band of rows at a time, so
// that no third picture-sized buffer is made; transparency is laid over
// white. `picture` is the only owner of its pixels.
Bitmap ToBitmap(QImage &picture)
{
    const int width = picture.width(), height = picture.height();
    Bitmap texture(width, height);
    const int bandRows = qMax(1, 65536 / width);
    const bool alpha = picture.hasAlphaChannel();
    uchar *bits = picture.bits();
    for (int top = 0; top < height; top += bandRows) {
        const int rows = qMin(bandRows, height - top);
        QImage band(bits + qsizetype(top) * picture.bytesPerLine(), width, rows, picture.bytesPerLine(),
                    picture.format());
        if (picture.colorCount() > 0)
            band.setColorTable(picture.colorTable());
        QImage rgb;
        if (alpha) {
            rgb = QImage(width, rows, QImage::Format_BGR888);
            if (rgb.isNull())
                Fail(Messages::OutOfMemory);
            rgb.fill(Qt::white);
            QPainter painter(&rgb);
            painter.drawImage(0, 0, band);
        } else {
            rgb = band.convertToFormat(QImage::Format_BGR888);
            if (rgb.isNull())
                Fail(Messages::OutOfMemory);
        }
        const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
        for (int row = 0; row < rows; ++row)
            std::memcpy(texture.ScanLine(top + row), rgb.constScanLine(row), rowBytes);
    }
    return texture;
}

// Reads the declared size and, within the bounds, the picture itself; the
// reader, and the decoder's working memory with it, is gone on return.
QImage ReadPicture(TimeBoundDevice &device, qint64 fileSize, const QByteArray &format, qint64 maxTexels)
{
    const QSize size = DeclaredSize(device, fileSize, format, maxTexels);

    QImage picture;
    {
        QImageReader reader(&device, format);
        reader.setDecideFormatFromContent(false);
        if (format == "bmp" && reader.imageFormat() != QImage::Format_Invalid) {
            // Texels that the file does not set (the rows skipped or left out
            // by a run-length coded bitmap) get the first colour, or 0, rather
            // than whatever the memory held: the decoder writes into this
            // picture, which has the size and format that the file announces.
            picture = QImage(size, reader.imageFormat());
            if (picture.isNull())
                Fail(Messages::OutOfMemory);
            picture.fill(0);
        }
        errno = 0;
        const bool read = reader.read(&picture);
        if (device.Expired())
            return QImage();
        if (!read && errno == ENOMEM)
            Fail(Messages::OutOfMemory);
        if (!read || picture.isNull())
            FailNotValid(format);
    }
    return picture;
}

// The time a load of pictures up to `maxTexels` may read for: TextureReadLimitMs
// for each MaxTextureTexels begun.
qint64 ReadLimitFor(qint64 maxTexels)
{
    return TextureReadLimitMs * qMax<qint64>(1, (maxTexels + MaxTextureTexels - 1) / MaxTextureTexels);
}

Bitmap Decode(QIODevice &source, qint64 fileSize, const QByteArray &format, qint64 maxTexels, qint64 limitMs)
{
    if (format == "bmp" && fileSize == 0)
        return Bitmap(); // an empty file is an empty picture
    TimeBoundDevice device(&source, limitMs);
    QImage picture;
    try {
        picture = ReadPicture(device, fileSize, format, maxTexels);
    } catch (const TexelError &) {
        // Whatever the decoder made of a file cut short by the clock.
        if (device.Expired())
            Fail(Messages::TooSlowToDecode(double(limitMs) / 1000));
        throw;
    }
    if (device.Expired())
        Fail(Messages::TooSlowToDecode(double(limitMs) / 1000));
    if (qint64(picture.width()) * picture.height() > maxTexels)
        Fail(Messages::PictureTooLarge(picture.width(), picture.height(), maxTexels));
    return ToBitmap(picture);
}

// Runs a load; a failed allocation anywhere in it becomes the program's message.
template <class Load>
auto Guarded(Load load)
{
    try {
        return load();
    } catch (const std::bad_alloc &) {
        Fail(Messages::OutOfMemory);
    }
}
} // namespace

Bitmap LoadPanelTexture(const QString &path, qint64 maxTexels)
{
    return Guarded([&] {
        const QByteArray format = FormatFor(path);
        QFile file;
        OpenRegularFile(path, file);
        return Decode(file, file.size(), format, maxTexels, ReadLimitFor(maxTexels));
    });
}

Bitmap LoadTexture(const QString &path, qint64 maxTexels)
{
    return Guarded([&] {
        RefuseNamesOfNoPicture(path);
        return LoadPanelTexture(path, maxTexels);
    });
}

Bitmap DecodeTexture(const QByteArray &bytes, const QString &fileName, qint64 maxTexels, qint64 readLimitMs)
{
    return Guarded([&] {
        const QByteArray format = FormatFor(fileName);
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        return Decode(buffer, bytes.size(), format, maxTexels, readLimitMs);
    });
}

QSize DeclaredPictureSize(const QString &path)
{
    return Guarded([&] {
        RefuseNamesOfNoPicture(path);
        const QByteArray format = FormatFor(path);
        QFile file;
        OpenRegularFile(path, file);
        if (format == "bmp" && file.size() == 0)
            return QSize(0, 0);
        TimeBoundDevice device(&file, TextureReadLimitMs);
        return DeclaredSize(device, file.size(), format, std::numeric_limits<qint64>::max());
    });
}

QStringList TextureExtensions()
{
    QStringList extensions = {"png", "bmp"};
    QStringList others;
    for (const QByteArray &format : TextureFormats)
        if (!extensions.contains(QString::fromLatin1(format)) && QImageReader::supportedImageFormats().contains(format))
            others << QString::fromLatin1(format);
    others.sort();
    return extensions + others;
}

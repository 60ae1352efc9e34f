// Feeds raw bytes to the texture loader. The first byte picks the file name's
// extension, one of every format the loader reads (FuzzFormats: the byte
// modulo their number); the rest is the file. A refused file throws
// TexelError, which is expected; anything else that escapes, any crash, hang
// or sanitizer report is a fault, and so is an empty texture from a file that
// is not the empty .bmp.
#include "Errors.h"
#include "TextureLoader.h"

#include <QtGlobal>

#include "FuzzFormats.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Qt's own warnings about broken files ("libpng error: ...") would only slow
// the run down.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    return 0;
}

// Keeps the reads of the texture's first and last texels.
volatile unsigned TexelSink = 0;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const char *extension = FuzzFormats[data[0] % FuzzFormatCount];
    const QString name = QStringLiteral("fuzz.") + QLatin1String(extension);
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), static_cast<qsizetype>(size - 1));
    try {
        const Bitmap texture = DecodeTexture(bytes, name);
        // What the loader hands on must be a picture within its bound, with
        // rows the render pass can read end to end.
        const qint64 texels = qint64(texture.Width()) * texture.Height();
        const bool emptyBitmap = size == 1 && name.endsWith(".bmp");
        if (texture.Width() < 0 || texture.Height() < 0 || texels > MaxTextureTexels
            || texture.BytesPerLine() < qint64(texture.Width()) * 3 || (texels == 0 && !emptyBitmap)) {
            std::fprintf(stderr, "loader returned a %d x %d picture\n", texture.Width(), texture.Height());
            std::abort();
        }
        unsigned sum = 0;
        for (int row = 0; row < texture.Height(); ++row) {
            const std::uint8_t *line = texture.ScanLine(row);
            sum += line[0] + line[3 * texture.Width() - 1];
        }
        TexelSink = sum;
    } catch (const TexelError &) {
    }
    return 0;
}

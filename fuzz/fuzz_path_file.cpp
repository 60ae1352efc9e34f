// Feeds raw bytes to the path file reader, as a file read from the folder
// /paths. A refused file throws TexelError, which is expected; anything else
// that escapes, any crash, hang or sanitizer report is a fault. A path it
// accepts must keep the bounds a path has, give a finite view at every time
// when its keyframes' figures are finite, and written out again read back as
// the same path.
#include "Errors.h"
#include "PathFile.h"

#include <QtGlobal>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {
[[noreturn]] void Fault(const char *what)
{
    std::fprintf(stderr, "path file reader: %s\n", what);
    std::abort();
}

bool Finite(const ViewParameters &figures)
{
    for (const double figure : {figures.AlfaView, figures.BetaView, figures.CenterDist, figures.X1, figures.X2,
                                figures.Y1, figures.Y2})
        if (!std::isfinite(figure))
            return false;
    return true;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString folder = QStringLiteral("/paths");
    SavedPath path;
    try {
        path = ReadPathFile(QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)), folder);
    } catch (const TexelError &) {
        return 0;
    }
    if (path.Keyframes.empty() || path.Keyframes.size() > std::size_t(MaxPathKeyframes))
        Fault("a number of keyframes out of range");
    bool finite = true;
    for (const PathKeyframe &keyframe : path.Keyframes) {
        finite = finite && Finite(keyframe.View.Figures);
        if (!(keyframe.View.Figures.CenterDist > 0))
            Fault("a distance not above 0");
        if (!keyframe.View.Texture.isEmpty() && !keyframe.View.Texture.startsWith('/')
            && !keyframe.View.Texture.startsWith(QStringLiteral("pattern:")))
            Fault("a texture path that is not absolute");
    }
    const double duration = PathDuration(StopsOf(path));
    if (!(duration >= 0 && duration <= MaxPathSeconds))
        Fault("a duration out of range");
    if (PathFrameCount(duration, 30) < 1)
        Fault("a path without frames");
    for (const double share : {0.0, 0.25, 0.5, 0.999, 1.0})
        if (finite && !Finite(ViewOfPathAt(path, share * duration).Figures))
            Fault("a view on the path that is not finite");

    QByteArray written;
    try {
        written = WritePathFile(path, folder);
    } catch (const TexelError &) {
        if (finite)
            Fault("a path it read cannot be written");
        return 0;
    }
    try {
        if (!(ReadPathFile(written, folder) == path))
            Fault("written and read again, the path differs");
    } catch (const TexelError &) {
        Fault("its own file is refused");
    }
    return 0;
}

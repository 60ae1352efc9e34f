// Feeds raw bytes to the view file reader that the program and the tool use,
// as a file read from the folder /views. A refused file throws TexelError,
// which is expected; anything else that escapes, any crash, hang or sanitizer
// report is a fault. A file it accepts must hold what a view may hold, and
// written out again it must read back as the same view.
#include "Errors.h"
#include "ViewFile.h"

#include <QtGlobal>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {
[[noreturn]] void Fault(const char *what)
{
    std::fprintf(stderr, "view file reader: %s\n", what);
    std::abort();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString folder = QStringLiteral("/views");
    SavedView view;
    try {
        view = ReadViewFile(QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)), folder);
    } catch (const TexelError &) {
        return 0;
    }
    const SamplingChoices &sampling = view.Sampling;
    if (!IsValidMaxAniso(sampling.MaxAniso))
        Fault("max anisotropy out of range");
    if (sampling.Samples < 1 || sampling.Samples > 16)
        Fault("samples out of range");
    if (!view.Texture.isEmpty() && !view.Texture.startsWith('/'))
        Fault("a texture path that is not absolute");

    const ViewParameters &figures = view.Figures;
    bool finite = true;
    for (const double figure : {figures.AlfaView, figures.BetaView, figures.CenterDist, figures.X1, figures.X2,
                                figures.Y1, figures.Y2})
        finite = finite && std::isfinite(figure);
    QByteArray written;
    try {
        written = WriteViewFile(view, folder);
    } catch (const TexelError &) {
        if (finite)
            Fault("a view it read cannot be written");
        return 0;
    }
    if (!finite)
        Fault("a figure that is not finite was written");
    try {
        if (!(ReadViewFile(written, folder) == view))
            Fault("written and read again, the view differs");
    } catch (const TexelError &) {
        Fault("its own file is refused");
    }
    return 0;
}

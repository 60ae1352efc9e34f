#include "ToolFiles.h"

#include "BmpWriter.h"
#include "Errors.h"
#include "FileAccess.h"
#include "RenderProgress.h"
#include "RowBands.h"
#include "SamplingPictures.h"
#include "ToolText.h"

#include <QIODevice>

#include <cerrno>
#include <cstring>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include <sys/stat.h>

namespace {
// A refused output: "Cannot write file PATH: REASON".
[[noreturn]] void CannotWrite(const std::string &path, const std::string &reason)
{
    throw TexelError(Said(RenderTool::tr("Cannot write file %1: %2").arg(Q(path), Q(reason))));
}

// The file a path names (links followed), when there is one.
std::optional<struct stat> FileAt(const std::string &path)
{
    struct stat status;
    if (path.empty() || ::stat(path.c_str(), &status) != 0)
        return std::nullopt;
    return status;
}

// A file that the tool reads or writes, and the option that names it.
struct NamedFile {
    const char *option;
    const std::string &path;
};

} // namespace

// The bitmap's own bytes seen as a picture, no copy.
QImage PictureOf(const Bitmap &bitmap)
{
    return QImage(bitmap.Bits(), bitmap.Width(), bitmap.Height(), static_cast<qsizetype>(bitmap.BytesPerLine()),
                  QImage::Format_BGR888);
}

// Refuses, before anything is read or written, an output that would destroy
// an input or another output, or is no file at all: one that exists and is
// not a regular file, or is the same file (see SameFile: however it is
// spelled, through whatever link, one yet to be made included) as the texture,
// the reference, the view file or another output. `textureOfView`: the
// texture is the one the view file names.
void CheckOutputs(const RenderToolOptions &options, bool textureOfView)
{
    const NamedFile outputs[] = {{"--output", options.Output},
                                 {"--diff", options.Diff},
                                 {"--heatmap", options.Heatmap},
                                 {"--split", options.Split},
                                 {"--verdict", options.Verdict}};
    const NamedFile inputs[] = {{textureOfView ? "the texture of --view" : "--texture", options.Texture},
                                {"--compare", options.Compare},
                                {"--view", options.View}};
    const auto same = [](const std::string &a, const std::string &b) {
        return !b.empty() && SameFile(QString::fromStdString(a), QString::fromStdString(b));
    };
    for (std::size_t index = 0; index < std::size(outputs); ++index) {
        const auto &[option, output] = outputs[index];
        if (output.empty())
            continue;
        struct stat link;
        const std::optional<struct stat> file = FileAt(output);
        if (::lstat(output.c_str(), &link) == 0 && file) {
            if (S_ISDIR(file->st_mode))
                CannotWrite(output, std::strerror(EISDIR));
            if (!S_ISREG(file->st_mode))
                CannotWrite(output, Said(RenderTool::tr("not a regular file")));
        }
        for (const auto &[read, input] : inputs)
            if (same(output, input))
                CannotWrite(output, Said(RenderTool::tr("%1 is the file of %2").arg(QString::fromLatin1(option), Q(read))));
        for (std::size_t other = 0; other < index; ++other)
            if (same(output, outputs[other].path))
                CannotWrite(output, Said(RenderTool::tr("%1 is the file of %2").arg(QString::fromLatin1(option), QString::fromLatin1(outputs[other].option))));
    }
}

// Writes the bitmap as a picture file, completely or not at all (see
// SaveFileAt): a bitmap file straight from the rows, other formats through Qt.
void Save(const Bitmap &bitmap, const std::string &path, const std::string &format)
{
    SaveFileAt(
        QString::fromStdString(path),
        [&](QIODevice &file) {
            const bool written =
                format == "bmp" ? WriteBmp(bitmap, file) : PictureOf(bitmap).save(&file, format.c_str());
            // Ctrl+C while the picture was being written: it never takes its name.
            if (StopOnInterrupt::Interrupted())
                throw RowBandsStopped();
            return written;
        },
        "the picture cannot be encoded");
}

// Equal within the tolerance: no channel differs by more than it.
bool SamePixel(const Bitmap &a, const Bitmap &b, int column, int row, int tolerance)
{
    return PixelError(a.ScanLine(row) + 3 * column, b.ScanLine(row) + 3 * column) <= tolerance;
}

// The render in light grey with the pixels that differ from the reference in
// red; every pixel when the sizes differ.
Bitmap DiffPicture(const Bitmap &render, const Bitmap &reference, bool sameSize, int tolerance)
{
    Bitmap picture(render.Width(), render.Height());
    for (int row = 0; row < render.Height(); ++row) {
        const std::uint8_t *from = render.ScanLine(row);
        std::uint8_t *to = picture.ScanLine(row);
        for (int column = 0; column < render.Width(); ++column, from += 3, to += 3) {
            if (sameSize && SamePixel(render, reference, column, row, tolerance)) {
                const int grey = (from[0] * 5 + from[1] * 16 + from[2] * 11) / 32; // blue, green, red weights
                to[0] = to[1] = to[2] = static_cast<std::uint8_t>(128 + grey / 2);
            } else {
                to[0] = 0;
                to[1] = 0;
                to[2] = 255;
            }
        }
    }
    return picture;
}

// Refuses, before anything is rendered or written, a --frames or --video that
// would destroy what the path reads (the path file, a keyframe's view file,
// the texture) or the other output: the same file, however it is spelled
// (see SameFile), or a video inside the frame folder, which is made whole and
// renamed at the end.
void CheckPathOutputs(const RenderToolOptions &options, const SavedPath &path, const QStringList &viewFiles)
{
    std::vector<std::pair<std::string, QString>> inputs = {
        {"--path", QString::fromStdString(options.Path)},
        {"--texture", QString::fromStdString(options.Texture)},
        {"the texture of --path", path.Keyframes.front().View.Texture}};
    for (qsizetype index = 0; index < viewFiles.size(); ++index)
        inputs.emplace_back("the view of keyframe " + std::to_string(index + 1), viewFiles[index]);
    const NamedFile outputs[] = {{"--frames", options.Frames}, {"--video", options.Video}};
    for (const auto &[option, output] : outputs) {
        if (output.empty())
            continue;
        for (const auto &[read, input] : inputs)
            if (!input.isEmpty() && SameFile(QString::fromStdString(output), input))
                CannotWrite(output, Said(RenderTool::tr("%1 is the file of %2").arg(QString::fromLatin1(option), Q(read))));
    }
    if (options.Frames.empty() || options.Video.empty())
        return;
    const QString frames = QString::fromStdString(options.Frames), video = QString::fromStdString(options.Video);
    if (SameFile(video, frames))
        CannotWrite(options.Video, Said(RenderTool::tr("--video is the folder of --frames")));
    if (WithinFolder(video, frames))
        CannotWrite(options.Video, Said(RenderTool::tr("--video is inside the folder of --frames")));
}


// texelvue-render: the view of the textured square rendered without a window,
// written to a picture file or compared with a reference picture.
#include "BlendedTruth.h"
#include "BmpWriter.h"
#include "Errors.h"
#include "FileAccess.h"
#include "FrameFolder.h"
#include "GpuRun.h"
#include "ErrorTable.h"
#include "FrameLabels.h"
#include "ModeGrid.h"
#include "SlideFigure.h"
#include "PathFile.h"
#include "PictureRows.h"
#include "RenderProgress.h"
#include "RenderToolOptions.h"
#include "SamplingPictures.h"
#include "TextureLoader.h"
#include "ToolFiles.h"
#include "ToolText.h"
#include "Translations.h"
#include "VideoFile.h"
#include "ViewFile.h"
#include "ViewParameters.h"
#include "ViewState.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QFile>
#include <QIODevice>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr char ProgramName[] = "texelvue-render";

// A figure as printf's "%.*f" writes it (the tool's LC_NUMERIC is "C").
QString Fixed(double value, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return QString::fromLatin1(text);
}

// A line of the tool's results on standard output.
void Print(const QString &line)
{
    std::printf("%s\n", Said(line).c_str());
}

// A line on standard error, after the tool's name.
void Complain(const QString &line)
{
    std::fprintf(stderr, "%s: %s\n", ProgramName, Said(line).c_str());
}

// The saved view's figures, texture, sampling mode, samples, bias, max anisotropy, light, repeat and truth for
// every option not given as well. The view's comparison split is not drawn:
// the tool renders the mode left of the divider.
RenderToolOptions WithView(RenderToolOptions options, const SavedView &saved)
{
    const auto take = [&options](const char *option, auto &field, const auto &value) {
        if (!options.Given.count(option))
            field = value;
    };
    take("--alpha", options.AlfaView, saved.Figures.AlfaView);
    take("--beta", options.BetaView, saved.Figures.BetaView);
    take("--distance", options.CenterDist, saved.Figures.CenterDist);
    take("--x1", options.X1, saved.Figures.X1);
    take("--x2", options.X2, saved.Figures.X2);
    take("--y1", options.Y1, saved.Figures.Y1);
    take("--y2", options.Y2, std::optional<double>(saved.Figures.Y2));
    if (!options.Given.count("--texture") && !options.Given.count("--pattern")) {
        options.Texture = saved.Texture.toStdString();
        options.Pattern = saved.Pattern;
    }
    take("--sampling", options.Sampling.Mode, saved.Sampling.Mode);
    take("--samples", options.Sampling.Samples, saved.Sampling.Samples);
    take("--lod-bias", options.Sampling.LodBias, saved.Sampling.LodBias);
    if (!options.Given.count("--aniso"))
        take("--max-aniso", options.Sampling.MaxAniso, saved.Sampling.MaxAniso);
    take("--linear-light", options.Sampling.LinearLight, saved.Sampling.LinearLight);
    take("--repeat", options.Sampling.Repeat, saved.Sampling.Repeat);
    take("--truth", options.Truth, saved.Sampling.Truth);
    return options;
}

RenderToolOptions WithSavedView(const RenderToolOptions &options)
{
    RenderToolOptions withView = WithView(options, ReadViewFileAt(QString::fromStdString(options.View)));
    if (withView.Texture.empty() && !withView.Pattern)
        throw TexelError(Said(RenderTool::tr("the view file names no texture; give one with --texture or --pattern")));
    return withView;
}

// The image sized and the figures set for a render: nothing else of the view
// state is used, so that every render of the same options is the same.
void PrepareView(ViewState &view, const RenderToolOptions &options)
{
    // The pass writes every pixel: no fill before it.
    view.Image.ResizeForOverwrite(options.Width, options.Height);
    const YBounds y = WindowYBounds(options);
    SetViewParameters(view,
                      {options.AlfaView, options.BetaView, options.CenterDist, options.X1, options.X2, y.Y1, y.Y2});
}

// Renders a path's frames in order, each the view at its time rendered as
// --view renders a view file, and writes them; the exit status.
int RunPath(const RenderToolOptions &options)
{
    QStringList viewFiles;
    const SavedPath path = ReadPathFileAt(QString::fromStdString(options.Path), &viewFiles);
    const int frames = PathFrameCount(PathDuration(StopsOf(path)), options.Fps);
    // The texture of every frame: the one given, else the first keyframe's.
    const SavedView &first = path.Keyframes.front().View;
    const bool given = !options.Texture.empty() || options.Pattern;
    const QString textureName = given ? QString::fromStdString(options.Texture) : first.Texture;
    const std::optional<TestPattern> pattern = given ? options.Pattern : first.Pattern;
    if (textureName.isEmpty() && !pattern)
        throw TexelError(Said(RenderTool::tr("the path's keyframes name no texture; give one with --texture or --pattern")));
    CheckPathOutputs(options, path, viewFiles);
    const Bitmap texture = pattern ? MakeTestPattern(*pattern) : LoadTexture(textureName);
    if (texture.IsEmpty())
        Complain(RenderTool::tr("the texture is empty: the view is all white"));

    // The stop signals reach the pass before any output is made: one that
    // comes while the outputs are being made stops the first frame as it begins.
    MipPyramid pyramid;
    RowBandWatch watch;
    const RowBandScope watched(watch);
    const StopOnInterrupt interrupt(watch);
    // Both outputs checked and made, under their hidden names, before the
    // first frame.
    std::optional<FrameFolder> folder;
    if (!options.Frames.empty())
        folder.emplace(QString::fromStdString(options.Frames));
    std::optional<VideoWriter> video;
    if (!options.Video.empty())
        video.emplace(QString::fromStdString(options.Video), options.Width, options.Height, options.Fps);

    std::optional<RenderProgress> progress;
    progress.emplace(watch, !options.Quiet && IsTerminal(stderr), stderr, ProgressDelay());
    for (int frame = 0; frame < frames; ++frame) {
        // Every frame is a stage of the bar, in equal parts.
        BeginRowBandStage(frame, frames);
        const SavedView saved = ViewOfPathAt(path, PathFrameTime(frame, options.Fps));
        const RenderToolOptions view = WithView(options, saved);
        ViewState state;
        PrepareView(state, view);
        if (options.Labels)
            RenderLabelledFrame(state, &texture, PictureOf(saved.Sampling, options.Width / 2), pyramid);
        else
            RenderSampled(state, &texture, view.Sampling, pyramid);
        if (folder)
            folder->Write(PictureOf(state.Image), frame);
        if (video)
            video->Write(state.Image);
        if (StopOnInterrupt::Interrupted())
            throw RowBandsStopped();
    }
    progress.reset();
    if (video)
        video->Finish();
    if (folder)
        folder->Finish();
    Print(RenderTool::tr("%1 frames of %2x%3 at %4 fps, %5 s")
              .arg(frames).arg(options.Width).arg(options.Height).arg(options.Fps)
              .arg(Fixed(double(frames) / options.Fps, 3)));
    return 0;
}

// The heat map's ground truth as RoughCost weighs a mode: in nearest passes.
double RoughTruthCost(const RenderToolOptions &options)
{
    const SamplingOptions samples = GroundTruthOf(options.Sampling);
    if (options.Truth == GroundTruth::Squares)
        return RoughCost(samples);
    return BlendedTruthRowCost(samples.Samples, 1) / ModeRow(SamplingMode::Nearest).PixelCost({});
}

// The reference picture of the render's size, read like a texture. It may be
// as large as the render, beyond the bound of a texture.
Bitmap ReadReference(const std::string &path, QSize size)
{
    const qint64 texels = qint64(size.width()) * size.height();
    // Room for a decoded picture of 8 bytes a texel (a 16-bit PNG); Qt's
    // own limit, 256 MiB by default, would refuse a large one.
    QImageReader::setAllocationLimit(qMax<int>(QImageReader::allocationLimit(), int(texels * 8 / (1024 * 1024)) + 1));
    return LoadTexture(QString::fromStdString(path), texels);
}

// The texture of a single view: the pattern's or the file's.
Bitmap TextureOf(const RenderToolOptions &options)
{
    const Bitmap texture =
        options.Pattern ? MakeTestPattern(*options.Pattern) : LoadTexture(QString::fromStdString(options.Texture));
    if (texture.IsEmpty())
        Complain(RenderTool::tr("the texture is empty: the view is all white"));
    return texture;
}

// The picture of a single view: OpenGL's with --gpu, a grid of modes, or
// the core's picture of the options' mode.
void RenderPicture(ViewState &view, const Bitmap &texture, const RenderToolOptions &options, MipPyramid &pyramid,
                   ToolGpu *gpu)
{
    if (gpu)
        gpu->Render(view, texture);
    else if (!options.Grid.empty())
        RenderModeGrid(view, &texture, options.Grid, pyramid);
    else
        RenderSampled(view, &texture, options.Sampling, pyramid);
}

// With --gpu: the heat map against the definition and the split, and the line on them.
void SaveBeside(const RenderToolOptions &options, const ToolGpu::Beside &beside)
{
    if (beside.Heat)
        Save(*beside.Heat, options.Heatmap, OutputFormatOf(options.Heatmap));
    if (beside.Split)
        Save(*beside.Split, options.Split, OutputFormatOf(options.Split));
    std::printf("%s\n", AgreementLine(options.Sampling, beside.Agreement).c_str());
}

// --allow gl: `picture` against the definition's picture of the mode over
// `view` (rendered; with --gpu OpenGL's, so that the definition is rendered
// here); the verdict picture written where asked for. The exit status.
int Judged(const RenderToolOptions &options, const ViewState &view, const Bitmap &texture, MipPyramid &pyramid,
           bool gpu, const Bitmap &picture)
{
    ViewState definition = view;
    if (gpu)
        RenderSampled(definition, &texture, options.Sampling, pyramid);
    Bitmap verdict;
    const long long outside = JudgeForTool(options, definition, texture, definition.Image, picture,
                                           options.Verdict.empty() ? nullptr : &verdict);
    if (!options.Verdict.empty())
        Save(verdict, options.Verdict, OutputFormatOf(options.Verdict));
    return outside == 0 ? 0 : 1;
}

// The heat map's figures: its mean error against the ground truth.
void PrintMeanError(const RenderToolOptions &options, const LabPictureFacts &facts)
{
    const std::string truth(GroundTruthTitle(options.Truth));
    Print(RenderTool::tr("Mean error: %1 (largest %2) against %3, %4x%4 samples%5, over %6 pixels the %7 covers")
              .arg(Fixed(facts.MeanError, 2))
              .arg(facts.LargestError)
              .arg(QCoreApplication::translate("SamplingMode", truth.c_str()))
              .arg(GroundTruthSamples)
              .arg(options.Sampling.LinearLight ? RenderTool::tr(" in linear light") : QString())
              .arg(facts.CoveredPixels)
              .arg(options.Sampling.Repeat ? RenderTool::tr("plane") : RenderTool::tr("square")));
}

// The passes of one run watched: Ctrl+C stops them within a band, and the
// progress bar, on a terminal unless --quiet, follows them.
struct WatchedPasses {
    explicit WatchedPasses(const RenderToolOptions &options)
        : Scope(Watch)
        , Interrupt(Watch)
    {
        Progress.emplace(Watch, !options.Quiet && IsTerminal(stderr), stderr, ProgressDelay());
    }
    RowBandWatch Watch;
    const RowBandScope Scope;
    const StopOnInterrupt Interrupt;
    std::optional<RenderProgress> Progress;
};

// Prints every mode's error for the view, each mode a stage of the bar, its
// heat map's bands on all cores.
int RunErrorTable(const RenderToolOptions &options, const Bitmap &texture)
{
    ViewState view;
    PrepareView(view, options);
    MipPyramid pyramid;
    WatchedPasses passes(options);
    const std::vector<ErrorTableRow> rows =
        ErrorTableOf(view, &texture, options.Sampling, options.Truth, pyramid);
    passes.Progress.reset();
    std::fputs((options.ErrorTable == "csv" ? ErrorTableCsv(rows) : ErrorTableMarkdown(rows)).c_str(), stdout);
    return 0;
}

// A labelled figure of the view, as the program's Save figure… makes it:
// the view file's picture (its split with the divider at the middle, its mip
// levels or heat map) or the grid, at the size, with its labels.
int RunFigure(const RenderToolOptions &options, const Bitmap &texture)
{
    SamplingChoices choices;
    if (!options.View.empty())
        choices = ReadViewFileAt(QString::fromStdString(options.View)).Sampling;
    static_cast<SamplingOptions &>(choices) = options.Sampling;
    choices.Truth = options.Truth;
    LabPicture picture = PictureOf(choices, options.Width / 2);
    picture.Grid = options.Grid;
    ViewState figures;
    const YBounds y = WindowYBounds(options);
    SetViewParameters(figures,
                      {options.AlfaView, options.BetaView, options.CenterDist, options.X1, options.X2, y.Y1, y.Y2});
    WatchedPasses passes(options);
    const Bitmap figure = RenderSlideFigure(figures, &texture, picture, options.Width, options.Height);
    passes.Progress.reset();
    Save(figure, options.Output, OutputFormatOf(options.Output));
    return 0;
}

// --compare: the render against the reference, read before anything is
// written; then the outputs written (`writeHeatmap` the heat map's or the
// GPU's), the differing pixels counted and printed. The exit status.
template <class WriteHeatmap>
int Compared(const RenderToolOptions &options, const ViewState &view, const Bitmap &texture, MipPyramid &pyramid,
             bool gpu, const WriteHeatmap &writeHeatmap)
{
    // The reference is read before anything is written.
    const QSize declared = DeclaredPictureSize(QString::fromStdString(options.Compare));
    const bool sameSize = declared == QSize(view.Image.Width(), view.Image.Height());
    const Bitmap reference = sameSize ? ReadReference(options.Compare, declared) : Bitmap();
    if (!options.Output.empty())
        Save(view.Image, options.Output, OutputFormatOf(options.Output));
    writeHeatmap();
    long long differing = 0;
    if (sameSize) {
        for (int row = 0; row < view.Image.Height(); ++row)
            for (int column = 0; column < view.Image.Width(); ++column)
                differing += SamePixel(view.Image, reference, column, row, options.Tolerance) ? 0 : 1;
    } else {
        differing = static_cast<long long>(view.Image.Width()) * view.Image.Height();
        Complain(RenderTool::tr("sizes differ: the render is %1x%2, the reference %3x%4")
                     .arg(view.Image.Width()).arg(view.Image.Height()).arg(declared.width()).arg(declared.height()));
    }
    if (!options.Diff.empty())
        Save(DiffPicture(view.Image, reference, sameSize, options.Tolerance), options.Diff, OutputFormatOf(options.Diff));
    Print(RenderTool::tr("%1 differing pixels of %2")
              .arg(differing).arg(static_cast<long long>(view.Image.Width()) * view.Image.Height()));
    if (options.AllowGl)
        return sameSize ? Judged(options, view, texture, pyramid, gpu, reference) : 1;
    return differing == 0 ? 0 : 1;
}

// Renders and writes or compares; the exit status.
int Run(RenderToolOptions options)
{
    if (!options.Path.empty())
        return RunPath(options);
    CheckOutputs(options, false);
    if (!options.View.empty()) {
        options = WithSavedView(std::move(options));
        CheckOutputs(options, !options.Given.count("--texture"));
    }
    const Bitmap texture = TextureOf(options);
    if (!options.ErrorTable.empty() || options.Labels)
        return options.Labels ? RunFigure(options, texture) : RunErrorTable(options, texture);

    std::optional<ToolGpu> gpu = OpenGpu(options); // before anything is rendered; its picture is whole
    // The picture itself only when it is written or compared: the heat map
    // works out its rows band by band.
    const bool wholePicture =
        options.Gpu || options.Heatmap.empty() || !options.Output.empty() || !options.Compare.empty();
    ViewState view;
    MipPyramid pyramid;
    // Ctrl+C stops the passes within a band; the bar watches them.
    WatchedPasses passes(options);
    // The bar's share of the picture's pass beside the heat map's, which
    // renders the mode's rows, the ground truth's and both coverages.
    const double modeCost = RoughCost(options.Sampling);
    const double heatCost = options.Heatmap.empty() ? 0.0 : 2 * modeCost + 2 * RoughTruthCost(options);
    const double pictureCost = wholePicture ? modeCost : 0.0;
    const int stages = (wholePicture ? 1 : 0) + (options.Heatmap.empty() ? 0 : 1);
    const double pictureShare = pictureCost / (pictureCost + heatCost);
    if (wholePicture) {
        PrepareView(view, options);
        BeginRowBandStage(0, stages, 0, pictureShare);
        RenderPicture(view, texture, options, pyramid, gpu ? &*gpu : nullptr);
    }

    // The error picture against the ground truth, when asked for, made
    // before anything is written.
    std::optional<ViewState> heat;
    LabPictureFacts heatFacts;
    std::optional<ToolGpu::Beside> beside; // with --gpu: against the definition instead
    if (gpu && (!options.Heatmap.empty() || !options.Split.empty())) {
        BeginRowBandStage(stages - 1, stages, pictureShare, 1);
        beside = gpu->AgainstDefinition(view, texture, pyramid, !options.Heatmap.empty(), !options.Split.empty());
    } else if (!options.Heatmap.empty()) {
        heat.emplace();
        PrepareView(*heat, options);
        BeginRowBandStage(stages - 1, stages, pictureShare, 1);
        LabPicture picture = OneModePicture(options.Sampling);
        picture.Truth = options.Truth;
        heatFacts = RenderErrorPicture(*heat, &texture, picture, pyramid);
    }
    passes.Progress.reset(); // the bar's line cleared before anything else is printed
    const auto writeHeatmap = [&] {
        if (beside)
            SaveBeside(options, *beside);
        if (!heat)
            return;
        Save(heat->Image, options.Heatmap, OutputFormatOf(options.Heatmap));
        PrintMeanError(options, heatFacts);
    };

    if (options.Compare.empty()) {
        if (!options.Output.empty())
            Save(view.Image, options.Output, OutputFormatOf(options.Output));
        writeHeatmap(); // --allow gl without --compare: OpenGL's own picture
        return options.AllowGl ? Judged(options, view, texture, pyramid, gpu.has_value(), view.Image) : 0;
    }

    return Compared(options, view, texture, pyramid, gpu.has_value(), writeHeatmap);
}
} // namespace

int main(int argc, char **argv)
{
    // Before anything is made: a stop signal at any time ends the run with
    // its temporary files removed.
    InstallStopSignals();
    // Only for the image format plugins and, for labelled frames, the fonts;
    // no display is ever opened.
    const bool labels = std::find(argv + 1, argv + argc, std::string("--labels")) != argv + argc;
    if (labels && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> application =
        labels ? std::make_unique<QGuiApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    // The messages and the help in the user's language, where there is a
    // catalogue for it.
    InstallTranslations();
    // Figures are printed with a point whatever the locale (QCoreApplication
    // took the environment's LC_NUMERIC).
    std::setlocale(LC_NUMERIC, "C");
    // A file beyond the size limit is a write that fails with its reason,
    // not the end of the process with a temporary file left behind.
    std::signal(SIGXFSZ, SIG_IGN);

    RenderToolOptions options;
    try {
        options = ParseRenderToolArguments(std::vector<std::string>(argv + 1, argv + argc));
        if (const std::string refusal = VideoSizeRefusal(options.Width, options.Height);
            !options.Video.empty() && !refusal.empty())
            throw UsageError("--size: " + refusal);
    } catch (const UsageError &error) {
        std::fprintf(stderr, "%s: %s\n%s\n", ProgramName, error.what(),
                     Said(RenderTool::tr("Try '%1 --help' for more information.").arg(ProgramName)).c_str());
        return 2;
    }
    if (options.Help) {
        std::fputs(RenderToolHelp(VideoFormatNote()).c_str(), stdout);
        return 0;
    }
    if (options.Version) {
        std::printf("%s %s\n", ProgramName, TEXELVUE_VERSION);
        return 0;
    }
    if (options.Threads > 0)
        SetRowBandThreads(options.Threads);
    try {
        return Run(options);
    } catch (const TexelError &error) {
        std::fprintf(stderr, "%s: %s\n", ProgramName, Said(TranslatedMessage(QString::fromUtf8(error.what()))).c_str());
        return 1;
    } catch (const RowBandsStopped &) {
        std::fprintf(stderr, "%s: %s\n", ProgramName, Said(RenderTool::tr("stopped")).c_str());
        return StoppedExitStatus();
    } catch (const std::bad_alloc &) {
        std::fprintf(stderr, "%s: %s\n", ProgramName, Said(QCoreApplication::translate("Errors", Messages::OutOfMemory)).c_str());
        return 1;
    } catch (const std::system_error &error) {
        // No room for another thread's stack.
        if (error.code() != std::errc::resource_unavailable_try_again)
            throw;
        std::fprintf(stderr, "%s: %s\n", ProgramName, Said(QCoreApplication::translate("Errors", Messages::OutOfMemory)).c_str());
        return 1;
    }
}

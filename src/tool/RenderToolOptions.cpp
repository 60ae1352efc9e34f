#include "RenderToolOptions.h"

#include "ModeGrid.h"

#include "Errors.h"
#include "Numbers.h"
#include "RowBands.h"
#include "ToolText.h"
#include "Translations.h"
#include "ViewState.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <set>

namespace {
[[noreturn]] void Usage(const std::string &option, const std::string &problem)
{
    throw UsageError(option + ": " + problem);
}

double NumberValue(const std::string &option, const std::string &text)
{
    if (!IsWellFormedNumber(text))
        Usage(option, Said(RenderTool::tr("not a number: '%1'").arg(Q(text))));
    try {
        return ParseNumber(text);
    } catch (const TexelError &error) {
        Usage(option, Said(QCoreApplication::translate("Errors", error.what())));
    }
}

// "600x400": two whole numbers from 1 to MaxImageSide.
void SizeValue(const std::string &option, const std::string &text, int &width, int &height)
{
    const auto bad = [&] {
        Usage(option,
              Said(RenderTool::tr("not a size WIDTHxHEIGHT from 1x1 to %1x%1: '%2'").arg(MaxImageSide).arg(Q(text))));
    };
    const std::size_t x = text.find('x');
    if (x == std::string::npos)
        bad();
    const auto side = [&](const std::string &digits) {
        if (digits.empty() || digits.size() > 5 ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            bad();
        const int value = std::stoi(digits);
        if (value < 1 || value > MaxImageSide)
            bad();
        return value;
    };
    width = side(text.substr(0, x));
    height = side(text.substr(x + 1));
}
// A whole number from low to high, digits only.
int IntegerValue(const std::string &option, const std::string &text, int low, int high)
{
    const auto bad = [&] {
        Usage(option, Said(RenderTool::tr("not a whole number from %1 to %2: '%3'").arg(low).arg(high).arg(Q(text))));
    };
    if (text.empty() || text.size() > 6 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        bad();
    const int value = std::stoi(text);
    if (value < low || value > high)
        bad();
    return value;
}

// "nearest, bilinear, ..., ewa".
std::string AllModeNames()
{
    std::string names;
    for (const SamplingMode mode : AllSamplingModes)
        names += (names.empty() ? "" : ", ") + std::string(SamplingModeName(mode));
    return names;
}

// "checker-1, checker-2, ..., stripes".
std::string PatternNames()
{
    std::string names;
    for (const TestPatternKind kind : TestPatternKinds())
        names += (names.empty() ? "" : ", ") + std::string(TestPatternName(kind));
    return names;
}
// --gpu and what goes with it.
void CheckGpu(const RenderToolOptions &options)
{
    const std::set<std::string> &given = options.Given;
    for (const char *gpuOnly : {"--gpu-pyramid", "--split"})
        if (given.count(gpuOnly) && !options.Gpu)
            Usage(gpuOnly, Said(RenderTool::tr("needs --gpu")));
    if (options.AllowGl && options.Compare.empty() && !options.Gpu)
        Usage("--allow", Said(RenderTool::tr("needs --compare or --gpu (the picture it judges)")));
    if (given.count("--verdict") && !options.AllowGl)
        Usage("--verdict", Said(RenderTool::tr("needs --allow gl")));
    if (!options.Verdict.empty() && OutputFormatOf(options.Verdict).empty())
        Usage("--verdict", Said(RenderTool::tr("the file name must end in .png or .bmp: '%1'").arg(Q(options.Verdict))));
    if (options.AllowGl && !given.count("--view") && !ModeRow(options.Sampling.Mode).OpenGLFilter)
        Usage("--allow", Said(RenderTool::tr("OpenGL's bounds are for %1, not %2")
                                  .arg(Q(ModeNamesWhere(&SamplingModeRow::OpenGLFilter)),
                                       QString::fromLatin1(SamplingModeName(options.Sampling.Mode).data()))));
    if (!options.Gpu)
        return;
    if (given.count("--truth"))
        Usage("--truth", Said(RenderTool::tr("not with --gpu (its heat map is against the definition of the same mode)")));
    if (!given.count("--view") && !ModeRow(options.Sampling.Mode).OpenGLFilter)
        Usage("--gpu", Said(RenderTool::tr("OpenGL draws %1, not %2")
                                .arg(Q(ModeNamesWhere(&SamplingModeRow::OpenGLFilter)),
                                     QString::fromLatin1(SamplingModeName(options.Sampling.Mode).data()))));
    if (!options.Split.empty() && OutputFormatOf(options.Split).empty())
        Usage("--split", Said(RenderTool::tr("the file name must end in .png or .bmp: '%1'").arg(Q(options.Split))));
}

// What a command line for one view needs, and the options it may not
// combine; throws UsageError for the first that fails.
void CheckSingleView(const RenderToolOptions &options)
{
    const std::set<std::string> &given = options.Given;
    if (options.Texture.empty() && !options.Pattern && options.View.empty())
        Usage("--texture", Said(RenderTool::tr("missing (the texture file or --pattern is required unless --view names one)")));
    if (options.Output.empty() && options.Compare.empty() && options.Heatmap.empty() && options.Split.empty() &&
        !options.AllowGl && options.ErrorTable.empty())
        Usage("--output", Said(RenderTool::tr("missing (required unless --compare, --heatmap, --split or --error-table is given)")));
    const bool picture = !options.Output.empty() || !options.Compare.empty() || !options.Heatmap.empty();
    if (options.Labels && (options.Output.empty() || !options.Compare.empty() || !options.Heatmap.empty() ||
                           !options.ErrorTable.empty()))
        Usage("--labels", Said(RenderTool::tr("needs --output, and not --compare, --heatmap or --error-table (it writes the figure)")));
    if (!options.ErrorTable.empty() && picture)
        Usage("--error-table", Said(RenderTool::tr("not with --output, --compare or --heatmap (it prints the table alone)")));
    if (!options.Output.empty() && OutputFormatOf(options.Output).empty())
        Usage("--output", Said(RenderTool::tr("the file name must end in .png or .bmp: '%1'").arg(Q(options.Output))));
    if (!options.Diff.empty() && options.Compare.empty())
        Usage("--diff", Said(RenderTool::tr("needs --compare")));
    if (given.count("--tolerance") && options.Compare.empty())
        Usage("--tolerance", Said(RenderTool::tr("needs --compare")));
    if (given.count("--truth") && options.Heatmap.empty() && options.ErrorTable.empty())
        Usage("--truth", Said(RenderTool::tr("needs --heatmap or --error-table")));
    if (given.count("--aniso") && given.count("--max-aniso"))
        Usage("--aniso", Said(RenderTool::tr("not with --max-aniso (both give the max anisotropy)")));
    // A mode's option without a mode that takes it, unless a view file names the mode.
    const std::pair<const char *, bool SamplingModeRow::*> modeOptions[] = {
        {"--aniso", &SamplingModeRow::TakesCap},
        {"--samples", &SamplingModeRow::TakesSamples},
        {"--lod-bias", &SamplingModeRow::TakesLodBias},
        {"--max-aniso", &SamplingModeRow::TakesCap},
    };
    for (const auto &[option, takes] : modeOptions)
        if (given.count(option) && !given.count("--view") && !(ModeRow(options.Sampling.Mode).*takes))
            Usage(option, Said(RenderTool::tr("needs --sampling %1").arg(Q(ModeNamesWhere(takes)))));
    if (!options.Heatmap.empty() && OutputFormatOf(options.Heatmap).empty())
        Usage("--heatmap", Said(RenderTool::tr("the file name must end in .png or .bmp: '%1'").arg(Q(options.Heatmap))));
    if (!options.Diff.empty() && OutputFormatOf(options.Diff).empty())
        Usage("--diff", Said(RenderTool::tr("the file name must end in .png or .bmp: '%1'").arg(Q(options.Diff))));
    CheckGpu(options);
}
// The text of --help; @VIDEO@ stands for what --video writes.
constexpr char HelpText[] = QT_TRANSLATE_NOOP("RenderTool", R"(Usage: texelvue-render --texture FILE --output FILE [options]
       texelvue-render --pattern NAME[:SIZE] --output FILE [options]
       texelvue-render --view FILE --output FILE [options]
       texelvue-render --texture FILE --compare REFERENCE [--tolerance N] [--diff FILE] [options]
       texelvue-render --texture FILE --heatmap FILE [options]
       texelvue-render --texture FILE --gpu [--output FILE] [--heatmap FILE]
                       [--split FILE] [options]
       texelvue-render --texture FILE --compare PICTURE --allow gl
                       [--verdict FILE] [options]
       texelvue-render --texture FILE --error-table markdown|csv [options]
       texelvue-render --texture FILE --grid MODE,MODE[,MODE[,MODE]] --output FILE [options]
       texelvue-render --view FILE --labels --output FILE [--size WxH] [options]
       texelvue-render --path FILE --frames DIR [--fps N] [--size WxH [--fit]] [--labels] [--quiet]
       texelvue-render --path FILE --video FILE [--fps N] [--size WxH [--fit]] [--labels] [--quiet]

Renders Texelvue's view of the textured square without a window, exactly as
the program's Start button does, and writes it to a picture file or compares
it with a reference picture pixel by pixel.

  --texture FILE      the texture, read as the program reads it (any picture
                      format Qt reads, chosen by the extension; same messages)
  --pattern NAME[:SIZE]
                      a test pattern as the texture instead of a file:
                      checker-1, checker-2, checker-4 or checker-8 (cells of
                      1, 2, 4 or 8 texels), star (a Siemens star of 30
                      spokes), grid (one-texel lines every 16 texels) or
                      stripes (rising to one texel wide), SIZE x SIZE texels,
                      a power of two from 64 to 4096 (default 256); each
                      defined to the texel in docs/definitions.md
  --output FILE       the rendered view; .png or .bmp (the extension decides).
                      Written completely or not at all.
  --alpha DEG         horizontal view angle, degrees (default 30)
  --beta DEG          vertical view angle, degrees (default 25)
  --distance D        distance of the eye from the origin (default 50)
  --x1 X, --x2 X      the window's x bounds on the screen plane (-0.1, 0.1)
  --y1 Y              the window's first y bound (-0.1)
  --y2 Y              the window's second y bound; by default derived as the
                      panel derives it, (x2 - x1) * H / W + y1, with the exact
                      value (the panel shows it rounded to two decimals)
  --size WxH          the view image's size in pixels (default 600x600, at
                      most 16384 a side)
  --sampling NAME     how a pixel takes its colour from the texture: nearest
                      (the default, the program's own pass), bilinear, mipmap,
                      anisotropic, supersampled, affine, forward or ewa (the
                      elliptical weighted average), each defined to the pixel
                      in docs/definitions.md
  --samples K         with supersampled: K x K samples a pixel, 1 to 16
                      (default 4; 16 is the squares ground truth)
  --lod-bias B        with mipmap, anisotropic or ewa: levels added to the
                      level of detail, -4 to 4 in steps of 0.25 (default 0;
                      positive blurs, negative sharpens)
  --max-aniso N       with anisotropic or ewa: the max anisotropy, 1, 2, 4,
                      8 or 16 (default 16): the most probes anisotropic takes
                      (as many as the footprint needs, up to N), the largest
                      ratio of the axes of EWA's footprint ellipse
  --aniso N           the same as --max-aniso N
  --linear-light      average in linear light: the texels taken as sRGB,
                      decoded before every average (the mipmap pyramid's
                      too) and encoded after it; with --heatmap the ground
                      truth as well. Nearest, affine and forward copy one
                      texel and are unchanged
  --repeat            repeat the texture over the whole plane, in every mode
                      (and in the heat map's ground truth): an endless tiled
                      plane to the horizon instead of the square alone
  --heatmap FILE      write the error of the chosen mode against the ground
                      truth as a heat map, .png or .bmp, and print the mean
                      error: each pixel's largest channel difference, black 0,
                      blue 16, red 32, yellow 64 and more
  --truth NAME        with --heatmap: the ground truth, the texture averaged
                      over each pixel by 16 x 16 samples, each reading it
                      blended (the default: bilinear between texel centres,
                      the surface the filters reconstruct) or squares (the
                      texel under the sample, each texel a square of constant
                      colour: supersampled 16 x 16)
  --error-table FORMAT
                      print every sampling mode's error against the ground
                      truth (--truth) for the view, as the heat map works it
                      out, each mode with the options given (--samples,
                      --max-aniso, --lod-bias, --linear-light, --repeat): its
                      mean and largest error and the pixels covered, as a
                      Markdown table (markdown) or CSV (csv), on all cores
                      with the progress bar; alone (not with --output,
                      --compare or --heatmap)
  --grid LIST         a grid of modes: 2, 3 or 4 modes (1 x 2, 1 x 3 or 2 x 2
                      panes), such as nearest,mipmap,anisotropic:16,ewa;
                      MODE:N gives the mode's max anisotropy or its samples;
                      each pane the view rendered at its size (W / columns x
                      H / rows) with its y bounds fitted as --fit fits them,
                      in reading order; not with --sampling, --heatmap or
                      --error-table
  --fit               keep the window centred for a size of another aspect:
                      the y bounds become (x2 - x1) * H / W high, centred on
                      (y1 + y2) / 2 (y2 given, or y1 + x2 - x1)
  --view FILE         a view saved by the program (Save view...): its angles,
                      distance, window and texture (relative to the view
                      file's folder, or its test pattern), sampling mode,
                      samples, LOD bias, max anisotropy, linear light,
                      repeat and ground truth; options
                      given as well win over the file's (--texture or
                      --pattern over its texture). Its overlays and
                      comparison split are not drawn
  --path FILE         a path saved by the program (Save... in the path dialog):
                      its keyframes' views and the seconds between them; every
                      frame is the view at its time, rendered as --view renders
                      a view file (the interpolation is in docs/definitions.md)
  --texture FILE      with --path (or --pattern): the texture of every frame,
                      in place of the keyframes'
  --frames DIR        with --path: write the frames as DIR/000000.png,
                      DIR/000001.png, ...; DIR is made, or must be empty
  --video FILE        with --path: write the frames as a video file,
                      @VIDEO@; written completely or not at all;
                      (width + 128) x (height + 128) under 2^28 (16384x16128
                      at most, 16254x16254 square)
  --fps N             with --path: frames a second, 1 to 120 (default 30)
  --labels            with --output: the figure as the program's Save figure...
                      makes it at the size: the view's sampling picture (a view
                      file's split with the divider at the middle, its mip
                      levels or heat map, or --grid) with its labels, the
                      window's y bounds fitted to the size;
                      with --path: every frame as the program's Export video
                      draws it: the keyframe's sampling picture (its
                      comparison split, divider at the middle, its mip
                      levels or heat map) with the labels the view window
                      draws over it (mode names, divider, captions, legends),
                      scaled for the size; the same bytes as the program's
                      frames of a view of that size
  --compare REFERENCE render, then print the number of pixels that differ from
                      the reference picture (read like a texture); a picture
                      of another size differs in every pixel
  --tolerance N       with --compare: a pixel differs only when one of its
                      channels differs by more than N (0 to 255, default 0)
  --diff FILE         with --compare: a picture of the render in grey with the
                      differing pixels in red; .png or .bmp
  --gpu               draw the view through the machine's OpenGL instead (EGL
                      on Mesa's surfaceless platform, no display needed):
                      nearest, bilinear, mipmap or anisotropic as OpenGL's
                      own GL_NEAREST, GL_LINEAR, GL_LINEAR_MIPMAP_LINEAR and
                      GL_TEXTURE_MAX_ANISOTROPY filter them, sampled at the
                      same points as the definitions; --output, --compare
                      and --diff then take OpenGL's picture, and --heatmap
                      shows it against the definition's picture of the same
                      mode (not against a ground truth). Prints the renderer
                      and version the driver reports; exit status 1 where no
                      OpenGL context can be made
  --gpu-pyramid NAME  with --gpu, for mipmap and anisotropic: the pyramid
                      OpenGL reads, driver (the default: glGenerateMipmap)
                      or texelvue (Texelvue's own, uploaded level by level;
                      for textures whose sides halve evenly down to 1)
  --split FILE        with --gpu: the definition's picture left of the middle
                      column and OpenGL's from it on, .png or .bmp
  --allow gl          with --compare (or --gpu alone: OpenGL's own picture):
                      judge every pixel against what OpenGL 4.6 and Vulkan
                      permit for the filter (nearest, bilinear, mipmap or
                      anisotropic) instead of byte for byte: exact (the
                      definition's bytes), allowed (within the bounds in
                      docs/definitions.md) or outside; prints the counts and
                      exits 1 when a pixel is outside
  --verdict FILE      with --allow: the verdict picture, .png or .bmp: exact
                      pixels as the definition draws them, allowed ones light
                      blue, outside ones red
  --threads N         the threads that share a render, 1 to 256 (default: the
                      whole number in the environment variable
                      TEXELVUE_THREADS, else one a core); every count draws
                      the same bytes
  --quiet             no progress bar (one is shown on standard error, when
                      that is a terminal, for a render longer than a second)
  --help, -h          this text
  --version           the program's name and version

Numbers are written as the panel reads well-formed ones: leading blanks, an
optional sign, digits with at most one point, an optional exponent ("-0.1",
".5", "1e-2"). An option's value may follow it or an "=" ("--x1=-0.2").

Ctrl+C (SIGINT), SIGTERM, SIGHUP and SIGQUIT stop the render at once; no file
is written (with --frames, no frame; with --video, no video). A signal that
the tool was started ignoring (nohup's SIGHUP) stays ignored.

Exit status: 0 done (with --compare: no pixel differs; with --allow gl: none
is outside); 1 with --compare: some pixels differ (with --allow gl: some are
outside), with --gpu: no OpenGL context can be made, or the texture, the
reference or the render failed, or the output could not be written (the
message on standard error); 2 a usage error:
an unknown option, a missing or malformed value (a number beyond a double:
"Floating point overflow") or a missing required option; 128 + the signal's
number when a signal stopped it: 130 Ctrl+C, 143 SIGTERM, 129 SIGHUP, 131
SIGQUIT.
)");
} // namespace

std::string OutputFormatOf(const std::string &path)
{
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    std::string extension = path.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == "png" || extension == "bmp" ? extension : std::string();
}

namespace {
// What an option does with its value; none for a switch.
using OptionAction = std::function<void(const std::string &option, const std::string &text)>;
using OptionTable = std::vector<std::pair<std::string, OptionAction>>;

// --error-table's value: the format of the table.
void TableFormat(RenderToolOptions &options, const std::string &option, const std::string &text)
{
    if (text != "markdown" && text != "csv")
        Usage(option, Said(RenderTool::tr("not a table format (markdown or csv): '%1'").arg(Q(text))));
    options.ErrorTable = text;
}

// An option whose value is a file name, written into `field`.
OptionAction PathInto(std::string &field)
{
    return [&field](const std::string &option, const std::string &text) {
        if (text.empty())
            Usage(option, Said(RenderTool::tr("empty file name")));
        field = text;
    };
}

// The options of what is written and compared, of paths, of the GPU side and
// of the passes' threads, and the switches.
OptionTable OutputOptionsOf(RenderToolOptions &options)
{
    const auto path = PathInto;
    return {
        {"--tolerance", [&](const std::string &option, const std::string &text) {
             options.Tolerance = IntegerValue(option, text, 0, 255);
         }},
        {"--view", path(options.View)},
        {"--path", path(options.Path)},
        {"--frames", path(options.Frames)},
        {"--video", path(options.Video)},
        {"--fps", [&](const std::string &option, const std::string &text) {
             options.Fps = IntegerValue(option, text, 1, 120);
         }},
        {"--gpu-pyramid", [&](const std::string &option, const std::string &text) {
             if (text != "driver" && text != "texelvue")
                 Usage(option, Said(RenderTool::tr("not a pyramid (driver or texelvue): '%1'").arg(Q(text))));
             options.GpuTexelvuePyramid = text == "texelvue";
         }},
        {"--split", path(options.Split)},
        {"--allow", [&](const std::string &option, const std::string &text) {
             if (text != "gl")
                 Usage(option, Said(RenderTool::tr("not a set of bounds (gl): '%1'").arg(Q(text))));
             options.AllowGl = true;
         }},
        {"--verdict", path(options.Verdict)},
        {"--threads", [&](const std::string &option, const std::string &text) {
             options.Threads = IntegerValue(option, text, 1, MaxRowBandThreads);
         }},
        {"--repeat", nullptr}, {"--fit", nullptr}, {"--labels", nullptr}, {"--quiet", nullptr},
        {"--linear-light", nullptr}, {"--gpu", nullptr},
    };
}

// Every option and what it writes into `options` (the given y2 into `y2`,
// --grid's list into `gridText`).
OptionTable OptionsOf(RenderToolOptions &options, double &y2, std::string &gridText)
{
    const auto number = [](double &field) {
        return [&field](const std::string &option, const std::string &text) { field = NumberValue(option, text); };
    };
    const auto path = PathInto;
    // The max anisotropy, under its name and under the probes' older one.
    const auto maxAniso = [&](const std::string &option, const std::string &text) {
        options.Sampling.MaxAniso = IntegerValue(option, text, 1, 16);
        if (!IsValidMaxAniso(options.Sampling.MaxAniso))
            Usage(option, Said(RenderTool::tr("the max anisotropy is 1, 2, 4, 8 or 16: '%1'").arg(Q(text))));
    };
    OptionTable table = {
        {"--texture", path(options.Texture)},
        {"--pattern", [&](const std::string &option, const std::string &text) {
             options.Pattern = ParseTestPattern(text);
             if (!options.Pattern)
                 Usage(option, Said(RenderTool::tr("not a test pattern NAME[:SIZE] (%1; SIZE a power of two from %2 to "
                                                   "%3): '%4'").arg(Q(PatternNames())).arg(MinPatternSize)
                                        .arg(MaxPatternSize).arg(Q(text))));
         }},
        {"--output", path(options.Output)},
        {"--compare", path(options.Compare)},
        {"--diff", path(options.Diff)},
        {"--alpha", number(options.AlfaView)},
        {"--beta", number(options.BetaView)},
        {"--distance", number(options.CenterDist)},
        {"--x1", number(options.X1)},
        {"--x2", number(options.X2)},
        {"--y1", number(options.Y1)},
        {"--y2", number(y2)},
        {"--size", [&](const std::string &option, const std::string &text) {
             SizeValue(option, text, options.Width, options.Height);
         }},
        {"--sampling", [&](const std::string &option, const std::string &text) {
             const std::optional<SamplingMode> mode = SamplingModeNamed(text);
             if (!mode)
                 Usage(option, Said(RenderTool::tr("not a sampling mode (%1): '%2'").arg(Q(AllModeNames()), Q(text))));
             options.Sampling.Mode = *mode;
         }},
        {"--aniso", maxAniso},
        {"--samples",
         [&](const std::string &o, const std::string &t) { options.Sampling.Samples = IntegerValue(o, t, 1, 16); }},
        {"--lod-bias", [&](const std::string &option, const std::string &text) {
             options.Sampling.LodBias = NumberValue(option, text);
             if (!IsValidLodBias(options.Sampling.LodBias))
                 Usage(option, Said(RenderTool::tr("not a bias from -4 to 4 in steps of 0.25: '%1'").arg(Q(text))));
         }},
        {"--max-aniso", maxAniso},
        {"--heatmap", path(options.Heatmap)},
        {"--grid", path(gridText)},
        {"--error-table",
         [&](const std::string &option, const std::string &text) { TableFormat(options, option, text); }},
        {"--truth", [&](const std::string &option, const std::string &text) {
             const std::optional<GroundTruth> truth = GroundTruthNamed(text);
             if (!truth)
                 Usage(option, Said(RenderTool::tr("not a ground truth (blended or squares): '%1'").arg(Q(text))));
             options.Truth = *truth;
         }},
    };
    for (auto &entry : OutputOptionsOf(options))
        table.push_back(std::move(entry));
    return table;
}

// Runs each argument's action from `table`; the options given, as "--alpha".
std::set<std::string> ReadArguments(const OptionTable &table, const std::vector<std::string> &arguments)
{
    std::set<std::string> given;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string &argument = arguments[i];
        if (argument.rfind("--", 0) != 0)
            Usage(argument, Said(RenderTool::tr("unexpected argument (options start with --)")));
        const std::size_t equals = argument.find('=');
        const std::string option = argument.substr(0, equals);
        const auto entry = std::find_if(table.begin(), table.end(), [&](const auto &e) { return e.first == option; });
        if (entry == table.end())
            Usage(option, Said(RenderTool::tr("unknown option")));
        if (!given.insert(option).second)
            Usage(option, Said(RenderTool::tr("given twice")));
        if (!entry->second) {
            // A switch: takes no value.
            if (equals != std::string::npos)
                Usage(option, Said(RenderTool::tr("takes no value")));
            continue;
        }
        std::string value;
        if (equals != std::string::npos) {
            value = argument.substr(equals + 1);
        } else {
            if (i + 1 >= arguments.size())
                Usage(option, Said(RenderTool::tr("missing value")));
            value = arguments[++i];
        }
        entry->second(option, value);
    }
    return given;
}
} // namespace

RenderToolOptions ParseRenderToolArguments(const std::vector<std::string> &arguments)
{
    RenderToolOptions options;
    const auto present = [&arguments](const char *option) {
        return std::find(arguments.begin(), arguments.end(), option) != arguments.end();
    };
    if (present("--help") || present("-h")) {
        options.Help = true;
        return options;
    }
    if (present("--version")) {
        options.Version = true;
        return options;
    }

    double y2 = 0;
    std::string gridText;
    const std::set<std::string> given = ReadArguments(OptionsOf(options, y2, gridText), arguments);
    if (given.count("--y2"))
        options.Y2 = y2;
    options.Fit = given.count("--fit") > 0;
    options.Quiet = given.count("--quiet") > 0;
    options.Labels = given.count("--labels") > 0;
    options.Sampling.LinearLight = given.count("--linear-light") > 0;
    options.Gpu = given.count("--gpu") > 0;
    if (given.count("--repeat"))
        options.Sampling.Repeat = true;
    options.Given = given;

    if (options.Pattern && !options.Texture.empty())
        Usage("--pattern", Said(RenderTool::tr("not with --texture: the texture is one or the other")));
    if (!options.Path.empty()) {
        // A path's keyframes set every frame's view, texture and sampling.
        for (const char *single : {"--output", "--compare", "--diff", "--heatmap", "--error-table", "--tolerance",
                                   "--view",
                                   "--alpha", "--beta", "--distance", "--x1", "--x2", "--y1", "--y2", "--sampling",
                                   "--aniso", "--samples", "--lod-bias", "--max-aniso", "--linear-light",
                                   "--repeat", "--truth", "--gpu", "--gpu-pyramid", "--split", "--allow", "--verdict",
                                   "--grid"})
            if (given.count(single))
                Usage(single, Said(RenderTool::tr("not with --path (the keyframes set the view)")));
        if (options.Frames.empty() && options.Video.empty())
            Usage("--path", Said(RenderTool::tr("needs --frames or --video")));
        return options;
    }
    for (const char *pathOnly : {"--frames", "--video", "--fps"})
        if (given.count(pathOnly))
            Usage(pathOnly, Said(RenderTool::tr("needs --path")));

    CheckSingleView(options);
    if (given.count("--grid")) {
        for (const char *other : {"--sampling", "--heatmap", "--error-table"})
            if (given.count(other))
                Usage("--grid", Said(RenderTool::tr("not with %1 (the list names the modes)").arg(other)));
        std::string error;
        const std::optional<std::vector<SamplingOptions>> grid = ParseModeGrid(gridText, options.Sampling, error);
        if (!grid)
            Usage("--grid", Said(TranslatedMessage(Q(error)))); // the core's words, in the user's language
        options.Grid = *grid;
    }
    return options;
}

YBounds WindowYBounds(const RenderToolOptions &options)
{
    if (!options.Fit)
        return {options.Y1, options.Y2 ? *options.Y2
                                       : DerivedY2(options.X1, options.X2, options.Y1, options.Width, options.Height)};
    const double y2 = options.Y2 ? *options.Y2 : options.Y1 + (options.X2 - options.X1);
    return FittedYBounds(options.X1, options.X2, options.Y1, y2, options.Width, options.Height);
}

std::string RenderToolHelp(const std::string &video)
{
    std::string text = Said(RenderTool::tr(HelpText));
    const std::string mark = "@VIDEO@";
    const std::size_t at = text.find(mark);
    return at == std::string::npos ? text : text.replace(at, mark.size(), video);
}

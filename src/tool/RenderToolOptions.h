#pragma once

#include "GroundTruth.h"
#include "Sampling.h"
#include "TestPattern.h"
#include "ViewParameters.h"

#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

// A command line that texelvue-render cannot act on: an unknown option, a
// missing or malformed value, a missing required option. The text is one line
// and names the option ("--alpha: not a number: 'abc'").
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What texelvue-render is asked to do. The view's defaults are the control
// panel's; Y2 is derived from the others and the size unless given.
struct RenderToolOptions {
    bool Help = false;    // --help or -h: print the help and do nothing else
    bool Version = false; // --version: print the version and do nothing else

    std::string Texture; // picture file read as the program reads a texture
    std::optional<TestPattern> Pattern; // --pattern NAME[:SIZE]: the texture made instead of read
    std::string Output;  // .png or .bmp; may be empty with Compare
    std::string Compare; // reference picture to compare the render with
    std::string Diff;    // .png or .bmp marking the differing pixels

    double AlfaView = StartView.AlfaView;     // degrees
    double BetaView = StartView.BetaView;     // degrees
    double CenterDist = StartView.CenterDist; // world units
    double X1 = StartView.X1, X2 = StartView.X2, Y1 = StartView.Y1;
    std::optional<double> Y2; // derived by DerivedY2 when not given

    int Width = 600, Height = 600; // of the view image, pixels

    // --sampling NAME, --aniso N, --samples K, --lod-bias B, --max-aniso N, --linear-light, --repeat
    SamplingOptions Sampling;
    std::string Heatmap;      // .png or .bmp: the error against the ground truth as a heat map
    GroundTruth Truth = GroundTruth::Blended; // --truth blended|squares: the heat map's ground truth
    int Tolerance = 0;        // --compare: the largest channel difference that still counts as equal
    std::string View;             // a saved view file: its figures and texture, unless given here too
    bool Fit = false;             // keep the window's centre and derive both y bounds from the size's aspect
    bool Quiet = false;           // no progress bar on standard error
    std::string Path;             // a path file: its frames instead of one view
    std::string Frames;           // with Path: the folder the frames go into as numbered PNGs
    std::string Video;            // with Path: the video file
    int Fps = 30;                 // with Path: frames a second
    // --gpu: the picture drawn by OpenGL's own filters instead of the core;
    // --heatmap then shows it against the definition's picture of the mode.
    bool Gpu = false;
    bool GpuTexelvuePyramid = false; // --gpu-pyramid texelvue: Texelvue's pyramid uploaded, not the driver's
    std::string Split;            // --split FILE with --gpu: the definition left of the middle, OpenGL right
    bool AllowGl = false;         // --allow gl: judge the picture against what OpenGL and Vulkan permit
    std::string Verdict;          // --verdict FILE with --allow: exact, allowed and outside pixels
    bool Labels = false;          // with Path: the frames as the program exports them, labels and all
    std::string ErrorTable;       // "markdown" or "csv": every mode's error against the ground truth, printed
    std::vector<SamplingOptions> Grid; // --grid LIST: the panes' modes of a grid of modes; empty for one picture
    int Threads = 0;              // --threads N: the threads a pass uses; 0 for the default (RowBandThreads)
    std::set<std::string> Given;  // the options given on the command line, as "--alpha"
};

// The window's y bounds for the image's size. Without --fit, Y1 stays and Y2 is
// the given one or derived (DerivedY2). With --fit the window is fitted to the
// size (FittedYBounds), Y2 being the given one or, when none is given,
// Y1 + (X2 - X1) as on the program's square view.
YBounds WindowYBounds(const RenderToolOptions &options);

// The largest width or height that --size accepts.
inline constexpr int MaxImageSide = 16384;

// Reads the arguments after the program's name. Options take their value as
// the next argument or after "=" ("--x1 -0.2", "--x1=-0.2"); numbers must be
// well formed (IsWellFormedNumber). "--help" (or "-h") anywhere wins over
// everything else, then "--version".
// Throws UsageError for anything else, "Floating point overflow" (naming the
// option) included.
RenderToolOptions ParseRenderToolArguments(const std::vector<std::string> &arguments);

// The picture format of an output file from its extension, "png" or "bmp"
// (either case); empty for any other.
std::string OutputFormatOf(const std::string &path);

// The text that --help prints; `video` says what --video writes ("H.264 in
// MP4", or why it writes nothing).
std::string RenderToolHelp(const std::string &video);

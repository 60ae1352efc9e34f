// Exporting a path as a video against rendering its frames: a 2-second fly-over
// at 1280 x 720 and 30 frames a second in nearest, bilinear and mipmap. For
// each mode it prints the sum of the frames' render times, the time the
// encoder takes over them (conversion, encoding, writing), the whole export,
// and the export's ratio to the sum of the two.
// Run by hand: ./build/bin/texelvue_path_bench
#include "BenchTexture.h"
#include "MipPyramid.h"
#include "Sampling.h"
#include "VideoFile.h"
#include "ViewPath.h"
#include "ViewState.h"

#include <QDir>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>

namespace {
using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

// From the panel's start view down to a low eye whose far ground shimmers.
const std::vector<PathStop> FlyOver = {{{30, 25, 50, -0.1, 0.1, -0.05625, 0.05625}, 2},
                                       {{120, 6, 20, -0.2, 0.2, -0.1125, 0.1125}, 0}};

constexpr int Width = 1280, Height = 720, Fps = 30;

// Renders every frame and hands it to `take`; the time spent rendering.
template <class Take>
Clock::duration RenderFrames(const Bitmap &texture, SamplingMode mode, Take take)
{
    MipPyramid pyramid;
    Clock::duration rendering{};
    const int frames = PathFrameCount(PathDuration(FlyOver), Fps);
    for (int frame = 0; frame < frames; ++frame) {
        const Clock::time_point start = Clock::now();
        ViewState view;
        view.Image.ResizeForOverwrite(Width, Height);
        SetViewParameters(view, ViewOnPath(FlyOver, PathFrameTime(frame, Fps)));
        RenderSampled(view, &texture, {mode, 8, 4}, pyramid);
        rendering += Clock::now() - start;
        take(view.Image);
    }
    return rendering;
}
} // namespace

int main()
{
    const Bitmap texture = BenchTexture();
    QTemporaryDir folder;
    const QString name = folder.filePath("fly." + VideoExtension());
    std::printf("%d frames of %dx%d, %s\n", PathFrameCount(PathDuration(FlyOver), Fps), Width, Height,
                VideoFormatNote().c_str());
    std::printf("%-9s %12s %12s %12s %8s\n", "mode", "render sum", "encode", "export", "ratio");
    for (const SamplingMode mode : {SamplingMode::Nearest, SamplingMode::Bilinear, SamplingMode::Mipmap}) {
        const Clock::duration render = RenderFrames(texture, mode, [](const Bitmap &) {});
        Clock::duration encoding{};
        const Clock::time_point start = Clock::now();
        {
            VideoWriter video(name, Width, Height, Fps);
            RenderFrames(texture, mode, [&](const Bitmap &frame) {
                const Clock::time_point before = Clock::now();
                video.Write(frame);
                encoding += Clock::now() - before;
            });
            const Clock::time_point before = Clock::now();
            video.Finish();
            encoding += Clock::now() - before;
        }
        const Clock::duration whole = Clock::now() - start;
        std::printf("%-9s %10.2f s %10.2f s %10.2f s %7.2fx\n", std::string(SamplingModeName(mode)).c_str(),
                    Seconds(render), Seconds(encoding), Seconds(whole), Seconds(whole) / (Seconds(render) + Seconds(encoding)));
    }
}

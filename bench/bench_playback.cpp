// Path playback in presentation mode on a 1280 x 720 screen (the offscreen
// platform's screen set by bench/screen-1280x720.json): a 3-second fly-over
// played at the player's frame rate in nearest, bilinear and mipmap. For each
// mode it prints the frames shown, the frames the player skipped, the frame
// rate achieved, and what a frame costs: the core's render of a frame at
// 1280 x 720 and the repaint of the view at the screen's size.
// Run by hand: ./build/bin/texelvue_playback_bench
#include "Application.h"
#include "BenchProgram.h"
#include "BenchTexture.h"
#include "ControlPanel.h"
#include "Graph3d.h"
#include "ImageView.h"
#include "MipPyramid.h"
#include "Lab.h"
#include "PathPlayer.h"
#include "Presentation.h"
#include "SamplingLab.h"
#include "UnitOfTexture.h"
#include "Sampling.h"
#include "ViewParameters.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {
constexpr int Width = 1280, Height = 720;

// From the panel's start view down to a low eye whose far ground shimmers.
const ViewParameters From{30, 25, 50, -0.1, 0.1, -0.05625, 0.05625};
const ViewParameters To{120, 6, 20, -0.2, 0.2, -0.1125, 0.1125};
constexpr double PathSeconds = 3;

double Ms(QElapsedTimer &clock)
{
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void WaitForPicture(TexelvueLab *lab)
{
    if (!QTest::qWaitFor([&] { return !lab->Sampling->Computing() && Draw3D->PassComplete; }, 60000))
        std::printf("No picture within a minute\n");
}

void ShowView(TexelvueLab *lab, const ViewParameters &figures)
{
    SetViewParameters(*Draw3D, figures);
    Draw3D->RenderPlane();
    WaitForPicture(lab);
}

// The core's render of the path's middle frame at the screen's size, ms, median of 5.
double CoreRenderMs(SamplingMode mode)
{
    const Bitmap &texture = FormOfTexture->Texture;
    MipPyramid pyramid;
    std::vector<double> times;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer clock;
        clock.start();
        ViewState view;
        view.SetImageSize(Width, Height);
        SetViewParameters(view, {75, 15.5, 35, -0.15, 0.15, -0.084375, 0.084375});
        RenderSampled(view, &texture, {mode, 8, 4}, pyramid);
        times.push_back(Ms(clock));
    }
    return Median(times);
}

// The view's repaint at the screen's size, ms, median of 9.
double RepaintMs()
{
    std::vector<double> times;
    for (int run = 0; run < 9; ++run) {
        QElapsedTimer clock;
        clock.start();
        Draw3D->ImageView->repaint();
        times.push_back(Ms(clock));
    }
    return Median(times);
}
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" TEXELVUE_BENCH_DATA "/screen-1280x720.json");
    QApplication application(argc, argv);
    FetchNothingAtStartUp();
    auto program = std::make_unique<TexelvueApplication>();
    auto *lab = new TexelvueLab(Draw3D, FormOfTexture, Control_Panel);
    FormOfTexture->SetTexture(BenchTexture());
    Control_Panel->Plocha();
    Draw3D->show();
    Draw3D->activateWindow();
    if (!QTest::qWaitForWindowActive(Draw3D))
        std::printf("The view window is not active\n");
    TPathPlayer *player = lab->Paths;

    const QSize screen = Draw3D->screen()->size();
    std::printf("Playback in presentation mode, screen %dx%d, %d cores, %d fps, a %.0f-second path\n",
                screen.width(), screen.height(), QThread::idealThreadCount(), TPathPlayer::FramesPerSecond,
                PathSeconds);
    std::printf("%-9s %9s %7s %7s %8s %9s %9s %9s\n", "mode", "picture", "frames", "shown", "skipped", "fps",
                "render", "repaint");
    struct Mode {
        const char *name;
        SamplingMode mode;
    };
    for (const Mode mode : {Mode{"nearest", SamplingMode::Nearest}, Mode{"bilinear", SamplingMode::Bilinear},
                            Mode{"mipmap", SamplingMode::Mipmap}}) {
        SamplingChoices choices;
        choices.Mode = mode.mode;
        lab->Sampling->SetChoices(choices);
        // A path of two keyframes in this mode, made as the user makes one.
        while (!player->Path().Keyframes.empty())
            player->RemoveKeyframe(0);
        ShowView(lab, From);
        player->AddCurrentView();
        ShowView(lab, To);
        player->AddCurrentView();
        player->SetSeconds(0, PathSeconds);
        player->StepFrames(-player->FrameCount());
        WaitForPicture(lab);

        lab->Presenter->Enter();
        WaitForPicture(lab);
        const int frames = player->FrameCount();
        QElapsedTimer clock;
        clock.start();
        player->Play();
        if (!QTest::qWaitFor([&] { return !player->Playing(); }, 60000))
            std::printf("The path still plays after a minute\n");
        WaitForPicture(lab);
        const double seconds = Ms(clock) / 1000;
        const QSize picture(Draw3D->Image.Width(), Draw3D->Image.Height());
        const int skipped = player->SkippedFrames();
        const int shown = player->Frame() + 1 - skipped;
        const double repaint = RepaintMs();
        lab->Presenter->Leave();
        WaitForPicture(lab);

        std::printf("%-9s %4dx%-4d %7d %7d %8d %9.1f %6.1f ms %6.1f ms\n", mode.name, picture.width(),
                    picture.height(), frames, shown, skipped, shown / seconds, CoreRenderMs(mode.mode), repaint);
    }
    std::printf("fps: frames shown over the time from Play to the last frame on screen; render: the core's\n"
                "frame at %dx%d (median of 5); repaint: the view's paint at the screen's size (median of 9)\n",
                Width, Height);
}

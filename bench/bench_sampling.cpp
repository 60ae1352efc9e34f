// Times every sampling mode beside the nearest render pass in one run, and a
// drag step of the real view window with supersampled 4 x 4 chosen in the
// lab's menu. Prints each mode's time as a multiple of nearest's.
// Run by hand: ./build/bin/texelvue_sampling_bench
#include "BenchViews.h"
#include "Application.h"
#include "BenchProgram.h"
#include "ControlPanel.h"
#include "Graph3d.h"
#include "ImageView.h"
#include "Lab.h"
#include "SamplingLab.h"
#include "SamplingPictures.h"
#include "UnitOfTexture.h"

#include <QApplication>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Registers one timed render pass for each pair of bench view and sampling mode, plus a drag in
// the real window, and compares the results once they have run. Collector keeps each pass's times
// under its registered "view/mode" name, and main finds them by building that name again, so the
// two spellings must agree. The drag steps go another way, through StepTimes, and end as a median.
// Registration must come before RunSpecifiedBenchmarks and the table after it, because the maps
// fill during the run.
void Pass(benchmark::State &state, BenchView p, SamplingOptions options)
{
    // The view and the pyramid are made outside the loop, so their cost stays out of the measured
    // time.
    ViewState view = MakeBenchView(p);
    MipPyramid pyramid(SharedBenchTexture()); // built once a texture, as in the window
    for (auto _ : state) {
        RenderSampled(view, &SharedBenchTexture(), options, pyramid);
        benchmark::DoNotOptimize(view.Image.Bits());
    }
}

struct Mode {
    const char *name;
    SamplingOptions options;
};
// The second figure bounds the anisotropy (16 in anisotropic16) and the third is the samples a
// side; the last two flags turn on linear light and repetition. The entry named "nearest" must
// stay, as the summary divides by its time.
const Mode Modes[] = {
    {"nearest", {SamplingMode::Nearest, 8, 4}},
    {"bilinear", {SamplingMode::Bilinear, 8, 4}},
    {"mipmap", {SamplingMode::Mipmap, 8, 4}},
    {"anisotropic8", {SamplingMode::Anisotropic, 8, 4}},
    {"anisotropic16", {SamplingMode::Anisotropic, 16, 4}},
    {"supersampled4x4", {SamplingMode::Supersampled, 8, 4}},
    {"affine", {SamplingMode::Affine, 8, 4}},
    {"forward", {SamplingMode::Forward, 8, 4}},
    {"ewa", {SamplingMode::Ewa, 8, 4}},
    // The texture repeated over the plane: the ground up to the horizon.
    {"nearest-repeat", {SamplingMode::Nearest, 8, 4, 0, false, true}},
    {"bilinear-repeat", {SamplingMode::Bilinear, 8, 4, 0, false, true}},
    {"mipmap-repeat", {SamplingMode::Mipmap, 8, 4, 0, false, true}},
    {"anisotropic8-repeat", {SamplingMode::Anisotropic, 8, 4, 0, false, true}},
    {"supersampled4x4-repeat", {SamplingMode::Supersampled, 8, 4, 0, false, true}},
    {"affine-repeat", {SamplingMode::Affine, 8, 4, 0, false, true}},
    {"forward-repeat", {SamplingMode::Forward, 8, 4, 0, false, true}},
    {"ewa-repeat", {SamplingMode::Ewa, 8, 4, 0, false, true}},
    // Averages in linear light.
    {"bilinear-linear", {SamplingMode::Bilinear, 8, 4, 0, true}},
    {"mipmap-linear", {SamplingMode::Mipmap, 8, 4, 0, true}},
    {"anisotropic8-linear", {SamplingMode::Anisotropic, 8, 4, 0, true}},
    {"ewa-linear", {SamplingMode::Ewa, 8, 4, 0, true}},
};
// The largest multiple of nearest's time that each mode may take.
const std::map<std::string, double> Budget = {
    {"bilinear", 3}, {"mipmap", 5}, {"anisotropic8", 20}, {"supersampled4x4", 16}};

class Collector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs)
            if (!run.error_occurred && run.iterations > 0)
            {
                // function_name leaves out the suffixes that UseRealTime and MeasureProcessCPUTime
                // add to the printed name, so the key equals the registered one.
                times[run.run_name.function_name] = run.GetAdjustedRealTime();
                cpuTimes[run.run_name.function_name] = run.GetAdjustedCPUTime();
            }
        // Without this call the usual console table would not appear.
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;    // ms of wall clock a pass
    std::map<std::string, double> cpuTimes; // ms of CPU a pass, all threads: what a busy machine cannot take away
};

void SendMouse(QWidget *image, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    // A move has no button that caused it; the held ones travel in `buttons`, which is what makes
    // it a drag.
    QMouseEvent event(type, QPointF(at), QPointF(image->mapToGlobal(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(image, &event);
}

std::vector<double> StepTimes;
} // namespace

int main(int argc, char **argv)
{
    // Qt reads the platform when the QApplication is constructed, so this must come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    FetchNothingAtStartUp();
    auto program = std::make_unique<TexelvueApplication>();
    auto *lab = new TexelvueLab(Draw3D, FormOfTexture, Control_Panel);
    FormOfTexture->SetTexture(BenchTexture());

    for (const BenchView &view : BenchViews)
        for (const Mode &mode : Modes)
            benchmark::RegisterBenchmark((std::string(view.name) + "/" + mode.name).c_str(), Pass, view,
                                         mode.options)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->MeasureProcessCPUTime();

    // A drag step with supersampled 4 x 4, pointer event to repainted window.
    benchmark::RegisterBenchmark("DragStep/supersampled4x4", [lab](benchmark::State &state) {
        Control_Panel->Plocha();
        SamplingChoices supersampled; // 4 x 4 samples
        supersampled.Mode = SamplingMode::Supersampled;
        lab->Sampling->SetChoices(supersampled);
        QWidget *image = Draw3D->ImageView;
        const QPoint start(300, 300);
        SendMouse(image, QEvent::MouseButtonPress, start, Qt::LeftButton);
        // The library may call this function several times with growing iteration counts; clearing
        // leaves the steps of the last call.
        StepTimes.clear();
        int step = 0;
        for (auto _ : state) {
            // Alternates between x = 301 and x = 300, so each move changes the position by a pixel
            // and the drag never wanders off.
            const QPoint to = start + QPoint(step++ % 2 ? 0 : 1, 0);
            const auto begin = std::chrono::steady_clock::now();
            SendMouse(image, QEvent::MouseMove, to, Qt::LeftButton);
            // The lab's worker renders the picture: until it is on show.
            while (lab->Sampling->Computing())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
            StepTimes.push_back(ms);
            // Manual time is expected in seconds, once an iteration.
            state.SetIterationTime(ms / 1000);
        }
        SendMouse(image, QEvent::MouseButtonRelease, start, Qt::NoButton);
        lab->Sampling->SetChoices({});
    })->Unit(benchmark::kMillisecond)->UseManualTime();

    benchmark::Initialize(&argc, argv);
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);

    std::printf("\nEach mode's time a pass as a multiple of nearest's, same view, same run\n"
                "(wall clock, and CPU time of all threads):\n");
    for (const BenchView &view : BenchViews) {
        const std::string nearest = std::string(view.name) + "/nearest";
        // A filter on the command line can leave nearest out; with nothing to divide by, the whole
        // view is skipped.
        if (!collector.times.count(nearest))
            continue;
        for (const Mode &mode : Modes) {
            const std::string name = std::string(view.name) + "/" + mode.name;
            if (!collector.times.count(name))
                continue;
            const double ratio = collector.times[name] / collector.times[nearest];
            const double cpuRatio = collector.cpuTimes[name] / collector.cpuTimes[nearest];
            // Looked up without the view's name, so one budget serves all views; variants such as
            // "bilinear-repeat" have none and get no verdict. For example, 12 ms against nearest's
            // 4 ms is 3.00x, which is still within bilinear's 3.
            const auto budget = Budget.find(mode.name);
            std::printf("  %-28s %8.3f ms %6.2fx  CPU %8.3f ms %6.2fx", name.c_str(), collector.times[name], ratio,
                        collector.cpuTimes[name], cpuRatio);
            if (budget != Budget.end())
                std::printf("  (budget %gx: %s)", budget->second, ratio <= budget->second ? "within" : "OVER");
            std::printf("\n");
        }
    }
    if (!StepTimes.empty()) {
        // The median is read by index: with four steps it is element 2, the upper of the middle
        // two.
        std::sort(StepTimes.begin(), StepTimes.end());
        std::printf("\nDrag step with supersampled 4x4: median %.3f ms over %zu steps (budget 16 ms)\n",
                    StepTimes[StepTimes.size() / 2], StepTimes.size());
    }
    benchmark::Shutdown();
    // The program goes while the QApplication it relies on still exists.
    program.reset();
    return 0;
}

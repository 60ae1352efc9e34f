// The figures the filters are held to beside their goals, each from
// contenders interleaved round by round in this one process:
// - thread scaling: each filter at 1920 x 1080 on 1, 2, 4 and 8 threads, the
//   speed-up over one thread (wall clock) against 0.7 n, default and grazing view;
// - linear light: each averaging mode in linear light against the same mode
//   in bytes, 600 x 600, one thread, CPU time, against 1.3;
// - the heat map (nearest against the blended truth) of a new view, and
//   after the mode has changed (the truth kept), and supersampled 16 x 16 at
//   1920 x 1080 on 4 threads, wall clock, against 33 ms and 12 ms.
// Google Benchmark's own figures first (the 1920 x 1080 passes on all
// threads), then the interleaved summary.
// Run by hand: ./build/bin/texelvue_goals_bench [--rounds N] [--benchmark_filter=NONE]
#include "BenchViews.h"
#include "KeptTruth.h"
#include "MipPyramid.h"
#include "RowBands.h"
#include "Sampling.h"
#include "SamplingPictures.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {
struct Mode {
    const char *name;
    SamplingOptions options;
};
const Mode Filters[] = {
    {"bilinear", {SamplingMode::Bilinear, 8, 4}},
    {"mipmap", {SamplingMode::Mipmap, 8, 4}},
    {"anisotropic8", {SamplingMode::Anisotropic, 8, 4}},
    {"anisotropic16", {SamplingMode::Anisotropic, 16, 4}},
    {"ewa", {SamplingMode::Ewa, 16, 4}},
};

double ProcessCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

double WallMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The view of `p` on a width x height image, the window's y bounds fitted.
ViewState SizedView(const BenchView &p, int width, int height)
{
    ViewState view = MakeBenchView(p);
    view.SetImageSize(width, height);
    view.Y1 = -p.window * height / width;
    view.Y2 = p.window * height / width;
    return view;
}

struct Timed {
    double wall, cpu;
};

template <class Pass>
Timed Time(Pass &&pass)
{
    const double wall = WallMs(), cpu = ProcessCpuMs();
    pass();
    return {WallMs() - wall, ProcessCpuMs() - cpu};
}

void Pass(benchmark::State &state, BenchView p, SamplingOptions options)
{
    ViewState view = SizedView(p, 1920, 1080);
    MipPyramid pyramid(SharedBenchTexture());
    for (auto _ : state) {
        RenderSampled(view, &SharedBenchTexture(), options, pyramid);
        benchmark::DoNotOptimize(view.Image.Bits());
    }
}

void ThreadScaling(int rounds)
{
    const int counts[] = {1, 2, 4, 8};
    std::printf("\nThread scaling, 1920 x 1080, wall clock medians of %d interleaved rounds; speed-up over one\n"
                "thread (goal: at least 0.7 n on n threads):\n",
                rounds);
    for (const BenchView &p : BenchViews)
        for (const Mode &mode : Filters) {
            ViewState view = SizedView(p, 1920, 1080);
            MipPyramid pyramid(SharedBenchTexture());
            std::vector<double> ms[4];
            for (int round = -1; round < rounds; ++round)
                for (int t = 0; t < 4; ++t) {
                    SetRowBandThreads(counts[t]);
                    const Timed one = Time([&] { RenderSampled(view, &SharedBenchTexture(), mode.options, pyramid); });
                    if (round >= 0)
                        ms[t].push_back(one.wall);
                }
            std::printf("  %-8s %-14s 1: %7.2f ms", p.name, mode.name, Median(ms[0]));
            for (int t = 1; t < 4; ++t) {
                const double speedUp = Median(ms[0]) / Median(ms[t]);
                std::printf("  %d: %5.2fx (goal %4.1f) %s", counts[t], speedUp, 0.7 * counts[t],
                            speedUp >= 0.7 * counts[t] ? "met " : "MISS");
            }
            std::printf("\n");
        }
    SetRowBandThreads(0);
}

void LinearLightCost(int rounds)
{
    std::printf("\nLinear light against the same mode in bytes, 600 x 600, one thread, CPU time medians of %d\n"
                "interleaved rounds (goal: at most 1.3):\n",
                rounds);
    SetRowBandThreads(1);
    std::vector<Mode> modes(std::begin(Filters), std::end(Filters));
    modes.push_back({"supersampled4x4", {SamplingMode::Supersampled, 8, 4}});
    for (const BenchView &p : BenchViews)
        for (const Mode &mode : modes) {
            ViewState view = MakeBenchView(p);
            SamplingOptions linear = mode.options;
            linear.LinearLight = true;
            MipPyramid bytes(SharedBenchTexture()), light(SharedBenchTexture(), true);
            std::vector<double> asBytes, inLight;
            for (int round = -1; round < rounds; ++round) {
                const Timed b = Time([&] { RenderSampled(view, &SharedBenchTexture(), mode.options, bytes); });
                const Timed l = Time([&] { RenderSampled(view, &SharedBenchTexture(), linear, light); });
                if (round >= 0) {
                    asBytes.push_back(b.cpu);
                    inLight.push_back(l.cpu);
                }
            }
            const double ratio = Median(inLight) / Median(asBytes);
            std::printf("  %-8s %-16s bytes %7.3f ms  linear light %7.3f ms  %5.2fx (goal 1.3) %s\n", p.name, mode.name,
                        Median(asBytes), Median(inLight), ratio, ratio <= 1.3 ? "met" : "MISS");
        }
    SetRowBandThreads(0);
}

void FourThreadPictures(int rounds)
{
    std::printf("\nOn 4 threads, 1920 x 1080, the default view, wall clock medians of %d interleaved rounds:\n",
                rounds);
    SetRowBandThreads(4);
    ViewState view = SizedView(BenchViews[0], 1920, 1080);
    MipPyramid pyramid;
    LabPicture heat;
    heat.Error = true;
    const SamplingOptions fine{SamplingMode::Supersampled, 8, 16};
    const SamplingMode modes[] = {SamplingMode::Nearest, SamplingMode::Bilinear};
    std::vector<double> firstMs, changedMs, fineMs;
    for (int round = -1; round < rounds; ++round) {
        // A new view's heat map draws its truth; then the mode changes and
        // the truth is read back.
        ForgetKeptTruth();
        heat.Sampling.Mode = modes[0];
        const Timed first = Time([&] { RenderLabPicture(view, &SharedBenchTexture(), heat, pyramid); });
        heat.Sampling.Mode = modes[1];
        const Timed changed = Time([&] { RenderLabPicture(view, &SharedBenchTexture(), heat, pyramid); });
        const Timed s = Time([&] { RenderSampled(view, &SharedBenchTexture(), fine, pyramid); });
        if (round >= 0) {
            firstMs.push_back(first.wall);
            changedMs.push_back(changed.wall);
            fineMs.push_back(s.wall);
        }
    }
    ForgetKeptTruth();
    std::printf("  heat map of a new view (nearest, blended truth drawn)  %8.2f ms (goal 33 ms) %s\n",
                Median(firstMs), Median(firstMs) <= 33 ? "met" : "MISS");
    std::printf("  heat map, the mode changed (bilinear, truth kept)       %8.2f ms (goal 33 ms) %s\n",
                Median(changedMs), Median(changedMs) <= 33 ? "met" : "MISS");
    std::printf("  supersampled 16 x 16                                   %8.2f ms (goal 12 ms) %s\n",
                Median(fineMs), Median(fineMs) <= 12 ? "met" : "MISS");
    SetRowBandThreads(0);
}
} // namespace

int main(int argc, char **argv)
{
    int rounds = 7;
    std::vector<char *> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else
            rest.push_back(argv[i]);
    }
    int restCount = static_cast<int>(rest.size());
    for (const BenchView &view : BenchViews)
        for (const Mode &mode : Filters)
            benchmark::RegisterBenchmark((std::string(view.name) + "/" + mode.name + "/1920x1080").c_str(), Pass, view,
                                         mode.options)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->MeasureProcessCPUTime();
    benchmark::Initialize(&restCount, rest.data());
    benchmark::RunSpecifiedBenchmarks();

    ThreadScaling(rounds);
    LinearLightCost(rounds);
    FourThreadPictures(rounds);
    benchmark::Shutdown();
    return 0;
}

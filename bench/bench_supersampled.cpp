// Supersampled k x k beside nearest's pass of the same view, for every k from
// 1 to 16: Google Benchmark's figures for each pass, then the two contenders
// interleaved round by round in this process (nearest, then k x k), the CPU
// time of all threads of each pass (what a busy machine cannot take away),
// medians, and the ratio to k^2 times nearest's against the budget of 1.5.
// Run by hand: ./build/bin/texelvue_supersampled_bench [--rounds N] [--threads N]
// (--threads 1: every pass on the calling thread alone).
#include "BenchViews.h"
#include "MipPyramid.h"
#include "RowBands.h"
#include "Sampling.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

SamplingOptions Supersampled(int k)
{
    return {SamplingMode::Supersampled, 8, k};
}

// Milliseconds of CPU time of all the process's threads.
double ProcessCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

double PassCpuMs(ViewState &view, const SamplingOptions &options, MipPyramid &pyramid)
{
    const double start = ProcessCpuMs();
    RenderSampled(view, &SharedBenchTexture(), options, pyramid);
    benchmark::DoNotOptimize(view.Image.Bits());
    return ProcessCpuMs() - start;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void Pass(benchmark::State &state, BenchView p, SamplingOptions options)
{
    ViewState view = MakeBenchView(p);
    MipPyramid pyramid;
    for (auto _ : state) {
        RenderSampled(view, &SharedBenchTexture(), options, pyramid);
        benchmark::DoNotOptimize(view.Image.Bits());
    }
}
} // namespace

int main(int argc, char **argv)
{
    int rounds = 15;
    std::vector<char *> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--threads") == 0 && i + 1 < argc)
            SetRowBandThreads(std::atoi(argv[++i]));
        else
            rest.push_back(argv[i]);
    }
    int restCount = static_cast<int>(rest.size());
    for (const BenchView &view : BenchViews)
        for (const int k : {0, 2, 3, 4, 7, 16})
            benchmark::RegisterBenchmark(
                (std::string(view.name) + (k == 0 ? "/nearest" : "/supersampled" + std::to_string(k))).c_str(), Pass,
                view, k == 0 ? SamplingOptions{SamplingMode::Nearest, 8, 4} : Supersampled(k))
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->MeasureProcessCPUTime();
    benchmark::Initialize(&restCount, rest.data());
    benchmark::RunSpecifiedBenchmarks();

    std::printf("\nSupersampled k x k against k^2 times nearest's pass, 600 x 600, interleaved, %d rounds,\n"
                "CPU time of all threads a pass, medians (budget 1.5):\n",
                rounds);
    const SamplingOptions nearest{SamplingMode::Nearest, 8, 4};
    for (const BenchView &p : BenchViews) {
        ViewState view = MakeBenchView(p);
        MipPyramid pyramid;
        for (int k = 1; k <= 16; ++k) {
            std::vector<double> nearestMs, sampledMs;
            // One of each first, unmeasured: buffers and caches as in use.
            PassCpuMs(view, nearest, pyramid);
            PassCpuMs(view, Supersampled(k), pyramid);
            for (int round = 0; round < rounds; ++round) {
                nearestMs.push_back(PassCpuMs(view, nearest, pyramid));
                sampledMs.push_back(PassCpuMs(view, Supersampled(k), pyramid));
            }
            const double n = Median(nearestMs), s = Median(sampledMs);
            const double ratio = s / (k * k * n);
            std::printf("  %-8s k = %2d  nearest %7.3f ms  supersampled %8.3f ms  %7.2f x nearest  %5.2f x k^2  %s\n",
                        p.name, k, n, s, s / n, ratio, k < 2 ? "" : ratio <= 1.5 ? "within" : "OVER");
        }
    }
    benchmark::Shutdown();
    return 0;
}

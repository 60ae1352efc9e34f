// What a covered pixel of each filter costs on AVX2, step by step: the pass
// run whole and stopped after each step (FilterSteps), the steps' costs the
// differences. Interleaved rounds, one thread, the median of each; the
// sampling benchmarks' views and texture, 600 x 600.
// Run by hand: ./build/bin/texelvue_filter_cost_bench [rounds]
#include "BenchViews.h"
#include "FilterLanes.h"
#include "PixelMapping.h"
#include "RowBands.h"
#include "Sampling.h"
#include "VectorUnit.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {
// One row of the printed table: `name` labels it, and `options` goes to RenderSampled unchanged.
struct Filter {
    const char *name;
    SamplingOptions options;
};
const Filter Filters[] = {
    {"bilinear", {SamplingMode::Bilinear, 8, 4}},
    {"mipmap", {SamplingMode::Mipmap, 8, 4}},
    {"anisotropic 8", {SamplingMode::Anisotropic, 8, 4}},
    {"anisotropic 16", {SamplingMode::Anisotropic, 16, 4}},
    {"EWA, cap 8", {SamplingMode::Ewa, 8, 4}},
};
// Taken from the array, so a filter added above also enlarges the timing table and its loops.
constexpr int FilterCount = sizeof Filters / sizeof Filters[0];

// The passes' steps, each timed on its own: the white picture and the view's
// set-up, then the pass stopped after the texel points, after the footprints
// and levels, and whole.
constexpr int StepCount = 4;
// Column headings, in the order of Time's `step` argument.
const char *const StepNames[StepCount] = {"set-up", "texel points", "footprint, level", "reads, blends, stores"};

double Milliseconds(const std::chrono::steady_clock::time_point &since)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

// One timing of step `step` (0 to 3) of `filter`, ms.
double Time(ViewState &view, const MipPyramid &pyramid, const Filter &filter, int step)
{
    // Copied before the clock starts: RenderSampled takes the pyramid by non-const reference, and
    // the copy's cost must stay out of the timing.
    MipPyramid cache = pyramid;
    const auto begin = std::chrono::steady_clock::now();
    if (step == 0) {
        view.PreparePass();
        return Milliseconds(begin);
    }
    // Chosen before `start` is read. Step 3 falls through to the whole pass.
    SetFilterSteps(step == 1 ? FilterSteps::TexelPoints : step == 2 ? FilterSteps::Levels : FilterSteps::All);
    const auto start = std::chrono::steady_clock::now();
    RenderSampled(view, &SharedBenchTexture(), filter.options, cache);
    const double ms = Milliseconds(start);
    // The setting outlives this call, so it is put back for later renders, such as main's untimed
    // one.
    SetFilterSteps(FilterSteps::All);
    return ms;
}

// Takes a copy because it sorts. Of an even count it gives the upper middle value: the third
// smallest of four. The list must not be empty, which main ensures by running at least one round.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
} // namespace

int main(int argc, char **argv)
{
    if (BestVectorUnit() != VectorUnit::Avx2) {
        std::printf("This processor has no AVX2: the steps timed are those of the AVX2 lanes.\n");
        return 0;
    }
    // atoi gives 0 for text that is not a number, which becomes one round.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    SetRowBandThreads(1);
    const MipPyramid pyramid(SharedBenchTexture());
    constexpr int ViewCount = sizeof BenchViews / sizeof BenchViews[0];
    std::vector<double> times[ViewCount][FilterCount][StepCount];
    // Rounds are the outermost loop so that a slow spell of the machine falls on neighbouring
    // steps and filters alike; the results are differences between them.
    for (int round = 0; round < rounds; ++round)
        for (int v = 0; v < ViewCount; ++v)
            for (int f = 0; f < FilterCount; ++f)
                for (int step = 0; step < StepCount; ++step) {
                    // A new view each time, so no timing starts from what an earlier pass left
                    // behind.
                    ViewState view = MakeBenchView(BenchViews[v]);
                    times[v][f][step].push_back(Time(view, pyramid, Filters[f], step));
                }

    std::printf("Cost a covered pixel, ns, median of %d interleaved rounds, one thread, AVX2;\n"
                "each step's cost is the pass stopped after it less the pass stopped before it.\n",
                rounds);
    for (int v = 0; v < ViewCount; ++v) {
        ViewState view = MakeBenchView(BenchViews[v]);
        MipPyramid cache = pyramid;
        RenderSampled(view, &SharedBenchTexture(), Filters[0].options, cache);
        // Counted once a view, untimed; the same count divides every filter's times.
        long covered = 0;
        for (int row = 0; row < view.Image.Height(); ++row)
            for (int column = 0; column < view.Image.Width(); ++column)
                covered += MapPixel(view, &SharedBenchTexture(), column, row).Status == PixelStatus::Drawn;
        std::printf("\n%s view (%ld of %d pixels covered):\n  %-16s", BenchViews[v].name, covered,
                    view.Image.Width() * view.Image.Height(), "filter");
        for (const char *name : StepNames)
            std::printf(" %22s", name);
        std::printf(" %10s\n", "whole");
        // Milliseconds to nanoseconds a pixel: 3.6 ms over 360000 covered pixels gives 10 ns. The
        // floor of 1 avoids dividing by zero when nothing is covered.
        const double perPixel = 1e6 / static_cast<double>(std::max(covered, 1L));
        for (int f = 0; f < FilterCount; ++f) {
            double ms[StepCount];
            for (int step = 0; step < StepCount; ++step)
                ms[step] = Median(times[v][f][step]);
            std::printf("  %-16s %22.1f %22.1f", Filters[f].name, ms[0] * perPixel, (ms[1] - ms[0]) * perPixel);
            if (Filters[f].options.Mode == SamplingMode::Bilinear)
                std::printf(" %22s", "(none)");
            else
                std::printf(" %22.1f", (ms[2] - ms[1]) * perPixel);
            // Bilinear's last step is measured from the texel points, as its footprint column is
            // left out. The columns then still add up to the whole: medians of 1, 3, 4 and 8 ms
            // split into 1 + 2 + 5 for bilinear and 1 + 2 + 1 + 4 for the others.
            const double before = Filters[f].options.Mode == SamplingMode::Bilinear ? ms[1] : ms[2];
            std::printf(" %22.1f %10.1f\n", (ms[3] - before) * perPixel, ms[3] * perPixel);
        }
    }
    return 0;
}

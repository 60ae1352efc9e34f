// Times one render pass three ways for the same picture: the fast pass, the
// straightforward reference loop, and QPainter drawing the texture through the
// projective QTransform that maps the square onto the image. Prints the ratios
// at the end; then the fast pass, the straightforward loop and a memset of the
// image interleaved frame by frame, for the default view and 100 random views,
// with the pixels evaluated exactly, against their goals; a large pass on one
// thread and on all cores; and the drag step. `--passes N` runs N default
// passes and nothing else, for callgrind.
#include "BenchTexture.h"
#include "RenderFast.h"
#include "RowBands.h"
#include "bench_drag.h"
#include "bench_scene.h"
#include "ViewState.h"

#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QTransform>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <ctime>
#include <vector>

namespace {
struct ViewParameters {
    double alfa, beta, distance, window;
};

ViewState MakeView(const ViewParameters &p)
{
    ViewState view;
    view.SetImageSize(600, 600);
    view.X1 = -p.window;
    view.X2 = p.window;
    view.Y1 = -p.window;
    view.Y2 = p.window;
    view.AlfaView = p.alfa;
    view.BetaView = p.beta;
    view.CenterDist = p.distance;
    view.RenderPlaneReference(nullptr); // the mapping and the axes, for QPainter
    return view;
}

// Where a point of the plane z = 0 shows in the image, by the pass's own
// line S = x A + y B + C through the eye; false when it lies behind the eye.
bool Project(const ViewState &view, double px, double py, QPointF &pixel)
{
    const Vector u = view.AxisU, v = view.AxisV, n = view.ViewDir, E = view.Eye;
    const Vector A = {v.y * n.z - v.z * n.y, v.z * n.x - v.x * n.z, v.x * n.y - v.y * n.x};
    const Vector B = {u.z * n.y - u.y * n.z, u.x * n.z - u.z * n.x, u.y * n.x - u.x * n.y};
    const Vector C = {u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
    const Vector D = {px - E.x, py - E.y, -E.z};
    // Solve p A + q B + r C = D by Cramer's rule; x = p / r, y = q / r, and
    // the hit parameter is r (in front when negative).
    const auto det = [](Vector a, Vector b, Vector c) {
        return a.x * (b.y * c.z - b.z * c.y) - b.x * (a.y * c.z - a.z * c.y) + c.x * (a.y * b.z - a.z * b.y);
    };
    const double m = det(A, B, C);
    const double p = det(D, B, C) / m, q = det(A, D, C) / m, r = det(A, B, D) / m;
    if (!(r < 0))
        return false;
    pixel = QPointF(p / r * view.ScaleX + view.ShiftX, q / r * view.ScaleY + view.ShiftY);
    return true;
}

// The homography from texture pixels to image pixels; false when the square
// is not wholly in front of the eye.
bool TextureToImage(const ViewState &view, const Bitmap &texture, QTransform &transform)
{
    const double w = texture.Width(), h = texture.Height();
    QPolygonF square, image;
    for (const auto &[tx, ty] : {std::pair{0.0, 0.0}, {w, 0.0}, {w, h}, {0.0, h}}) {
        QPointF pixel;
        if (!Project(view, view.TexX1 + (view.TexX2 - view.TexX1) * tx / w,
                     view.TexY1 + (view.TexY2 - view.TexY1) * ty / h, pixel))
            return false;
        square << QPointF(tx, ty);
        image << pixel;
    }
    return QTransform::quadToQuad(square, image, transform);
}

// The same picture drawn by QPainter: a white image, then the texture through
// the projective transform (nearest texel, as the pass does).
class PainterDraw {
public:
    PainterDraw(ViewState &view, const Bitmap &texture)
        : view_(view),
          image_(view.Image.Bits(), view.Image.Width(), view.Image.Height(), view.Image.BytesPerLine(),
                 QImage::Format_BGR888),
          texture_(texture.Bits(), texture.Width(), texture.Height(), texture.BytesPerLine(),
                   QImage::Format_BGR888)
    {
        valid_ = TextureToImage(view, texture, transform_);
    }
    bool Valid() const { return valid_; }
    void Draw()
    {
        view_.FillImage(255, 255, 255);
        QPainter painter(&image_);
        painter.setTransform(transform_);
        painter.drawImage(QPointF(0, 0), texture_);
    }

private:
    ViewState &view_;
    QImage image_;
    QImage texture_;
    QTransform transform_;
    bool valid_ = false;
};

const Bitmap &Texture()
{
    static const Bitmap texture = BenchTexture(256, 256);
    return texture;
}

const ViewParameters DefaultView{30, 25, 50, 0.1};
// A low eye close to the square with a wide window: the horizon crosses the image.
const ViewParameters HorizonView{45, 2, 10, 4};
// The square wholly outside the window.
const ViewParameters AwayView{30, 25, -50, 0.1};

void Fast(benchmark::State &state, ViewParameters p, VectorUnit unit, bool withTexture)
{
    if (!SetVectorUnit(unit)) {
        state.SkipWithError("vector unit not available");
        return;
    }
    ViewState view = MakeView(p);
    for (auto _ : state) {
        view.RenderPlane(withTexture ? &Texture() : nullptr);
        benchmark::DoNotOptimize(view.Image.Bits());
    }
    SetVectorUnit(BestVectorUnit());
}

void Reference(benchmark::State &state, ViewParameters p)
{
    ViewState view = MakeView(p);
    for (auto _ : state) {
        view.RenderPlaneReference(&Texture());
        benchmark::DoNotOptimize(view.Image.Bits());
    }
}

void Painter(benchmark::State &state, ViewParameters p)
{
    ViewState view = MakeView(p);
    PainterDraw draw(view, Texture());
    if (!draw.Valid())
        state.SetLabel("square partly behind the eye: Qt clips at its near plane");
    for (auto _ : state) {
        draw.Draw();
        benchmark::DoNotOptimize(view.Image.Bits());
    }
}

void WhiteFill(benchmark::State &state)
{
    ViewState view = MakeView(DefaultView);
    for (auto _ : state) {
        view.FillImage(255, 255, 255);
        benchmark::DoNotOptimize(view.Image.Bits());
    }
}

// Keeps the CPU time per iteration of every run by name.
class Collector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs)
            if (!run.error_occurred && run.iterations > 0)
                times[run.run_name.function_name] = run.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times; // in the run's time unit (ms)
};

template <class F> double BestOf(int repeats, F &&f)
{
    double best = 1e300;
    for (int i = 0; i < repeats; ++i) {
        const auto start = std::chrono::steady_clock::now();
        f();
        best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                                  .count());
    }
    return best;
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// A plain memset of the view image's bytes: what writing every pixel once
// costs at the least.
void PlainMemset(ViewState &view)
{
    std::memset(view.Image.Bits(), 255, static_cast<std::size_t>(view.Image.BytesPerLine()) * view.Image.Height());
    benchmark::DoNotOptimize(view.Image.Bits());
}

// The calling thread's CPU time, ms: on a machine shared with other work the
// wall clock also counts the waits for a core.
double ThreadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

double WallMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Times of one way of drawing, frame by frame: wall clock and the calling
// thread's CPU time, ms.
struct Times {
    std::vector<double> wall, cpu;
    template <class F> void Take(F &&f)
    {
        const double c = ThreadCpuMs(), w = WallMs();
        f();
        wall.push_back(WallMs() - w);
        cpu.push_back(ThreadCpuMs() - c);
    }
};

// The fast pass, the straightforward reference loop and a memset of the
// image, interleaved frame by frame for one view; the fast pass's exact
// evaluations per frame.
struct SideBySideResult {
    Times fast, reference, memset;
    double exactPerFrame = 0;
};

SideBySideResult SideBySide(const ViewParameters &p, int frames, int size = 600)
{
    ViewState view = MakeView(p);
    view.SetImageSize(size, size);
    SideBySideResult result;
    const long long exactBefore = ExactPixelCount();
    for (int frame = 0; frame < frames; ++frame) {
        result.fast.Take([&] { view.RenderPlane(&Texture()); });
        result.reference.Take([&] { view.RenderPlaneReference(&Texture()); });
        result.memset.Take([&] { PlainMemset(view); });
    }
    // The reference passes evaluate nothing through the fast pass's count.
    result.exactPerFrame = static_cast<double>(ExactPixelCount() - exactBefore) / frames;
    return result;
}

const char *Verdict(bool met)
{
    return met ? "met" : "MISSED";
}

// The figures, side by side in one run.
void PrintGoals()
{
    std::printf("\nFigures side by side, fast pass on %s vectors, interleaved frame by frame "
                "(medians; CPU = the calling thread's CPU time):\n",
                BestVectorUnit() == VectorUnit::Avx2 ? "AVX2" : "baseline");

    // The default view.
    const SideBySideResult d = SideBySide(DefaultView, 300);
    const double fastCpu = Median(d.fast.cpu), referenceCpu = Median(d.reference.cpu), memsetCpu = Median(d.memset.cpu);
    const double fastWall = Median(d.fast.wall), referenceWall = Median(d.reference.wall), memsetWall = Median(d.memset.wall);
    std::printf("  default view 600x600, 256x256 texture, 300 frames:\n");
    std::printf("    fast %.4f ms CPU (%.4f wall), straightforward loop %.4f ms CPU (%.4f wall), memset %.4f ms CPU "
                "(%.4f wall)\n",
                fastCpu, fastWall, referenceCpu, referenceWall, memsetCpu, memsetWall);
    std::printf("    fast / straightforward loop  %.3f CPU, %.3f wall   goal <= 0.10: %s\n", fastCpu / referenceCpu,
                fastWall / referenceWall, Verdict(fastCpu / referenceCpu <= 0.10));
    std::printf("    fast / memset                %.2f CPU, %.2f wall   goal <= 5: %s\n", fastCpu / memsetCpu,
                fastWall / memsetWall, Verdict(fastCpu / memsetCpu <= 5));
    const double share = d.exactPerFrame / (600.0 * 600.0) * 100;
    std::printf("    exact evaluations %.1f a frame = %.4f%% of the pixels   goal <= 0.05%%: %s\n", d.exactPerFrame,
                share, Verdict(share <= 0.05));

    // 100 random views in the panel's usual ranges.
    std::mt19937_64 random(5);
    const auto uniform = [&](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    std::vector<double> toReference, toMemset, exactShare, fast;
    for (int index = 0; index < 100; ++index) {
        const ViewParameters p{uniform(0, 360), uniform(5, 90), uniform(20, 80), uniform(0.05, 0.5)};
        const SideBySideResult r = SideBySide(p, 7);
        fast.push_back(Median(r.fast.cpu));
        toReference.push_back(Median(r.fast.cpu) / Median(r.reference.cpu));
        toMemset.push_back(Median(r.fast.cpu) / Median(r.memset.cpu));
        exactShare.push_back(r.exactPerFrame / (600.0 * 600.0) * 100);
    }
    std::printf("  100 random views (alfa 0..360, beta 5..90, distance 20..80, window +-0.05..0.5), 7 frames each,\n"
                "  median over the views of each view's median:\n");
    std::printf("    fast %.4f ms CPU; fast / straightforward loop %.3f   goal <= 0.10: %s\n", Median(fast),
                Median(toReference), Verdict(Median(toReference) <= 0.10));
    std::printf("    fast / memset %.2f; exact evaluations %.4f%% of the pixels (largest %.4f%%)\n", Median(toMemset),
                Median(exactShare), *std::max_element(exactShare.begin(), exactShare.end()));
}

// A pass of `size` x `size` pixels on one thread and on every core, the
// other core idle or kept busy by a spinning thread of this process.
void PrintCores(int size)
{
    ViewState view = MakeView(DefaultView);
    view.SetImageSize(size, size);
    const auto time = [&](int threads, int frames) {
        SetRowBandThreads(threads);
        std::vector<double> wall;
        for (int frame = 0; frame < frames; ++frame) {
            const double w = WallMs();
            view.RenderPlane(&Texture());
            wall.push_back(WallMs() - w);
        }
        SetRowBandThreads(0);
        return Median(wall);
    };
    const auto compare = [&](const char *label) {
        double one = 0, all = 0;
        std::vector<double> ones, alls;
        for (int round = 0; round < 5; ++round) {
            ones.push_back(time(1, 3));
            alls.push_back(time(0, 3));
        }
        one = Median(ones);
        all = Median(alls);
        std::printf("    %-28s one thread %.2f ms, all cores %.2f ms: %.2fx\n", label, one, all, one / all);
    };
    std::printf("\n  default view at %dx%d, wall clock per pass (medians, rounds interleaved):\n", size, size);
    compare("second core idle:");
    std::atomic<bool> stop{false};
    std::thread spinner([&] {
        volatile unsigned long long spin = 0;
        while (!stop.load(std::memory_order_relaxed))
            spin = spin + 1;
    });
    compare("second core busy (spinning):");
    stop = true;
    spinner.join();
}
} // namespace

int main(int argc, char **argv)
{
    // --passes N [--baseline]: N default passes and nothing else, for
    // valgrind --tool=callgrind (see docs/performance.md).
    if (argc >= 3 && std::strcmp(argv[1], "--passes") == 0) {
        if (argc >= 4 && std::strcmp(argv[3], "--baseline") == 0)
            SetVectorUnit(VectorUnit::Baseline);
        ViewState view = MakeView(DefaultView);
        for (int pass = std::atoi(argv[2]); pass > 0; --pass)
            view.RenderPlane(&Texture());
        return 0;
    }
    // QPainter may hand work to helper threads: count the CPU time of all.
    const auto ms = benchmark::kMillisecond;
    benchmark::RegisterBenchmark("Default/Fast", Fast, DefaultView, BestVectorUnit(), true)->Unit(ms)->MeasureProcessCPUTime();
    benchmark::RegisterBenchmark("Default/FastBaseline", Fast, DefaultView, VectorUnit::Baseline, true)->Unit(ms)->MeasureProcessCPUTime();
    benchmark::RegisterBenchmark("Default/Reference", Reference, DefaultView)->Unit(ms)->MeasureProcessCPUTime();
    benchmark::RegisterBenchmark("Default/QPainter", Painter, DefaultView)->Unit(ms)->MeasureProcessCPUTime();
    benchmark::RegisterBenchmark("Horizon/Fast", Fast, HorizonView, BestVectorUnit(), true)->Unit(ms)->MeasureProcessCPUTime();
    benchmark::RegisterBenchmark("Horizon/FastBaseline", Fast, HorizonView, VectorUnit::Baseline, true)->Unit(ms)->MeasureProcessCPUTime();
    benchmark::RegisterBenchmark("Horizon/Reference", Reference, HorizonView)->Unit(ms)->MeasureProcessCPUTime();
    benchmark::RegisterBenchmark("Horizon/QPainter", Painter, HorizonView)->Unit(ms)->MeasureProcessCPUTime();
    benchmark::RegisterBenchmark("WhiteFill", WhiteFill)->Unit(ms)->MeasureProcessCPUTime();
    benchmark::RegisterBenchmark("NoTexture/Fast", Fast, DefaultView, BestVectorUnit(), false)->Unit(ms)->MeasureProcessCPUTime();
    benchmark::RegisterBenchmark("OutOfView/Fast", Fast, AwayView, BestVectorUnit(), true)->Unit(ms)->MeasureProcessCPUTime();

    DragBench drag(argc, argv);
    RegisterSceneBenchmarks();
    benchmark::Initialize(&argc, argv);
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);

    const auto ratio = [&](const char *label, const std::string &a, const std::string &b) {
        if (collector.times.count(a) && collector.times.count(b))
            std::printf("  %-40s %.3f\n", label, collector.times[a] / collector.times[b]);
    };
    std::printf("\nRatios of CPU time per pass (all threads):\n");
    ratio("default: fast / reference", "Default/Fast", "Default/Reference");
    ratio("default: fast / QPainter", "Default/Fast", "Default/QPainter");
    ratio("default: baseline fast / reference", "Default/FastBaseline", "Default/Reference");
    ratio("horizon: fast / reference", "Horizon/Fast", "Horizon/Reference");
    ratio("horizon: fast / QPainter", "Horizon/Fast", "Horizon/QPainter");
    ratio("no texture: fast / white fill", "NoTexture/Fast", "WhiteFill");
    ratio("out of view: fast / white fill", "OutOfView/Fast", "WhiteFill");
    PrintGoals();
    PrintCores(2400);
    PrintCores(4800);
    drag.PrintSummary();
    benchmark::Shutdown();
    return 0;
}

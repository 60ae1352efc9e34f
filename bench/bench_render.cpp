// Times one render pass three ways for the same picture: the fast pass, the
// straightforward reference loop, and QPainter drawing the texture through the
// projective QTransform that maps the square onto the image. Prints the ratios
// at the end, and the medians over 100 random views.
#include "RenderFast.h"
#include "bench_drag.h"
#include "bench_scene.h"
#include "ViewState.h"

#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QTransform>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {
Bitmap PatternTexture(int width, int height)
{
    Bitmap texture(width, height);
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            std::uint8_t *texel = texture.ScanLine(r) + 3 * c;
            texel[0] = static_cast<std::uint8_t>(c * 7);
            texel[1] = static_cast<std::uint8_t>(r * 5);
            texel[2] = static_cast<std::uint8_t>((c ^ r) & 0xff);
        }
    return texture;
}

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
    static const Bitmap texture = PatternTexture(256, 256);
    return texture;
}

const ViewParameters DefaultView{30, 25, 50, 0.1};
// A low eye close to the square with a wide window: the horizon crosses the image.
const ViewParameters HorizonView{45, 2, 10, 4};
// The square wholly outside the window.
const ViewParameters AwayView{30, 25, -50, 0.1};

void Fast(benchmark::State &state, ViewParameters p, VectorUnit unit, bool withTexture)
{
    if (!UseVectorUnit(unit)) {
        state.SkipWithError("vector unit not available");
        return;
    }
    ViewState view = MakeView(p);
    for (auto _ : state) {
        view.RenderPlane(withTexture ? &Texture() : nullptr);
        benchmark::DoNotOptimize(view.Image.Bits());
    }
    UseVectorUnit(BestVectorUnit());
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

// 100 random views in the panel's usual ranges, each timed the three ways.
void RandomViews()
{
    std::mt19937_64 random(5);
    const auto uniform = [&](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    std::vector<double> fast, reference, painter, toReference, toPainter;
    for (int index = 0; index < 100; ++index) {
        const ViewParameters p{uniform(0, 360), uniform(5, 90), uniform(20, 80), uniform(0.05, 0.5)};
        ViewState view = MakeView(p);
        const double f = BestOf(5, [&] { view.RenderPlane(&Texture()); });
        const double r = BestOf(3, [&] { view.RenderPlaneReference(&Texture()); });
        fast.push_back(f);
        reference.push_back(r);
        toReference.push_back(f / r);
        PainterDraw draw(view, Texture());
        if (draw.Valid()) {
            const double q = BestOf(3, [&] { draw.Draw(); });
            painter.push_back(q);
            toPainter.push_back(f / q);
        }
    }
    std::printf("\n100 random views (alfa 0..360, beta 5..90, distance 20..80, window +-0.05..0.5), best of "
                "repeats:\n");
    std::printf("  median fast %.3f ms, reference %.3f ms, QPainter %.3f ms (%zu views wholly in front)\n",
                Median(fast), Median(reference), Median(painter), painter.size());
    std::printf("  median fast/reference %.3f, median fast/QPainter %.3f\n", Median(toReference),
                Median(toPainter));
}
} // namespace

int main(int argc, char **argv)
{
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
    RandomViews();
    drag.PrintSummary();
    benchmark::Shutdown();
    return 0;
}

#include "ViewState.h"

#include <benchmark/benchmark.h>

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

ViewState MakeView(double alfa, double beta, double distance, double window)
{
    ViewState view;
    view.SetImageSize(600, 600);
    view.X1 = -window;
    view.X2 = window;
    view.Y1 = -window;
    view.Y2 = window;
    view.AlfaView = alfa;
    view.BetaView = beta;
    view.CenterDist = distance;
    return view;
}

void RenderDefaultView(benchmark::State &state)
{
    const Bitmap texture = PatternTexture(256, 256);
    ViewState view = MakeView(30, 25, 50, 0.1);
    for (auto _ : state) {
        view.RenderPlane(&texture);
        benchmark::DoNotOptimize(view.Image.Bits());
    }
}

// A low eye close to the square with a wide window: the horizon crosses the image.
void RenderHorizonView(benchmark::State &state)
{
    const Bitmap texture = PatternTexture(256, 256);
    ViewState view = MakeView(45, 2, 10, 4);
    for (auto _ : state) {
        view.RenderPlane(&texture);
        benchmark::DoNotOptimize(view.Image.Bits());
    }
}
} // namespace

BENCHMARK(RenderDefaultView)->Unit(benchmark::kMillisecond);
BENCHMARK(RenderHorizonView)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

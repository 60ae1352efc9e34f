/*
 * Times redrawing the outside scene of a fixed view: a generated texture fills a ViewState, its
 * plane is rendered once before timing, and only TScenePicture's Draw repeats in the loop.
 */
#include "bench_scene.h"

#include "ScenePicture.h"
#include "ViewState.h"

#include <benchmark/benchmark.h>

namespace {
Bitmap SceneTexture()
{
    Bitmap texture(256, 256);
    for (int r = 0; r < 256; ++r)
        for (int c = 0; c < 256; ++c) {
            std::uint8_t *texel = texture.ScanLine(r) + 3 * c;
            texel[0] = static_cast<std::uint8_t>(c);
            texel[1] = static_cast<std::uint8_t>(r);
            texel[2] = static_cast<std::uint8_t>((c ^ r) & 0xff);
        }
    return texture;
}

void Scene(benchmark::State &state, double alfa, double beta, double distance, double window, QPoint inspected)
{
    // Built on the first call and kept for later ones, so its cost stays out of the timed loop.
    static const Bitmap texture = SceneTexture();
    ViewState view;
    view.SetImageSize(600, 600);
    view.X1 = view.Y1 = -window;
    view.X2 = view.Y2 = window;
    view.AlfaView = alfa;
    view.BetaView = beta;
    view.CenterDist = distance;
    view.RenderPlane(&texture);

    TScenePicture scene;
    scene.Azimuth = alfa - 45; // as the scene window first looks
    scene.Elevation = 40;
    // Scales with the view's own distance: 50 gives 130, 10 gives 26.
    scene.Distance = 2.6 * distance;
    for (auto _ : state) {
        scene.Draw(view, true, &texture, inspected);
        benchmark::DoNotOptimize(scene.Picture.constBits());
    }
    // Reported as 1 if the last draw left a magnification above zero, else 0.
    state.counters["inset"] = scene.InsetMagnification > 0;
}
} // namespace

void RegisterSceneBenchmarks()
{
    const auto ms = benchmark::kMillisecond;
    // After Scene come alfa, beta, distance, half the window's side and the inspected pixel.
    benchmark::RegisterBenchmark("Scene/Default", Scene, 30, 25, 50, 0.1, QPoint(0, 599))->Unit(ms);
    benchmark::RegisterBenchmark("Scene/Horizon", Scene, 45, 2, 10, 4, QPoint(300, 0))->Unit(ms);
}

#pragma once

#include "BenchTexture.h"
#include "ViewState.h"

// The views the sampling benchmarks time, and the texture they share.
struct BenchView {
    const char *name;
    double alfa, beta, distance, window; // the window is -window..window both ways
};
// The panel's defaults, and a low eye whose far ground shimmers.
inline constexpr BenchView BenchViews[] = {{"Default", 30, 25, 50, 0.1}, {"Grazing", 30, 8, 50, 0.3}};

// The view on a 600 x 600 image, not yet rendered.
inline ViewState MakeBenchView(const BenchView &p)
{
    ViewState view;
    view.SetImageSize(600, 600);
    view.X1 = view.Y1 = -p.window;
    view.X2 = view.Y2 = p.window;
    view.AlfaView = p.alfa;
    view.BetaView = p.beta;
    view.CenterDist = p.distance;
    return view;
}

// BenchTexture(), made once.
inline const Bitmap &SharedBenchTexture()
{
    static const Bitmap texture = BenchTexture();
    return texture;
}

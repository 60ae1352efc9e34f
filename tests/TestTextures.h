#pragma once

#include "Bitmap.h"
#include "ViewState.h"

#include <cstdint>

// A texture whose every texel names itself: blue = column, green = row (both
// mod 256), red = 90. No texel is white, so a pixel's bytes tell which texel it
// shows, and a white pixel is one the pass left alone.
inline Bitmap SelfNamingTexture(int width, int height)
{
    Bitmap texture(width, height);
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            std::uint8_t *texel = texture.ScanLine(r) + 3 * c;
            texel[0] = static_cast<std::uint8_t>(c);
            texel[1] = static_cast<std::uint8_t>(r);
            texel[2] = 90;
        }
    return texture;
}

// A 600 x 600 view with the window -window..window both ways, not yet rendered.
inline ViewState SquareWindowView(double alfa, double beta, double distance, double window)
{
    ViewState view;
    view.SetImageSize(600, 600);
    view.FillImage(255, 255, 255);
    view.X1 = -window;
    view.X2 = window;
    view.Y1 = -window;
    view.Y2 = window;
    view.AlfaView = alfa;
    view.BetaView = beta;
    view.CenterDist = distance;
    return view;
}

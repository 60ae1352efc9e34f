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

// A texture whose every channel changes from texel to texel, dark values
// among them (where the sRGB transfer function is linear) and light ones.
inline Bitmap Varied(int width, int height)
{
    Bitmap texture(width, height);
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            std::uint8_t *p = texture.ScanLine(r) + 3 * c;
            p[0] = static_cast<std::uint8_t>(c * 53 + r * 7);
            p[1] = static_cast<std::uint8_t>(r * 91 + c * 3);
            p[2] = static_cast<std::uint8_t>((c * r * 29) ^ 0x5a);
        }
    return texture;
}

// A pixel's blue, green and red bytes, comparable as a whole.
struct Bgr {
    int blue, green, red;
    bool operator==(const Bgr &) const = default;
};

inline Bgr At(const Bitmap &image, int column, int row)
{
    const std::uint8_t *p = image.ScanLine(row) + 3 * column;
    return {p[0], p[1], p[2]};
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

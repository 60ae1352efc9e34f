#include "ViewPath.h"

#include <cassert>
#include <cmath>

namespace {
// The turn from `from` to `to` the short way round, degrees in (-180, 180].
double ShortTurn(double from, double to)
{
    const double turn = to - from;
    return turn - 360 * std::ceil((turn - 180) / 360);
}

double Linear(double a, double b, double s)
{
    return a + s * (b - a);
}
} // namespace

double PathDuration(const std::vector<PathStop> &stops)
{
    double duration = 0;
    for (std::size_t stop = 0; stop + 1 < stops.size(); ++stop)
        duration += stops[stop].Seconds;
    return duration;
}

PathPlace PlaceOnPath(const std::vector<PathStop> &stops, double t)
{
    assert(!stops.empty());
    double start = 0; // seconds at which the segment begins
    for (std::size_t stop = 0; stop + 1 < stops.size(); ++stop) {
        const double end = start + stops[stop].Seconds;
        if (t < end) {
            const double u = t <= start ? 0 : (t - start) / stops[stop].Seconds;
            return {int(stop), u * u * (3 - 2 * u)};
        }
        start = end;
    }
    return {int(stops.size()) - 1, 0};
}

ViewParameters ViewOnPath(const std::vector<PathStop> &stops, double t)
{
    const PathPlace place = PlaceOnPath(stops, t);
    const ViewParameters &a = stops[std::size_t(place.Segment)].Figures;
    if (place.Eased == 0)
        return a;
    const ViewParameters &b = stops[std::size_t(place.Segment) + 1].Figures;
    const double s = place.Eased;
    return {a.AlfaView + s * ShortTurn(a.AlfaView, b.AlfaView),
            Linear(a.BetaView, b.BetaView, s),
            a.CenterDist * std::exp(s * std::log(b.CenterDist / a.CenterDist)),
            Linear(a.X1, b.X1, s),
            Linear(a.X2, b.X2, s),
            Linear(a.Y1, b.Y1, s),
            Linear(a.Y2, b.Y2, s)};
}

int PathFrameCount(double duration, int fps)
{
    // A duration meant as a whole number of frames may land a hair below it
    // (0.1 s · 30 = 2.9999999999999996): such a hair still counts.
    return int(std::floor(duration * fps + 1e-9)) + 1;
}

double PathFrameTime(int frame, int fps)
{
    return double(frame) / fps;
}

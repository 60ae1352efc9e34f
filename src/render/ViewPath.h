#pragma once

#include "ViewParameters.h"

#include <vector>

// One stop of a path: a view and the seconds the path takes from it to the
// next stop (not used on the last one).
struct PathStop {
    ViewParameters Figures;
    double Seconds = 0; // to the next stop; 0 is a cut straight to it
};

// The seconds from the first stop to the last: the sum of every stop's
// Seconds but the last one's. 0 for one stop.
double PathDuration(const std::vector<PathStop> &stops);

// Where `t` seconds from the start falls: the segment from stop Segment to
// stop Segment + 1, and the eased share of it s = u²(3 - 2u), u being the part
// of the segment's seconds gone. At or past the last stop: Segment is the last
// stop and Eased 0. A stop reached exactly is Segment with Eased 0, never the
// end of the segment before: 2 s into stops of 2 s and 1 s is segment 1 at 0.
struct PathPlace {
    int Segment = 0;
    double Eased = 0; // 0 at stop Segment, 1 at the next
};
PathPlace PlaceOnPath(const std::vector<PathStop> &stops, double t);

// The view `t` seconds from the start (clamped to the path). With s the eased
// share of the segment from stop a to stop b:
//   α = αa + s·d, d = αb - αa brought into (-180, 180] by whole turns
//       (the short way round; half a turn goes counter-clockwise),
//   β = βa + s·(βb - βa), each window bound likewise,
//   D = Da·exp(s·ln(Db / Da)), linear in ln D (both distances above 0).
// At a stop the view is that stop's figures exactly. Example: stops α 350 and
// α 10, 2 s apart: 1 s in, u = ½, s = ½, d = 20, α = 360.
// `stops` is not empty.
ViewParameters ViewOnPath(const std::vector<PathStop> &stops, double t);

// The frames of a path at `fps` frames a second: one at every 1/fps seconds
// from 0 up to and including the path's end, floor(duration·fps) + 1 of them
// (a duration that is a whole number of frames ends on the last stop: 2 s at
// 30 fps is 61 frames). Frame k is at k / fps seconds.
int PathFrameCount(double duration, int fps);
double PathFrameTime(int frame, int fps);

#pragma once

#include <functional>
#include <vector>

class TSamplingLab;

// What a long drag over the view window leaves on screen: pictures shown
// between the first move and the release, the largest wait for a fresh
// picture (from the first move to the first picture, between pictures, and
// from the last to the release), and the time from the release to the final
// view's picture; and the longest render the worker finished meanwhile.
struct LongDragFigures {
    int Pictures = 0;
    double LargestGapMs = 0;
    double ReleaseToFinalMs = 0;
    double LongestRenderMs = 0; // of the worker's passes that ended during the drag
};

// Drags the view window's image by a pixel a step, `steps` steps at `hertz`,
// at the view's current size, and waits for the final picture.
LongDragFigures MeasureLongDrag(TSamplingLab *lab, int steps, double hertz);

// A mode to drag in: its name and what checks it in the lab's menus.
struct LongDragMode {
    const char *Name;
    std::function<void()> Choose;
};

// The table of long drags, 150 steps at 60 Hz, in every mode at 600 x 600
// and 1920 x 1080 (the y bounds fitted as presentation mode fits them): the
// pictures shown, the largest wait, release to final picture, the longest
// render; the view left at 600 x 600.
void PrintLongDrags(TSamplingLab *lab, const std::vector<LongDragMode> &modes);

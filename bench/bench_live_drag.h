#pragma once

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

#pragma once

#include <functional>

// Runs `band(firstRow, endRow)` over the rows [0, rows) in bands that together
// cover every row once. `costPerRow` is the caller's estimate of one row's
// work in nanoseconds: cheap passes run as one band on the calling thread,
// costly ones may be split over the machine's cores. Each band must write only
// its own rows, so that the result is the same whatever the split.
void ForEachRowBand(int rows, double costPerRow, const std::function<void(int firstRow, int endRow)> &band);

// The most threads a split may use, the calling thread included: 0 (the
// default) for one a core, 1 for the calling thread alone. For tests and
// measurements.
void SetRowBandThreads(int threads);

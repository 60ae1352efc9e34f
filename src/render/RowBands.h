#pragma once

#include <atomic>
#include <exception>
#include <functional>

// Runs `band(firstRow, endRow)` over the rows [0, rows) in bands that together
// cover every row once. `costPerRow` is the caller's estimate of one row's
// work in nanoseconds: cheap passes run as one band on the calling thread,
// costly ones may be split over the machine's cores. Each band must write only
// its own rows, so that the result is the same whatever the split.
void ForEachRowBand(int rows, double costPerRow, const std::function<void(int firstRow, int endRow)> &band);

// The most threads a split may use, the calling thread included: 0 for the
// default, 1 for the calling thread alone, up to MaxRowBandThreads. The
// default is one thread a core, or the whole number in the environment
// variable TEXELVUE_THREADS (1 to MaxRowBandThreads) where it is set: the one
// setting of the pool for the program, the renderer and the tests. The count
// is not bounded by the cores, so that a split over more threads than the
// machine has can be tried anywhere. Every count draws the same bytes.
constexpr int MaxRowBandThreads = 256;
void SetRowBandThreads(int threads);

// The threads a split uses now, the calling thread included.
int RowBandThreads();

// A pass that another thread may stop and watch. While a RowBandScope holds
// it on the thread that runs the pass, every ForEachRowBand begun there (not
// the ones a band starts inside itself) runs in bands of at most some tens of
// milliseconds, checks Stop before each band and counts the rows of the
// bands that end. Once Stop is set the pass throws RowBandsStopped from its
// next band: a pass of any size stops within one band.
struct RowBandWatch {
    std::atomic<bool> Stop{false};
    // The stage the pass has reached, 0 to Stages - 1 (see BeginRowBandStage),
    // and the part of the whole pass that ends where it begins and where it ends.
    std::atomic<int> Stage{0}, Stages{1};
    std::atomic<double> StageFrom{0}, StageTo{1};
    // Rows done of the stage's latest band pass, and its rows in all.
    std::atomic<long long> RowsDone{0}, Rows{0};

    // How far the pass has come, 0 to 1.
    double Fraction() const;
    // How far the current stage has come, 0 to 1.
    double StageFraction() const;
};

class RowBandsStopped : public std::exception {
public:
    const char *what() const noexcept override { return "The pass was stopped"; }
};

// Holds `watch` on the calling thread for the scope's life.
class RowBandScope {
public:
    explicit RowBandScope(RowBandWatch &watch);
    ~RowBandScope();
    RowBandScope(const RowBandScope &) = delete;
    RowBandScope &operator=(const RowBandScope &) = delete;

private:
    RowBandWatch *Outer;
};

// Tells a watch held on this thread, if any, that stage `stage` of `stages`
// begins: a pass made of several band passes (a picture and its ground
// truth) names its parts so that the watcher can say which is running. The
// stage takes the part of the whole from `from` to `to` (0 to 1); by default
// the stages are equal parts.
void BeginRowBandStage(int stage, int stages, double from = -1, double to = -1);

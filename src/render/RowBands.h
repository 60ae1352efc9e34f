#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <vector>

// Runs `band(firstRow, endRow)` over the rows [0, rows) in bands that together
// cover every row once. `costPerRow` is the caller's estimate of one row's
// work in nanoseconds: cheap passes run as one band on the calling thread,
// costly ones may be split over the machine's cores. Each band must write only
// its own rows, so that the result is the same whatever the split.
void ForEachRowBand(int rows, double costPerRow, const std::function<void(int firstRow, int endRow)> &band);

// The same for rows whose costs differ: rowCosts[r] is the estimate of row
// r's work in nanoseconds (rowCosts.size() rows). The pass is split only
// where its whole cost pays for the threads it wakes, over no more threads
// than it has RowBandThreadWork for, and its bands are of about equal cost
// rather than of equal rows: a view whose square covers a few rows spreads
// those rows over every thread.
void ForEachRowBand(const std::vector<double> &rowCosts, const std::function<void(int firstRow, int endRow)> &band);

// Below this much work (ns) a pass of row costs runs on the calling thread
// alone: waking a sleeping thread and handing it a band takes some tens of
// microseconds. A split pass takes a thread for each RowBandThreadWork of
// its work, up to RowBandThreads().
constexpr double RowBandSplitAbove = 0.5e6;
constexpr double RowBandThreadWork = 0.2e6;

// The first rows of `bands` bands of about equal cost over rows whose costs
// are `rowCosts`, and the end: starts[0] = 0, starts.back() = rows, strictly
// increasing (fewer bands where a band would be empty). Every band's cost
// is at most the whole cost / bands plus one row's.
std::vector<int> RowBandStarts(const std::vector<double> &rowCosts, int bands);

// Row costs from `costOf(row)` evaluated at about `samples` rows spread
// evenly over [0, rows), first and last among them, and linear between
// them: the estimate of a pass whose rows change smoothly, at a fraction of
// its rows' own set-up.
std::vector<double> SampledRowCosts(int rows, int samples, const std::function<double(int row)> &costOf);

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
// the ones a band starts inside itself) runs in bands sized by their measured
// time, whatever the caller's estimate: each thread's first band is one row,
// and its bands grow while they take well under RowBandTime and shrink when
// they take longer, 64 bands at least. It checks Stop before each band and
// counts the rows of the bands that end. Once Stop is set the pass throws
// RowBandsStopped: from the next band, or from the band under way as soon as
// that band asks (RowBandsStopping, CheckRowBandStop); a band that ends after
// the stop is not counted, as it may have ended early.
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
    const std::atomic<bool> *OuterStop;
};

// About how long a band of a watched pass takes once its rows' pace is
// known: the rows of the bands under way when a stop comes are at most about
// this much work, and the progress moves in steps of about this.
constexpr double RowBandTime = 0.01; // seconds

// The clock that times the bands of watched passes, in seconds from any
// start: the steady clock, or one that a test drives (null brings the steady
// clock back), so that a test can give its rows a time without spending it.
using RowBandClock = double (*)();
void SetRowBandClock(RowBandClock clock);
// The time on that clock, in seconds.
double RowBandSeconds();

// True once the watched pass that this thread works for (on the thread that
// holds its watch, or in one of its bands on any thread) has been told to
// stop; false elsewhere, and cheap: a row whose pixels are costly by
// themselves (EWA's ellipses at the horizon) asks between its pixels and
// ends early.
bool RowBandsStopping();

// Throws RowBandsStopped when RowBandsStopping(): between the rows of a band,
// and between the steps of a watched pass that is no band pass.
void CheckRowBandStop();

// Tells a watch held on this thread, if any, that stage `stage` of `stages`
// begins: a pass made of several band passes (a picture and its ground
// truth) names its parts so that the watcher can say which is running. The
// stage takes the part of the whole from `from` to `to` (0 to 1); by default
// the stages are equal parts.
void BeginRowBandStage(int stage, int stages, double from = -1, double to = -1);

#pragma once

#include "RowBands.h"
#include "Sampling.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

// A progress bar on a terminal for a long render: from about a second into
// the pass it redraws one line a few times a second with the part done and
// the time left, estimated from the time so far,
//   [##########..........]  50 %  12 s left
// and clears the line when it ends. It reads the pass's watch only; the pass
// runs as before.
class RenderProgress {
public:
    // Draws on `terminal` only when `shown` (standard error is a terminal and
    // no --quiet), from `delay` into the pass; a delay of zero draws the
    // first line before the constructor returns.
    RenderProgress(const RowBandWatch &watch, bool shown, std::FILE *terminal = stderr,
                   std::chrono::milliseconds delay = Delay);
    ~RenderProgress();
    RenderProgress(const RenderProgress &) = delete;
    RenderProgress &operator=(const RenderProgress &) = delete;

    static constexpr std::chrono::milliseconds Delay{1000};   // before the bar shows
    static constexpr std::chrono::milliseconds Interval{200}; // between redraws

private:
    void Draw(std::chrono::steady_clock::duration elapsed);

    const RowBandWatch &Watch;
    std::FILE *Terminal;
    bool Drawn = false;
    std::mutex Mutex;
    std::condition_variable Stop;
    bool Ending = false;
    std::thread Drawer;
};

// The line the bar draws for `fraction` (0 to 1) done after `elapsed`:
// the bar, the whole percentage and the time left, rounded up to whole
// seconds (none before any part is done). 0.5 after 12 s: 50 %, 12 s left.
std::string ProgressLine(double fraction, std::chrono::steady_clock::duration elapsed);

// A pixel's work in a mode, roughly, in nearest passes (the mode table's
// PixelCost over nearest's): how the bar shares itself between a picture's
// passes (supersampled k x k: 2 k², the ground truth 512 nearest passes).
double RoughCost(const SamplingOptions &options);

// The delay before the bar shows: Delay, or the whole number of milliseconds
// (0 to 60000) in the environment variable TEXELVUE_PROGRESS_DELAY_MS, so
// that a test can have the bar due from the start of any render.
std::chrono::milliseconds ProgressDelay();

// True when the file is a terminal.
bool IsTerminal(std::FILE *file);

// The signals that stop a run: Ctrl+C (SIGINT), a termination request
// (SIGTERM), the terminal's hangup (SIGHUP) and Ctrl+\ (SIGQUIT). From
// InstallStopSignals on, each marks the run as interrupted and sets the stop
// flag of the watch that a StopOnInterrupt holds, if any, so that the pass
// stops within milliseconds and the run ends with its temporary files
// removed. Installed first thing in main, before any file is made. A signal
// that the tool's parent left ignored (nohup's SIGHUP, SIGINT and SIGQUIT of a
// shell's background job) stays ignored.
void InstallStopSignals();

// The exit status of a run that a stop signal ended: 128 + the signal's
// number, as the shells give it (SIGINT 130, SIGTERM 143, SIGHUP 129, SIGQUIT
// 131); 130 when none came (a stop of another kind).
int StoppedExitStatus();

// Attaches the watch to the stop signals for the life of the object: a signal
// that came before sets its stop flag at once, so that the pass stops as it
// begins.
class StopOnInterrupt {
public:
    explicit StopOnInterrupt(RowBandWatch &watch);
    ~StopOnInterrupt();
    StopOnInterrupt(const StopOnInterrupt &) = delete;
    StopOnInterrupt &operator=(const StopOnInterrupt &) = delete;

    // True once a stop signal has come.
    static bool Interrupted();
};

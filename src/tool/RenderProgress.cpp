#include "RenderProgress.h"

#include "ToolText.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <csignal>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

namespace {
constexpr int BarWidth = 30; // characters

// What the signal handler may touch: lock-free atomics, the watch's among them.
std::atomic<RowBandWatch *> InterruptedWatch{nullptr};
std::atomic<int> StopSignalCame{0}; // the first stop signal's number, 0 before
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<RowBandWatch *>::is_always_lock_free);

constexpr int StopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

extern "C" void OnStopSignal(int number)
{
    int none = 0;
    StopSignalCame.compare_exchange_strong(none, number);
    if (RowBandWatch *watch = InterruptedWatch.load())
        watch->Stop.store(true);
}
} // namespace

std::string ProgressLine(double fraction, std::chrono::steady_clock::duration elapsed)
{
    fraction = std::clamp(fraction, 0.0, 1.0);
    const int filled = static_cast<int>(fraction * BarWidth);
    std::string line(BarWidth + 2, '.');
    line.front() = '[';
    line.back() = ']';
    std::fill_n(line.begin() + 1, filled, '#');
    char figures[64];
    std::snprintf(figures, sizeof figures, " %3d %%", static_cast<int>(fraction * 100));
    line += figures;
    if (fraction > 0) {
        const double seconds = std::chrono::duration<double>(elapsed).count();
        const auto left = static_cast<long long>(std::ceil(seconds * (1 - fraction) / fraction));
        line += "  " + Said(RenderTool::tr("%1 s left").arg(left));
    }
    return line;
}

double RoughCost(const SamplingOptions &options)
{
    return ModeRow(options.Mode).PixelCost(options) / ModeRow(SamplingMode::Nearest).PixelCost({});
}

bool IsTerminal(std::FILE *file)
{
    return ::isatty(::fileno(file)) == 1;
}

std::chrono::milliseconds ProgressDelay()
{
    const char *text = std::getenv("TEXELVUE_PROGRESS_DELAY_MS");
    if (text == nullptr || *text == '\0')
        return RenderProgress::Delay;
    char *end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    if (errno != 0 || *end != '\0' || value < 0 || value > 60000)
        return RenderProgress::Delay;
    return std::chrono::milliseconds(value);
}

RenderProgress::RenderProgress(const RowBandWatch &watch, bool shown, std::FILE *terminal,
                               std::chrono::milliseconds delay)
    : Watch(watch)
    , Terminal(terminal)
{
    if (!shown)
        return;
    const auto begun = std::chrono::steady_clock::now();
    if (delay.count() == 0)
        Draw(std::chrono::steady_clock::duration::zero());
    Drawer = std::thread([this, begun, delay] {
        std::unique_lock lock(Mutex);
        if (delay.count() > 0 && Stop.wait_for(lock, delay, [this] { return Ending; }))
            return;
        do
            Draw(std::chrono::steady_clock::now() - begun);
        while (!Stop.wait_for(lock, Interval, [this] { return Ending; }));
    });
}

RenderProgress::~RenderProgress()
{
    if (!Drawer.joinable())
        return;
    {
        const std::lock_guard lock(Mutex);
        Ending = true;
    }
    Stop.notify_all();
    Drawer.join();
    if (Drawn) {
        std::fputs("\r\033[K", Terminal); // the line cleared for what follows
        std::fflush(Terminal);
    }
}

void RenderProgress::Draw(std::chrono::steady_clock::duration elapsed)
{
    std::fprintf(Terminal, "\r%s\033[K", ProgressLine(Watch.Fraction(), elapsed).c_str());
    std::fflush(Terminal);
    Drawn = true;
}

void InstallStopSignals()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    for (const int number : StopSignals) {
        struct sigaction earlier = {};
        if (::sigaction(number, nullptr, &earlier) == 0 && earlier.sa_handler == SIG_IGN)
            continue;
        struct sigaction action = {};
        action.sa_handler = OnStopSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART; // a write under way goes on; the pass sees the flag
        ::sigaction(number, &action, nullptr);
    }
}

int StoppedExitStatus()
{
    const int number = StopSignalCame.load();
    return 128 + (number != 0 ? number : SIGINT);
}

StopOnInterrupt::StopOnInterrupt(RowBandWatch &watch)
{
    InstallStopSignals();
    InterruptedWatch.store(&watch);
    if (Interrupted())
        watch.Stop.store(true);
}

StopOnInterrupt::~StopOnInterrupt()
{
    InterruptedWatch.store(nullptr);
}

bool StopOnInterrupt::Interrupted()
{
    return StopSignalCame.load() != 0;
}

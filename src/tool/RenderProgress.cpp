#include "RenderProgress.h"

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

// What the signal handler may touch: a lock-free flag and the watch's.
std::atomic<RowBandWatch *> InterruptedWatch{nullptr};
volatile std::sig_atomic_t InterruptCame = 0;

extern "C" void OnInterrupt(int)
{
    InterruptCame = 1;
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
        std::snprintf(figures, sizeof figures, "  %lld s left",
                      static_cast<long long>(std::ceil(seconds * (1 - fraction) / fraction)));
        line += figures;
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

StopOnInterrupt::StopOnInterrupt(RowBandWatch &watch)
{
    InterruptedWatch.store(&watch);
    struct sigaction action = {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
}

StopOnInterrupt::~StopOnInterrupt()
{
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
    InterruptedWatch.store(nullptr);
}

bool StopOnInterrupt::Interrupted()
{
    return InterruptCame != 0;
}

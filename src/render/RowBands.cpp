#include "RowBands.h"

#include <algorithm>
#include <cmath>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace {
// Below this much work (ns) a split costs more than it saves: waking a
// sleeping thread takes some tens of microseconds.
constexpr double SplitAbove = 2e6;

std::atomic<int> ThreadLimit{0};

// True on a thread while it runs a band: a band that splits its own work
// runs it on its own thread.
thread_local bool InBand = false;

// The watch held on this thread, if any.
thread_local RowBandWatch *Watch = nullptr;

// A watched pass's bands take about this much work (ns) at most, so that a
// stop takes effect soon and the progress moves in small steps; and as the
// callers' estimates can be low several times over, there are at least
// WatchedBands of them.
constexpr double WatchedBandCost = 2e7;
constexpr int WatchedBands = 64;

// Helper threads that sleep between passes. One pass at a time uses them:
// the calling thread and the helpers take bands from a shared counter until
// none is left, and the call returns when every band is done.
class BandPool {
public:
    explicit BandPool(int helpers)
    {
        for (int i = 0; i < helpers; ++i)
            threads_.emplace_back([this] { Serve(); });
    }

    ~BandPool()
    {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread &thread : threads_)
            thread.join();
    }

    // Starts helpers until there are `helpers` of them. Called with the pool
    // held, so that no pass runs while the list grows.
    void Grow(int helpers)
    {
        while (static_cast<int>(threads_.size()) < helpers)
            threads_.emplace_back([this] { Serve(); });
    }

    // Runs `bands` bands of `rows` rows on the calling thread and up to
    // `helpers` helpers; the failure of the lowest failing band is rethrown.
    // False, with nothing run, while another thread's pass holds the pool.
    bool TryRun(int rows, int bands, int helpers, const std::function<void(int, int)> &band)
    {
        const std::unique_lock running(running_, std::try_to_lock);
        if (!running.owns_lock())
            return false;
        Grow(helpers);
        {
            const std::lock_guard lock(mutex_);
            band_ = &band;
            rows_ = rows;
            bands_ = bands;
            next_.store(0);
            unfinished_ = bands;
            failures_.assign(static_cast<std::size_t>(bands), nullptr);
            invited_ = helpers;
            ++generation_;
        }
        wake_.notify_all();
        TakeBands();
        // Helpers that have not woken yet are not waited for: the bands are
        // taken, or being finished by the ones that came.
        std::unique_lock lock(mutex_);
        invited_ = 0;
        done_.wait(lock, [this] { return unfinished_ == 0 && active_ == 0; });
        band_ = nullptr;
        for (const std::exception_ptr &failure : failures_)
            if (failure)
                std::rethrow_exception(failure);
        return true;
    }

private:
    void Serve()
    {
        unsigned long long seen = 0;
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stopping_ || (generation_ != seen && invited_ > 0); });
            if (stopping_)
                return;
            seen = generation_;
            --invited_;
            ++active_;
            lock.unlock();
            TakeBands();
            lock.lock();
            if (--active_ == 0)
                done_.notify_all();
        }
    }

    // Bands of about equal rows, taken in order until none is left.
    void TakeBands()
    {
        InBand = true;
        int finished = 0;
        for (int index = next_.fetch_add(1); index < bands_; index = next_.fetch_add(1)) {
            const int first = static_cast<int>(static_cast<long long>(rows_) * index / bands_);
            const int end = static_cast<int>(static_cast<long long>(rows_) * (index + 1) / bands_);
            try {
                (*band_)(first, end);
            } catch (...) {
                failures_[static_cast<std::size_t>(index)] = std::current_exception();
            }
            ++finished;
        }
        InBand = false;
        const std::lock_guard lock(mutex_);
        unfinished_ -= finished;
        if (unfinished_ == 0)
            done_.notify_all();
    }

    std::vector<std::thread> threads_;
    std::mutex running_; // one pass at a time
    std::mutex mutex_;   // guards what follows, apart from next_
    std::condition_variable wake_, done_;
    bool stopping_ = false;
    unsigned long long generation_ = 0;
    int invited_ = 0;    // helpers asked to join this pass that have not yet started
    int active_ = 0;     // helpers taking bands of this pass
    int unfinished_ = 0; // bands not yet done
    const std::function<void(int, int)> *band_ = nullptr;
    int rows_ = 0, bands_ = 0;
    std::atomic<int> next_{0};
    std::vector<std::exception_ptr> failures_;
};

int Cores()
{
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

// TEXELVUE_THREADS, read once: a whole number from 1 to MaxRowBandThreads
// sets the default in place of the core count; anything else is ignored.
int DefaultThreads()
{
    static const int threads = [] {
        const char *text = std::getenv("TEXELVUE_THREADS");
        if (text == nullptr || *text == '\0')
            return Cores();
        char *end = nullptr;
        errno = 0;
        const long value = std::strtol(text, &end, 10);
        if (errno != 0 || *end != '\0' || value < 1 || value > MaxRowBandThreads)
            return Cores();
        return static_cast<int>(value);
    }();
    return threads;
}

// Its helpers are started when a pass first asks for them.
BandPool &Pool()
{
    static BandPool pool(0);
    return pool;
}

// Bands of about equal rows, one after another on the calling thread.
void RunHere(int rows, int bands, const std::function<void(int, int)> &band)
{
    for (int index = 0; index < bands; ++index)
        band(static_cast<int>(static_cast<long long>(rows) * index / bands),
             static_cast<int>(static_cast<long long>(rows) * (index + 1) / bands));
}
} // namespace

void ForEachRowBand(int rows, double costPerRow, const std::function<void(int firstRow, int endRow)> &band)
{
    if (rows <= 0)
        return;
    RowBandWatch *watch = InBand ? nullptr : Watch;
    const int threads = RowBandThreads();
    const bool split = threads > 1 && !InBand && rows * costPerRow > SplitAbove && rows >= 2;
    if (!split && !watch) {
        band(0, rows);
        return;
    }
    // Several bands a thread, so that a thread with cheap rows (sky, or
    // the square's edge) takes more of them.
    int bands = split ? std::min(rows, 4 * threads) : 1;
    std::function<void(int, int)> watched;
    if (watch) {
        const double cost = rows * costPerRow;
        bands = std::max(bands, std::min(rows, WatchedBands));
        if (cost > WatchedBandCost * bands)
            bands = static_cast<int>(std::min<double>(rows, std::ceil(cost / WatchedBandCost)));
        watch->Rows.store(rows);
        watch->RowsDone.store(0);
        watched = [watch, &band](int first, int end) {
            if (watch->Stop.load())
                throw RowBandsStopped();
            band(first, end);
            watch->RowsDone.fetch_add(end - first);
        };
    }
    const std::function<void(int, int)> &run = watch ? watched : band;
    if (split) {
        BandPool &pool = Pool();
        if (pool.TryRun(rows, bands, threads - 1, run))
            return;
    }
    // One thread, or the helpers are busy with another thread's pass: this
    // thread does the work rather than wait for them.
    struct InBandHere {
        InBandHere() { InBand = true; }
        ~InBandHere() { InBand = false; }
    } inBand;
    RunHere(rows, bands, run);
}

void SetRowBandThreads(int threads)
{
    ThreadLimit.store(std::clamp(threads, 0, MaxRowBandThreads));
}

int RowBandThreads()
{
    const int limit = ThreadLimit.load();
    return limit > 0 ? limit : DefaultThreads();
}

double RowBandWatch::StageFraction() const
{
    const long long rows = Rows.load();
    return rows > 0 ? std::clamp(static_cast<double>(RowsDone.load()) / static_cast<double>(rows), 0.0, 1.0) : 0.0;
}

double RowBandWatch::Fraction() const
{
    const double from = StageFrom.load(), to = StageTo.load();
    return std::clamp(from + (to - from) * StageFraction(), 0.0, 1.0);
}

RowBandScope::RowBandScope(RowBandWatch &watch)
    : Outer(Watch)
{
    Watch = &watch;
}

RowBandScope::~RowBandScope()
{
    Watch = Outer;
}

void BeginRowBandStage(int stage, int stages, double from, double to)
{
    if (!Watch)
        return;
    stages = std::max(stages, 1);
    if (from < 0 || to < from) {
        from = static_cast<double>(stage) / stages;
        to = static_cast<double>(stage + 1) / stages;
    }
    Watch->Stages.store(stages);
    Watch->Stage.store(stage);
    Watch->StageFrom.store(from);
    Watch->StageTo.store(to);
    Watch->Rows.store(0);
    Watch->RowsDone.store(0);
}

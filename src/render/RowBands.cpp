#include "RowBands.h"

#include <algorithm>
#include <atomic>
#include <chrono>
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

std::atomic<RowBandClock> BandClock{nullptr};

// Seconds on the bands' clock.
double BandSeconds()
{
    if (const RowBandClock clock = BandClock.load())
        return clock();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// True on a thread while it runs a band: a band that splits its own work
// runs it on its own thread.
thread_local bool InBand = false;

// The watch held on this thread, if any.
thread_local RowBandWatch *Watch = nullptr;

// The stop flag of the watched pass this thread works for: on the thread
// that holds the watch, and on a helper while it runs one of the pass's bands.
thread_local const std::atomic<bool> *StopFlag = nullptr;

// Sets this thread's stop flag for its life.
class StopFlagHere {
public:
    explicit StopFlagHere(const std::atomic<bool> *flag) : Outer(StopFlag) { StopFlag = flag; }
    ~StopFlagHere() { StopFlag = Outer; }
    StopFlagHere(const StopFlagHere &) = delete;
    StopFlagHere &operator=(const StopFlagHere &) = delete;

private:
    const std::atomic<bool> *Outer;
};

// A watched pass has at least this many bands, so that its progress moves in
// small steps however fast its rows are.
constexpr int WatchedBands = 64;

// How the rows of a pass are dealt out: `Bands` bands of about equal rows,
// taken in order; or, with Bands 0, bands sized by their time (see
// RowBandWatch), of at most MostRows rows.
struct RowDeal {
    int Rows = 0;
    int Bands = 0;
    int MostRows = 1;
    // Where given, band i is rows [Starts[i], Starts[i + 1]) (Bands + 1 of
    // them) rather than of equal rows.
    const std::vector<int> *Starts = nullptr;
};

// The first row of band `index` of `deal`'s Bands.
int BandStart(const RowDeal &deal, long long index)
{
    if (deal.Starts)
        return (*deal.Starts)[static_cast<std::size_t>(index)];
    return static_cast<int>(deal.Rows * index / deal.Bands);
}

// The rows of the next band a thread takes, from the band just run (`rows`
// rows that took `seconds`): twice as many while a band takes under half of
// RowBandTime, half as many when one takes longer than it.
int NextBandRows(int rows, double seconds, int mostRows)
{
    if (seconds < RowBandTime / 2)
        return std::min(mostRows, 2 * rows);
    if (seconds > RowBandTime)
        return std::max(1, rows / 2);
    return rows;
}

// Takes bands of `deal` until none is left, `next` counting the bands taken
// (equal bands) or the rows (timed bands), and runs each. A band that
// throws is handed to `failed` with its first row, when there is one;
// without, the failure leaves at once. Returns the rows run.
template <class Failed>
long long TakeBandsOf(const RowDeal &deal, std::atomic<long long> &next, const std::function<void(int, int)> &band,
                      Failed &&failed)
{
    long long taken = 0;
    const auto run = [&](int first, int end) {
        try {
            band(first, end);
        } catch (...) {
            failed(first, std::current_exception());
        }
        taken += end - first;
    };
    if (deal.Bands > 0) {
        for (long long index = next.fetch_add(1); index < deal.Bands; index = next.fetch_add(1))
            run(BandStart(deal, index), BandStart(deal, index + 1));
        return taken;
    }
    int rows = 1;
    for (long long first = next.fetch_add(rows); first < deal.Rows; first = next.fetch_add(rows)) {
        const int end = static_cast<int>(std::min<long long>(deal.Rows, first + rows));
        const double begun = BandSeconds();
        run(static_cast<int>(first), end);
        rows = NextBandRows(rows, BandSeconds() - begun, deal.MostRows);
    }
    return taken;
}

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

    // Runs the bands of `deal` on the calling thread and up to `helpers`
    // helpers; the failure of the band of the lowest rows is rethrown. False,
    // with nothing run, while another thread's pass holds the pool.
    bool TryRun(const RowDeal &deal, int helpers, const std::function<void(int, int)> &band)
    {
        const std::unique_lock running(running_, std::try_to_lock);
        if (!running.owns_lock())
            return false;
        Grow(helpers);
        {
            const std::lock_guard lock(mutex_);
            band_ = &band;
            deal_ = deal;
            next_.store(0);
            unfinished_ = deal.Rows;
            failure_ = nullptr;
            failureRow_ = deal.Rows;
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
        if (failure_)
            std::rethrow_exception(failure_);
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

    // Bands taken until none is left; unfinished_ counts their rows.
    void TakeBands()
    {
        InBand = true;
        const long long finished = TakeBandsOf(deal_, next_, *band_, [this](int first, std::exception_ptr failure) {
            const std::lock_guard lock(mutex_);
            if (first < failureRow_) {
                failureRow_ = first;
                failure_ = std::move(failure);
            }
        });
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
    int invited_ = 0;          // helpers asked to join this pass that have not yet started
    int active_ = 0;           // helpers taking bands of this pass
    long long unfinished_ = 0; // rows not yet done
    const std::function<void(int, int)> *band_ = nullptr;
    RowDeal deal_;
    std::atomic<long long> next_{0}; // bands or rows taken
    std::exception_ptr failure_;     // of the band of the lowest rows that failed
    int failureRow_ = 0;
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

// The bands one after another on the calling thread; the first failure
// leaves at once.
void RunHere(const RowDeal &deal, const std::function<void(int, int)> &band)
{
    std::atomic<long long> next{0};
    TakeBandsOf(deal, next, band, [](int, std::exception_ptr failure) { std::rethrow_exception(failure); });
}
} // namespace

namespace {
// Runs `band` over `deal`'s rows: watched, split over `threads` threads
// (the calling one among them) where `split`, otherwise on this thread.
void RunDeal(RowDeal deal, bool split, int threads, const std::function<void(int, int)> &band)
{
    const int rows = deal.Rows;
    RowBandWatch *watch = InBand ? nullptr : Watch;
    if (!split && !watch) {
        band(0, rows);
        return;
    }
    if (!split) {
        deal.Bands = 1;
        deal.Starts = nullptr;
    }
    std::function<void(int, int)> watched;
    if (watch) {
        deal.Bands = 0;
        deal.MostRows = std::max(1, rows / WatchedBands);
        watch->Rows.store(rows);
        watch->RowsDone.store(0);
        watched = [watch, &band](int first, int end) {
            if (watch->Stop.load())
                throw RowBandsStopped();
            {
                const StopFlagHere flag(&watch->Stop);
                band(first, end);
            }
            if (watch->Stop.load())
                throw RowBandsStopped();
            watch->RowsDone.fetch_add(end - first);
        };
    }
    const std::function<void(int, int)> &run = watch ? watched : band;
    if (split) {
        BandPool &pool = Pool();
        if (pool.TryRun(deal, threads - 1, run))
            return;
    }
    // One thread, or the helpers are busy with another thread's pass: this
    // thread does the work rather than wait for them.
    struct InBandHere {
        InBandHere() { InBand = true; }
        ~InBandHere() { InBand = false; }
    } inBand;
    RunHere(deal, run);
}
} // namespace

void ForEachRowBand(int rows, double costPerRow, const std::function<void(int firstRow, int endRow)> &band)
{
    if (rows <= 0)
        return;
    const int threads = RowBandThreads();
    const bool split = threads > 1 && !InBand && rows * costPerRow > SplitAbove && rows >= 2;
    // Several bands a thread, so that a thread with cheap rows (sky, or
    // the square's edge) takes more of them.
    RunDeal(RowDeal{rows, split ? std::min(rows, 4 * threads) : 1}, split, threads, band);
}

void ForEachRowBand(const std::vector<double> &rowCosts, const std::function<void(int firstRow, int endRow)> &band)
{
    const int rows = static_cast<int>(rowCosts.size());
    if (rows <= 0)
        return;
    double total = 0;
    for (const double cost : rowCosts)
        total += cost;
    const int threads = std::min(RowBandThreads(), static_cast<int>(std::min(1e6, total / RowBandThreadWork)));
    const bool split = threads > 1 && !InBand && total > RowBandSplitAbove && rows >= 2;
    std::vector<int> starts;
    RowDeal deal{rows, 1};
    if (split) {
        // Bands of equal cost, several a thread, so that one whose rows
        // cost more than estimated holds up no other.
        starts = RowBandStarts(rowCosts, std::min(rows, 4 * threads));
        deal.Bands = static_cast<int>(starts.size()) - 1;
        deal.Starts = &starts;
    }
    RunDeal(deal, split, threads, band);
}

std::vector<int> RowBandStarts(const std::vector<double> &rowCosts, int bands)
{
    const int rows = static_cast<int>(rowCosts.size());
    std::vector<int> starts{0};
    if (rows == 0)
        return starts;
    double total = 0;
    for (const double cost : rowCosts)
        total += std::max(0.0, cost);
    bands = std::clamp(bands, 1, rows);
    if (!(total > 0)) { // the costs tell nothing: bands of equal rows
        for (int band = 1; band < bands; ++band)
            starts.push_back(static_cast<int>(static_cast<long long>(rows) * band / bands));
        starts.push_back(rows);
        return starts;
    }
    // Band b ends at the first row where the cost so far reaches b / bands
    // of the whole.
    double before = 0;
    int band = 1;
    for (int row = 0; row < rows && band < bands; ++row) {
        before += std::max(0.0, rowCosts[static_cast<std::size_t>(row)]);
        if (before >= total * band / bands) {
            if (row + 1 > starts.back() && row + 1 < rows)
                starts.push_back(row + 1);
            while (band < bands && before >= total * band / bands)
                ++band;
        }
    }
    starts.push_back(rows);
    return starts;
}

std::vector<double> SampledRowCosts(int rows, int samples, const std::function<double(int row)> &costOf)
{
    std::vector<double> costs(static_cast<std::size_t>(std::max(rows, 0)));
    if (rows <= 0)
        return costs;
    samples = std::clamp(samples, 2, std::max(rows, 2));
    int last = 0;
    double lastCost = costOf(0);
    costs[0] = lastCost;
    for (int k = 1; k < samples && last < rows - 1; ++k) {
        const int row = static_cast<int>(static_cast<long long>(rows - 1) * k / (samples - 1));
        if (row <= last)
            continue;
        const double cost = costOf(row);
        for (int r = last + 1; r <= row; ++r)
            costs[static_cast<std::size_t>(r)] = lastCost + (cost - lastCost) * (r - last) / (row - last);
        last = row;
        lastCost = cost;
    }
    return costs;
}

bool RowBandsStopping()
{
    const std::atomic<bool> *stop = StopFlag;
    return stop != nullptr && stop->load(std::memory_order_relaxed);
}

void CheckRowBandStop()
{
    if (RowBandsStopping())
        throw RowBandsStopped();
}

double RowBandSeconds()
{
    return BandSeconds();
}

void SetRowBandClock(RowBandClock clock)
{
    BandClock.store(clock);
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
    , OuterStop(StopFlag)
{
    Watch = &watch;
    StopFlag = &watch.Stop;
}

RowBandScope::~RowBandScope()
{
    Watch = Outer;
    StopFlag = OuterStop;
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

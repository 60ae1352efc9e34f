#include "RowBands.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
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

    int Helpers() const { return static_cast<int>(threads_.size()); }

    // Runs `bands` bands of `rows` rows on the calling thread and up to
    // `helpers` helpers; the failure of the lowest failing band is rethrown.
    void Run(int rows, int bands, int helpers, const std::function<void(int, int)> &band)
    {
        const std::lock_guard running(running_);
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

BandPool &Pool()
{
    static BandPool pool(Cores() - 1);
    return pool;
}
} // namespace

void ForEachRowBand(int rows, double costPerRow, const std::function<void(int firstRow, int endRow)> &band)
{
    if (rows <= 0)
        return;
    const int limit = ThreadLimit.load();
    const int threads = std::min(limit > 0 ? limit : Cores(), Cores());
    if (threads <= 1 || InBand || !(rows * costPerRow > SplitAbove) || rows < 2) {
        band(0, rows);
        return;
    }
    BandPool &pool = Pool();
    const int helpers = std::min(threads - 1, pool.Helpers());
    // Several bands a thread, so that a thread with cheap rows (sky, or
    // the square's edge) takes more of them.
    const int bands = std::min(rows, 4 * (helpers + 1));
    pool.Run(rows, bands, helpers, band);
}

void SetRowBandThreads(int threads)
{
    ThreadLimit.store(std::max(threads, 0));
}

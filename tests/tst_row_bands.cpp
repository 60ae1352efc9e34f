#include "Errors.h"
#include "RowBands.h"
#include "Sampling.h"
#include "SamplingPasses.h"
#include "SamplingPictures.h"
#include "TestTextures.h"
#include "ViewState.h"

#include <QScopeGuard>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

// Bands of rows on helper threads: every row once, failures passed back,
// and a pass split over the cores draws the same bytes as one thread.
class TestRowBands : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { SetRowBandThreads(0); }
    void everyRowOnce_data();
    void everyRowOnce();
    void failureOfTheLowestBand();
    void bandThatSplitsAgain();
    void splitPassSameBytes_data();
    void splitPassSameBytes();
    void watchedPassCountsItsRows_data();
    void watchedPassCountsItsRows();
    void watchedPassStopsAtTheNextBand_data();
    void watchedPassStopsAtTheNextBand();
    void rowsAfterAStopBoundedWhateverTheEstimate_data();
    void rowsAfterAStopBoundedWhateverTheEstimate();
    void stopSeenWithinBandsOnEveryThread();
    void costlyRowStopsBetweenItsPixels();
    void everyModeStopsWhenStopped_data();
    void everyModeStopsWhenStopped();
    void busyPoolDoesNotHoldAnotherThread();
    void everyThreadCountSameBytes_data();
    void everyThreadCountSameBytes();
    void bandsOfEqualCost_data();
    void bandsOfEqualCost();
    void rowCostsEveryRowOnce_data();
    void rowCostsEveryRowOnce();
    void grazingBandsShareTheDrawnPixels_data();
    void grazingBandsShareTheDrawnPixels();
    void filteredPassWhiteWhenItThrows();
};

void TestRowBands::everyRowOnce_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<double>("costPerRow");
    QTest::addColumn<int>("threads");
    QTest::newRow("cheap: one band") << 600 << 100.0 << 0;
    QTest::newRow("costly, all cores") << 4800 << 5000.0 << 0;
    QTest::newRow("costly, one thread") << 4800 << 5000.0 << 1;
    QTest::newRow("costly, fewer rows than bands") << 3 << 1e7 << 0;
    QTest::newRow("one row") << 1 << 1e9 << 0;
    QTest::newRow("no rows") << 0 << 1e9 << 0;
}

void TestRowBands::everyRowOnce()
{
    QFETCH(int, rows);
    QFETCH(double, costPerRow);
    QFETCH(int, threads);
    SetRowBandThreads(threads);
    std::vector<std::atomic<int>> visits(static_cast<std::size_t>(rows));
    std::atomic<int> bands{0};
    std::atomic<bool> outOfRange{false};
    ForEachRowBand(rows, costPerRow, [&](int first, int end) {
        if (!(0 <= first && first < end && end <= rows)) {
            outOfRange = true;
            return;
        }
        ++bands;
        for (int row = first; row < end; ++row)
            ++visits[static_cast<std::size_t>(row)];
    });
    QVERIFY(!outOfRange);
    for (int row = 0; row < rows; ++row)
        QCOMPARE(visits[static_cast<std::size_t>(row)].load(), 1);
    const bool split = rows * costPerRow > 2e6 && rows > 1 && threads != 1 && RowBandThreads() > 1;
    QCOMPARE(bands.load() > 1, split);
}

void TestRowBands::failureOfTheLowestBand()
{
    // Every band fails; the caller sees the failure of the top rows, and the
    // pool serves the next pass as usual.
    try {
        ForEachRowBand(1000, 1e5, [](int first, int) { throw std::runtime_error(std::to_string(first)); });
        QFAIL("no failure raised");
    } catch (const std::runtime_error &error) {
        QCOMPARE(QString(error.what()), QString("0"));
    }
    std::atomic<int> rows{0};
    ForEachRowBand(1000, 1e5, [&](int first, int end) { rows += end - first; });
    QCOMPARE(rows.load(), 1000);
}

void TestRowBands::bandThatSplitsAgain()
{
    // A band that splits its own work runs it on its own thread, rather than
    // waiting for a pool that is busy with its caller.
    std::atomic<int> inner{0};
    ForEachRowBand(100, 1e5, [&](int first, int end) {
        ForEachRowBand(end - first, 1e7, [&](int a, int b) { inner += b - a; });
    });
    QCOMPARE(inner.load(), 100);
}

void TestRowBands::splitPassSameBytes_data()
{
    QTest::addColumn<double>("alfa");
    QTest::addColumn<double>("beta");
    QTest::addColumn<double>("distance");
    QTest::addColumn<double>("window");
    QTest::newRow("default view") << 30.0 << 25.0 << 50.0 << 0.1;
    QTest::newRow("horizon across the image") << 45.0 << 2.0 << 10.0 << 4.0;
}

void TestRowBands::splitPassSameBytes()
{
    QFETCH(double, alfa);
    QFETCH(double, beta);
    QFETCH(double, distance);
    QFETCH(double, window);
    // Large enough to be split: about 2.6 ms of rows at one thread's pace.
    const Bitmap texture = SelfNamingTexture(256, 256);
    const auto render = [&](int threads) {
        SetRowBandThreads(threads);
        ViewState view = SquareWindowView(alfa, beta, distance, window);
        view.SetImageSize(1800, 1600);
        view.FillImage(1, 2, 3);
        view.RenderPlane(&texture);
        return view;
    };
    const ViewState one = render(1);
    const ViewState all = render(0);
    QVERIFY(one.Image == all.Image);
    ViewState reference = SquareWindowView(alfa, beta, distance, window);
    reference.SetImageSize(1800, 1600);
    reference.RenderPlaneReference(&texture);
    QVERIFY(reference.Image == all.Image);
    QCOMPARE(all.TexelR, one.TexelR);
    QCOMPARE(all.TexelG, one.TexelG);
    QCOMPARE(all.TexelB, one.TexelB);
    QVERIFY(std::memcmp(&all.PlaneX, &one.PlaneX, sizeof(double)) == 0);
    QVERIFY(std::memcmp(&all.PlaneY, &one.PlaneY, sizeof(double)) == 0);
}

void TestRowBands::watchedPassCountsItsRows_data()
{
    QTest::addColumn<int>("threads");
    QTest::newRow("all cores") << 0;
    QTest::newRow("one thread") << 1;
}

void TestRowBands::watchedPassCountsItsRows()
{
    QFETCH(int, threads);
    SetRowBandThreads(threads);
    RowBandWatch watch;
    const RowBandScope watched(watch);
    BeginRowBandStage(1, 2);
    // 0.4 s of work as the caller estimates it: bands small enough to stop
    // soon, also on one thread.
    std::atomic<int> bands{0};
    std::vector<std::atomic<int>> visits(2000);
    ForEachRowBand(2000, 2e5, [&](int first, int end) {
        ++bands;
        for (int row = first; row < end; ++row)
            ++visits[static_cast<std::size_t>(row)];
    });
    for (const std::atomic<int> &visit : visits)
        QCOMPARE(visit.load(), 1);
    QVERIFY(bands.load() >= 20);
    QCOMPARE(watch.RowsDone.load(), 2000LL);
    QCOMPARE(watch.StageFraction(), 1.0);
    QCOMPARE(watch.Fraction(), 1.0);
    // A stage given its share of the whole: the first tenth, done.
    BeginRowBandStage(0, 2, 0, 0.1);
    QCOMPARE(watch.Fraction(), 0.0);
    ForEachRowBand(100, 1e6, [](int, int) {});
    QCOMPARE(watch.Fraction(), 0.1);
    // A band that splits again is part of its band: it counts nothing more.
    ForEachRowBand(10, 1e9, [&](int first, int end) { ForEachRowBand(end - first, 1e9, [](int, int) {}); });
    QCOMPARE(watch.RowsDone.load(), 10LL);
}

void TestRowBands::watchedPassStopsAtTheNextBand_data()
{
    watchedPassCountsItsRows_data();
}

void TestRowBands::watchedPassStopsAtTheNextBand()
{
    QFETCH(int, threads);
    SetRowBandThreads(threads);
    RowBandWatch watch;
    const RowBandScope watched(watch);
    std::atomic<int> rows{0};
    bool stopped = false;
    try {
        ForEachRowBand(4000, 1e6, [&](int first, int end) {
            rows += end - first;
            watch.Stop.store(true); // as another thread would, while the pass runs
        });
    } catch (const RowBandsStopped &) {
        stopped = true;
    }
    QVERIFY(stopped);
    // The bands under way when the flag was set end, uncounted (a band may
    // end early once it sees the stop); no other begins.
    QVERIFY(rows.load() > 0);
    QVERIFY2(rows.load() < 4000 / 4, qPrintable(QString::number(rows.load())));
    QCOMPARE(watch.RowsDone.load(), 0LL);
    // Unwatched, the next pass runs in full.
    watch.Stop.store(false);
    rows = 0;
    ForEachRowBand(4000, 1e6, [&](int first, int end) { rows += end - first; });
    QCOMPARE(rows.load(), 4000);
}

void TestRowBands::rowsAfterAStopBoundedWhateverTheEstimate_data()
{
    QTest::addColumn<int>("threads");
    QTest::addColumn<double>("costPerRow"); // ns, the caller's estimate: a thousandth of the truth or less
    QTest::newRow("one thread, estimated a millionth") << 1 << 1.0;
    QTest::newRow("four threads, estimated a thousandth") << 4 << 1e3;
}

namespace {
// A clock of each thread's own, which its rows advance: a row "takes" the
// time the test says, on any machine, without spending it.
thread_local double RowClock = 0;
double ReadRowClock()
{
    return RowClock;
}
} // namespace

// Rows that take a millisecond each on the bands' clock, which the estimate
// says are cheap, and bands that do not ask for the stop themselves: the
// bands are sized by their time, so that once the stop is set each thread
// begins at most the rows of about RowBandTime (bands of equal rows by the
// estimate would hold some sixty rows).
void TestRowBands::rowsAfterAStopBoundedWhateverTheEstimate()
{
    QFETCH(int, threads);
    QFETCH(double, costPerRow);
    SetRowBandThreads(threads);
    SetRowBandClock(ReadRowClock);
    const auto steadyClock = qScopeGuard([] { SetRowBandClock(nullptr); });
    RowBandWatch watch;
    const RowBandScope watched(watch);
    constexpr double rowTime = 0.001; // seconds
    std::atomic<int> begun{0}, begunAfterStop{0};
    bool stopped = false;
    try {
        ForEachRowBand(4000, costPerRow, [&](int first, int end) {
            for (int row = first; row < end; ++row) {
                if (watch.Stop.load())
                    ++begunAfterStop;
                if (++begun == 40)
                    watch.Stop.store(true); // as another thread would, part way through
                RowClock += rowTime;
            }
        });
    } catch (const RowBandsStopped &) {
        stopped = true;
    }
    QVERIFY(stopped);
    // A band of n rows takes n ms; it doubles only while it takes under
    // RowBandTime / 2.
    const int mostRowsABand = static_cast<int>(RowBandTime / rowTime);
    QVERIFY2(begunAfterStop.load() <= threads * mostRowsABand,
             qPrintable(QString("%1 rows begun after the stop on %2 threads").arg(begunAfterStop.load()).arg(threads)));
    QVERIFY(begun.load() < 4000);
    QVERIFY(watch.RowsDone.load() <= 40);
}

// A band under way on a helper thread sees the stop while it runs, as the
// thread that holds the watch does; a thread that holds none never sees it.
void TestRowBands::stopSeenWithinBandsOnEveryThread()
{
    SetRowBandThreads(2);
    RowBandWatch watch;
    const RowBandScope watched(watch);
    const std::thread::id mine = std::this_thread::get_id();
    std::mutex mutex;
    std::condition_variable changed;
    bool otherBegun = false;
    std::atomic<int> seenOnTheHelper{0}, notSeen{0};
    bool stopped = false;
    try {
        // Two rows split over two threads, a band of one row each. This
        // thread's band waits for the helper's, then stops the pass; the
        // helper's is a row that never ends unless it sees the stop.
        ForEachRowBand(2, 1e7, [&](int, int) {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            if (std::this_thread::get_id() == mine) {
                std::unique_lock lock(mutex);
                if (changed.wait_until(lock, deadline, [&] { return otherBegun; }))
                    watch.Stop.store(true);
                return;
            }
            {
                const std::lock_guard lock(mutex);
                otherBegun = true;
            }
            changed.notify_all();
            while (std::chrono::steady_clock::now() < deadline) {
                const bool set = watch.Stop.load();
                if (RowBandsStopping()) {
                    ++seenOnTheHelper;
                    return;
                }
                notSeen += set ? 1 : 0;
                std::this_thread::yield();
            }
        });
    } catch (const RowBandsStopped &) {
        stopped = true;
    }
    QVERIFY(stopped);
    QCOMPARE(seenOnTheHelper.load(), 1);
    QCOMPARE(notSeen.load(), 0);
    QCOMPARE(watch.RowsDone.load(), 0LL);
    // On the watch's own thread, outside any band, too.
    QVERIFY(RowBandsStopping());
    QVERIFY_THROWS_EXCEPTION(RowBandsStopped, CheckRowBandStop());
    bool elsewhere = true;
    std::thread([&] {
        elsewhere = RowBandsStopping();
        CheckRowBandStop();
    }).join();
    QVERIFY(!elsewhere);
}

// EWA at the horizon with the finest bias and the widest cap: one row of
// this view reads for seconds, far beyond what its estimate says. Stopped,
// the row ends after at most one group of four pixels.
void TestRowBands::costlyRowStopsBetweenItsPixels()
{
    const Bitmap texture = SelfNamingTexture(256, 256);
    ViewState view = SquareWindowView(30, 2, 12, 0.1);
    view.SetImageSize(2048, 2048);
    view.PreparePass();
    SamplingOptions ewa;
    ewa.Mode = SamplingMode::Ewa;
    ewa.MaxAniso = 16;
    ewa.LodBias = -4;
    ewa.Repeat = true;
    MipPyramid pyramid;
    pyramid.Build(texture, false);
    constexpr int row = 672; // where the ellipses are largest
    const auto drawn = [](const Bitmap &line) {
        int pixels = 0;
        for (int column = 0; column < line.Width(); ++column)
            pixels += At(line, column, 0) == Bgr{255, 255, 255} ? 0 : 1;
        return pixels;
    };
    // The pixels the row covers, as the cheap bilinear filter draws them (the
    // texture has no white texel).
    SamplingOptions bilinear = ewa;
    bilinear.Mode = SamplingMode::Bilinear;
    const auto white = [](Bitmap &line) { std::memset(line.ScanLine(0), 255, 3 * std::size_t(line.Width())); };
    Bitmap covered(2048, 1);
    white(covered);
    RenderFilteredRows(view, bilinear, pyramid, row, row + 1, covered, row);
    QVERIFY(drawn(covered) > 1000);

    RowBandWatch watch;
    const RowBandScope watched(watch);
    watch.Stop.store(true);
    Bitmap stopped(2048, 1);
    white(stopped);
    try {
        RenderFilteredRows(view, ewa, pyramid, row, row + 1, stopped, row);
    } catch (const RowBandsStopped &) {
    }
    QVERIFY2(drawn(stopped) <= 4, qPrintable(QString::number(drawn(stopped))));
}

void TestRowBands::everyModeStopsWhenStopped_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("repeat");
    for (const SamplingMode mode : AllSamplingModes)
        for (const bool repeat : {false, true})
            QTest::newRow(qPrintable(QString("%1%2").arg(SamplingModeName(mode).data(), repeat ? ", tiled" : "")))
                << int(mode) << repeat;
}

// A watched pass of any mode, the forward one that is no band pass
// included, throws once its stop is set.
void TestRowBands::everyModeStopsWhenStopped()
{
    QFETCH(int, mode);
    QFETCH(bool, repeat);
    SamplingOptions options;
    options.Mode = static_cast<SamplingMode>(mode);
    options.Repeat = repeat;
    const Bitmap texture = SelfNamingTexture(64, 48);
    ViewState view = SquareWindowView(40, 12, 30, 0.1);
    view.SetImageSize(960, 720);
    MipPyramid pyramid;
    RowBandWatch watch;
    const RowBandScope watched(watch);
    watch.Stop.store(true);
    QVERIFY_THROWS_EXCEPTION(RowBandsStopped, RenderSampled(view, &texture, options, pyramid));
}

void TestRowBands::busyPoolDoesNotHoldAnotherThread()
{
    if (RowBandThreads() < 2)
        QSKIP("one thread: no pool to hold");
    // A pass on another thread holds the pool and waits, inside its bands,
    // until this thread's own split pass has run: were this one to wait for
    // the pool, neither would end.
    std::mutex mutex;
    std::condition_variable changed;
    bool holding = false, mineDone = false;
    std::thread other([&] {
        ForEachRowBand(64, 1e6, [&](int, int) {
            std::unique_lock lock(mutex);
            holding = true;
            changed.notify_all();
            changed.wait(lock, [&] { return mineDone; });
        });
    });
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return holding; });
    }
    std::atomic<int> rows{0};
    ForEachRowBand(600, 1e6, [&](int first, int end) { rows += end - first; });
    {
        const std::lock_guard lock(mutex);
        mineDone = true;
    }
    changed.notify_all();
    other.join();
    QCOMPARE(rows.load(), 600);
}

void TestRowBands::everyThreadCountSameBytes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("repeat");
    QTest::addColumn<bool>("linearLight");
    QTest::addColumn<bool>("heatMap");
    for (const SamplingMode mode : AllSamplingModes)
        QTest::newRow(SamplingModeName(mode).data()) << int(mode) << false << false << false;
    QTest::newRow("ewa, tiled, linear light") << int(SamplingMode::Ewa) << true << true << false;
    QTest::newRow("heat map of mipmap, tiled") << int(SamplingMode::Mipmap) << true << false << true;
    QTest::newRow("heat map of affine") << int(SamplingMode::Affine) << false << false << true;
}

// The thread count never shows in a picture: 2, 7 and 64 threads (more than
// most machines have cores) draw what one thread draws, to the byte.
void TestRowBands::everyThreadCountSameBytes()
{
    QFETCH(int, mode);
    QFETCH(bool, repeat);
    QFETCH(bool, linearLight);
    QFETCH(bool, heatMap);
    SamplingOptions options;
    options.Mode = static_cast<SamplingMode>(mode);
    options.Repeat = repeat;
    options.LinearLight = linearLight;
    const Bitmap texture = SelfNamingTexture(64, 48);
    // The one-thread picture drawn over a white image, the others over
    // another colour: every pixel is written, the white ones included.
    const auto render = [&](int threads, std::uint8_t before) {
        SetRowBandThreads(threads);
        ViewState view = SquareWindowView(40, 12, 30, 0.1);
        view.SetImageSize(960, 720);
        MipPyramid pyramid;
        if (heatMap) {
            RenderErrorPicture(view, &texture, OneModePicture(options), pyramid);
        } else {
            view.FillImage(before, 2, 3);
            RenderSampled(view, &texture, options, pyramid);
        }
        return view.Image;
    };
    const Bitmap one = render(1, 255);
    QVERIFY2(render(1, 1) == one, "one thread over another colour differs");
    for (const int threads : {2, 7, 64})
        QVERIFY2(render(threads, 1) == one, qPrintable(QString("%1 threads differ from one").arg(threads)));
}

void TestRowBands::bandsOfEqualCost_data()
{
    QTest::addColumn<std::vector<double>>("costs");
    QTest::addColumn<int>("bands");
    const auto rows = [](int count, auto cost) {
        std::vector<double> costs(static_cast<std::size_t>(count));
        for (int row = 0; row < count; ++row)
            costs[static_cast<std::size_t>(row)] = cost(row);
        return costs;
    };
    QTest::newRow("equal rows") << rows(1080, [](int) { return 1000.0; }) << 32;
    // A grazing view: sky, then a few rows of ground growing wider.
    QTest::newRow("ground in the last rows") << rows(1080, [](int r) { return r < 930 ? 150.0 : 150.0 + 900.0 * (r - 929); }) << 32;
    QTest::newRow("one costly row") << rows(600, [](int r) { return r == 417 ? 1e9 : 10.0; }) << 16;
    QTest::newRow("nothing to do") << rows(600, [](int) { return 0.0; }) << 8;
    QTest::newRow("more bands than rows") << rows(3, [](int r) { return 1.0 + r; }) << 8;
    QTest::newRow("one row") << rows(1, [](int) { return 5.0; }) << 4;
}

// Bands of about equal cost: every row in one band, none empty, and no
// band over its share by more than one row's cost.
void TestRowBands::bandsOfEqualCost()
{
    QFETCH(std::vector<double>, costs);
    QFETCH(int, bands);
    const std::vector<int> starts = RowBandStarts(costs, bands);
    const int rows = static_cast<int>(costs.size());
    QCOMPARE(starts.front(), 0);
    QCOMPARE(starts.back(), rows);
    QVERIFY(static_cast<int>(starts.size()) - 1 <= std::min(bands, rows));
    double total = 0, largest = 0;
    for (const double cost : costs) {
        total += cost;
        largest = std::max(largest, cost);
    }
    for (std::size_t b = 0; b + 1 < starts.size(); ++b) {
        QVERIFY2(starts[b] < starts[b + 1], qPrintable(QString("band %1 is empty").arg(b)));
        double cost = 0;
        for (int row = starts[b]; row < starts[b + 1]; ++row)
            cost += costs[static_cast<std::size_t>(row)];
        QVERIFY2(cost <= total / bands + largest + 1e-6 * total,
                 qPrintable(QString("band %1 costs %2 of %3").arg(b).arg(cost).arg(total)));
    }
    if (largest <= total / bands && rows >= bands)
        QCOMPARE(static_cast<int>(starts.size()) - 1, bands);
}

void TestRowBands::rowCostsEveryRowOnce_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<double>("costPerRow");
    QTest::addColumn<int>("threads");
    QTest::newRow("cheap: one band") << 600 << 0.9 * RowBandSplitAbove / 600 << 0;
    QTest::newRow("costly, all cores") << 4800 << 5000.0 << 0;
    QTest::newRow("work for three threads") << 600 << 3.5 * RowBandThreadWork / 600 << 0;
    QTest::newRow("costly, 7 threads") << 4800 << 5000.0 << 7;
    QTest::newRow("costly, one thread") << 4800 << 5000.0 << 1;
    QTest::newRow("costly, fewer rows than bands") << 3 << 1e7 << 0;
    QTest::newRow("no rows") << 0 << 1e9 << 0;
}

// A pass of row costs: every row once, split exactly when its cost pays,
// over no more threads than its work asks for.
void TestRowBands::rowCostsEveryRowOnce()
{
    QFETCH(int, rows);
    QFETCH(double, costPerRow);
    QFETCH(int, threads);
    SetRowBandThreads(threads);
    // The costs fall along the rows, as a view's ground does toward the horizon.
    std::vector<double> costs(static_cast<std::size_t>(rows));
    double total = 0;
    for (int row = 0; row < rows; ++row)
        total += costs[static_cast<std::size_t>(row)] = costPerRow * 2 * (rows - row) / (rows + 1);
    std::vector<std::atomic<int>> visits(static_cast<std::size_t>(rows));
    std::atomic<int> bands{0};
    std::mutex mutex;
    std::vector<std::thread::id> ids;
    ForEachRowBand(costs, [&](int first, int end) {
        QVERIFY(0 <= first && first < end && end <= rows);
        ++bands;
        for (int row = first; row < end; ++row)
            ++visits[static_cast<std::size_t>(row)];
        const std::lock_guard lock(mutex);
        if (std::find(ids.begin(), ids.end(), std::this_thread::get_id()) == ids.end())
            ids.push_back(std::this_thread::get_id());
    });
    for (int row = 0; row < rows; ++row)
        QCOMPARE(visits[static_cast<std::size_t>(row)].load(), 1);
    const bool split = total > RowBandSplitAbove && rows > 1 && RowBandThreads() > 1;
    QCOMPARE(bands.load() > 1, split);
    // The threads the work asks for: the threads that took part (however
    // many the timing let in), and the bands, four a thread, whose number
    // does not depend on the timing.
    const int asked = std::max(1, std::min(RowBandThreads(), int(total / RowBandThreadWork)));
    QVERIFY(static_cast<int>(ids.size()) <= asked);
    QVERIFY2(bands.load() <= 4 * asked, qPrintable(QString("%1 bands for %2 threads").arg(bands.load()).arg(asked)));
}

void TestRowBands::grazingBandsShareTheDrawnPixels_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("repeat");
    QTest::newRow("bilinear") << int(SamplingMode::Bilinear) << false;
    QTest::newRow("anisotropic") << int(SamplingMode::Anisotropic) << false;
    QTest::newRow("ewa") << int(SamplingMode::Ewa) << false;
}

// On a grazing view, where the square covers a few of the rows, the
// filters' bands by cost share out the pixels the pass draws: none draws
// much more than its share (bands of equal rows, five of them drawing
// everything, would draw six times theirs).
void TestRowBands::grazingBandsShareTheDrawnPixels()
{
    QFETCH(int, mode);
    QFETCH(bool, repeat);
    SamplingOptions options;
    options.Mode = static_cast<SamplingMode>(mode);
    options.Repeat = repeat;
    const Bitmap texture = SelfNamingTexture(64, 64);
    ViewState view = SquareWindowView(30, 8, 50, 0.3);
    view.SetImageSize(1920, 1080);
    view.Y1 = -0.3 * 1080 / 1920;
    view.Y2 = -view.Y1;
    MipPyramid pyramid;
    RenderSampled(view, &texture, options, pyramid);
    std::vector<long long> drawn(1080);
    long long all = 0, rowsDrawn = 0;
    for (int row = 0; row < 1080; ++row) {
        const std::uint8_t *line = view.Image.ScanLine(row);
        for (int c = 0; c < 3 * 1920; c += 3)
            drawn[static_cast<std::size_t>(row)] += !(line[c] == 255 && line[c + 1] == 255 && line[c + 2] == 255);
        all += drawn[static_cast<std::size_t>(row)];
        rowsDrawn += drawn[static_cast<std::size_t>(row)] > 0;
    }
    QVERIFY2(rowsDrawn < 1080 / 2, "the view is not grazing");
    constexpr int Bands = 32;
    const std::vector<int> starts = RowBandStarts(FilteredRowCosts(view, options, 64, 64), Bands);
    QCOMPARE(static_cast<int>(starts.size()), Bands + 1);
    for (int b = 0; b < Bands; ++b) {
        long long pixels = 0;
        for (int row = starts[b]; row < starts[b + 1]; ++row)
            pixels += drawn[static_cast<std::size_t>(row)];
        QVERIFY2(pixels < 1.5 * all / Bands,
                 qPrintable(QString("band %1 (rows %2 to %3) draws %4 of %5 pixels")
                                .arg(b).arg(starts[b]).arg(starts[b + 1]).arg(pixels).arg(all)));
    }
}

// A filtered pass makes its own rows white; when the view's geometry fails
// before any band runs, the image is white all the same.
void TestRowBands::filteredPassWhiteWhenItThrows()
{
    const Bitmap texture = SelfNamingTexture(16, 16);
    ViewState view = SquareWindowView(30, 25, 50, 0.1);
    view.X2 = view.X1; // a window of no width
    view.FillImage(1, 2, 3);
    MipPyramid pyramid;
    SamplingOptions options;
    options.Mode = SamplingMode::Mipmap;
    QVERIFY_THROWS_EXCEPTION(TexelError, RenderSampled(view, &texture, options, pyramid));
    ViewState white = view;
    white.FillImage(255, 255, 255);
    QVERIFY(view.Image == white.Image);
}

QTEST_APPLESS_MAIN(TestRowBands)
#include "tst_row_bands.moc"

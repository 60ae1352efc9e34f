#include "RenderWorker.h"

#include <QMutexLocker>

#include <algorithm>
#include <exception>
#include <new>
#include <utility>

TRenderWorker::TRenderWorker(QObject *parent)
    : QThread(parent)
{
    qRegisterMetaType<std::shared_ptr<LabPassResult>>();
    Quiet = new QTimer(this);
    Quiet->setSingleShot(true);
    Quiet->setInterval(QuietMs);
    connect(Quiet, &QTimer::timeout, this, &TRenderWorker::StopAfterQuiet);
}

TRenderWorker::~TRenderWorker()
{
    {
        const QMutexLocker lock(&Mutex);
        Abort = true;
        Watch.Stop.store(true);
        Wake.wakeOne();
    }
    // Waits with the mutex released, as run needs it to see Abort.
    wait();
}

void TRenderWorker::Render(LabPass pass)
{
    const QMutexLocker lock(&Mutex);
    if (Running == 0 && !Waiting) {
        // The picture on screen was the newest until now.
        StaleSince = RowBandSeconds();
        StoppedQuiet = false;
    }
    Waiting = std::move(pass);
    LastAsked = RowBandSeconds();
    if (Running != 0 && !Watch.Stop.load()) {
        if (KeepsPassUnderWay())
            RunningSuperseded = true;
        else
            Watch.Stop.store(true);
    }
    Quiet->start(QuietMs);
    if (!isRunning())
        start();
    else
        Wake.wakeOne();
}

bool TRenderWorker::KeepsPassUnderWay() const
{
    // A render's time, from how far the pass under way has come (at least
    // that, when it has barely begun).
    const double now = RowBandSeconds();
    const double render = (now - RunningSince) / std::max(Watch.Fraction(), 0.05);
    // Stopped (at the end of its band under way), the next picture comes
    // about a render from now: kept when that is later than the window should
    // wait, the longer of FreshPictureSeconds and a render (the render taken
    // half as long again, as views and the machine's load vary).
    return now + RowBandTime + 1.5 * render > StaleSince + std::max(FreshPictureSeconds, render);
}

void TRenderWorker::StopAfterQuiet()
{
    const QMutexLocker lock(&Mutex);
    if (Running == 0 || !Waiting || !RunningSuperseded || StoppedQuiet || Watch.Stop.load())
        return;
    const double quiet = RowBandSeconds() - LastAsked;
    if (quiet < QuietMs / 1000.0) { // the bands' clock is behind the timer's
        Quiet->start(std::max(1, int(QuietMs - 1000 * quiet)));
        return;
    }
    StoppedQuiet = true;
    Watch.Stop.store(true);
}

void TRenderWorker::Cancel()
{
    const QMutexLocker lock(&Mutex);
    Waiting.reset();
    Watch.Stop.store(true);
}

TRenderWorker::Progress TRenderWorker::Now() const
{
    const QMutexLocker lock(&Mutex);
    if (Running == 0)
        return {};
    return {Running, Watch.Stage.load(), Watch.Stages.load(), Watch.StageFraction()};
}

int TRenderWorker::PassesCompleted() const
{
    const QMutexLocker lock(&Mutex);
    return Completed;
}

double TRenderWorker::LastPassSeconds() const
{
    const QMutexLocker lock(&Mutex);
    return LastPass;
}

void TRenderWorker::run()
{
    for (;;) {
        LabPass pass;
        {
            QMutexLocker lock(&Mutex);
            while (!Waiting && !Abort)
                Wake.wait(&Mutex);
            if (Abort)
                return;
            pass = std::move(*Waiting);
            Waiting.reset();
            Running = pass.Number;
            RunningSince = RowBandSeconds();
            RunningSuperseded = false;
            Watch.Stop.store(false);
            Watch.Stage.store(0);
            Watch.Stages.store(1);
            Watch.StageFrom.store(0);
            Watch.StageTo.store(1);
            Watch.Rows.store(0);
            Watch.RowsDone.store(0);
        }
        auto result = std::make_shared<LabPassResult>();
        result->Number = pass.Number;
        result->Picture = pass.Picture;
        bool stopped = false;
        try {
            const RowBandScope watched(Watch);
            result->Facts = RenderLabPicture(pass.View, pass.Texture.get(), pass.Picture, Pyramid);
        } catch (const RowBandsStopped &) {
            stopped = true;
        } catch (const std::bad_alloc &) {
            result->Failure = tr("Not enough memory for this picture");
        } catch (const std::exception &error) {
            result->Failure = QString::fromUtf8(error.what());
        }
        {
            const QMutexLocker lock(&Mutex);
            Running = 0;
            if (!stopped && result->Failure.isEmpty()) {
                ++Completed;
                LastPass = RowBandSeconds() - RunningSince;
            }
            // Stopped, or a cancel came while this one ran to its end.
            if (stopped || Watch.Stop.load() || Abort)
                continue;
            // A newer pass came meanwhile: this one is a view passed through.
            result->Superseded = Waiting.has_value();
            if (result->Superseded && !result->Failure.isEmpty())
                continue;
            StaleSince = RowBandSeconds();
            StoppedQuiet = false;
        }
        result->View = std::move(pass.View);
        emit passFinished(result);
    }
}

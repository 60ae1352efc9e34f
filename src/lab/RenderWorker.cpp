#include "RenderWorker.h"

#include <QMutexLocker>

#include <exception>
#include <new>
#include <utility>

TRenderWorker::TRenderWorker(QObject *parent)
    : QThread(parent)
{
    qRegisterMetaType<std::shared_ptr<LabPassResult>>();
}

TRenderWorker::~TRenderWorker()
{
    {
        const QMutexLocker lock(&Mutex);
        Abort = true;
        Watch.Stop.store(true);
        Wake.wakeOne();
    }
    wait();
}

void TRenderWorker::Render(LabPass pass)
{
    const QMutexLocker lock(&Mutex);
    Waiting = std::move(pass);
    Watch.Stop.store(true);
    if (!isRunning())
        start();
    else
        Wake.wakeOne();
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
            if (!stopped && result->Failure.isEmpty())
                ++Completed;
            // A newer pass, or a cancel, came while this one ran to its end.
            if (stopped || Waiting || Watch.Stop.load() || Abort)
                continue;
        }
        result->View = std::move(pass.View);
        emit passFinished(result);
    }
}

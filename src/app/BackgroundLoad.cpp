#include "BackgroundLoad.h"

#include "Errors.h"

#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QThread>

#include <exception>
#include <memory>
#include <new>

Bitmap LoadOffTheGuiThread(const std::function<Bitmap()> &load)
{
    Bitmap result;
    std::exception_ptr failure;
    std::unique_ptr<QThread> worker;
    try {
        worker.reset(QThread::create([&] {
            try {
                result = load();
            } catch (const std::bad_alloc &) {
                failure = std::make_exception_ptr(TexelError(Messages::OutOfMemory));
            } catch (...) {
                failure = std::current_exception();
            }
        }));
    } catch (const std::bad_alloc &) {
        throw TexelError(Messages::OutOfMemory);
    }

    QEventLoop loop;
    // Sent from the worker: queued to this thread, so it reaches the loop
    // even when the load ends before the loop runs.
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    worker->start();
    // Neither running nor finished: the system could not make the thread.
    if (!worker->isRunning() && !worker->isFinished())
        throw TexelError(Messages::OutOfMemory);
    QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
    loop.exec();
    worker->wait(); // at once, unless the application is quitting
    QGuiApplication::restoreOverrideCursor();

    if (failure)
        std::rethrow_exception(failure);
    return result;
}

#include "BackgroundLoad.h"

#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QThread>

#include <exception>
#include <memory>

Bitmap LoadOffTheGuiThread(const std::function<Bitmap()> &load)
{
    Bitmap result;
    std::exception_ptr failure;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        try {
            result = load();
        } catch (...) {
            failure = std::current_exception();
        }
    }));

    QEventLoop loop;
    // Sent from the worker: queued to this thread, so it reaches the loop
    // even when the load ends before the loop runs.
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
    worker->start();
    loop.exec();
    worker->wait(); // at once, unless the application is quitting
    QGuiApplication::restoreOverrideCursor();

    if (failure)
        std::rethrow_exception(failure);
    return result;
}

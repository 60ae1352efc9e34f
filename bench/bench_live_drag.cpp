// A long drag at the pace of a mouse: the pictures that reach the screen
// while it lasts.
#include "bench_live_drag.h"

#include "Graph3d.h"
#include "ImageView.h"
#include "RenderWorker.h"
#include "SamplingLab.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
void SendMouse(QWidget *image, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(at), QPointF(image->mapToGlobal(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(image, &event);
}

// Runs the event loop until `clock` reads `ms`, sleeping between events.
void RunUntil(const QElapsedTimer &clock, double ms)
{
    const qint64 left = qint64(std::ceil(ms - double(clock.nsecsElapsed()) / 1e6));
    if (left <= 0) {
        QCoreApplication::processEvents();
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(std::chrono::milliseconds(left), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}
} // namespace

LongDragFigures MeasureLongDrag(TSamplingLab *lab, int steps, double hertz)
{
    QWidget *image = Draw3D->ImageView;
    const QPoint start(Draw3D->Image.Width() / 2, Draw3D->Image.Height() / 2);
    QElapsedTimer clock;
    std::vector<double> shown; // ms after the first move
    bool dragging = false;
    double longest = 0;
    int completed = lab->Worker->PassesCompleted();
    const QMetaObject::Connection counting = QObject::connect(Draw3D, &TDraw3D::rendered, [&] {
        if (dragging && Draw3D->PassComplete)
            shown.push_back(double(clock.nsecsElapsed()) / 1e6);
        if (lab->Worker->PassesCompleted() != completed) {
            completed = lab->Worker->PassesCompleted();
            longest = std::max(longest, 1000 * lab->Worker->LastPassSeconds());
        }
    });
    SendMouse(image, QEvent::MouseButtonPress, start, Qt::LeftButton);
    clock.start();
    dragging = true;
    const double step = 1000 / hertz;
    for (int i = 1; i <= steps; ++i) {
        RunUntil(clock, (i - 1) * step);
        SendMouse(image, QEvent::MouseMove, start + QPoint(i, 0), Qt::LeftButton);
    }
    RunUntil(clock, steps * step);
    const double released = double(clock.nsecsElapsed()) / 1e6;
    dragging = false;
    SendMouse(image, QEvent::MouseButtonRelease, start + QPoint(steps, 0), Qt::NoButton);
    while (lab->Computing())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    LongDragFigures figures;
    figures.ReleaseToFinalMs = double(clock.nsecsElapsed()) / 1e6 - released;
    QObject::disconnect(counting);
    figures.Pictures = int(shown.size());
    figures.LongestRenderMs = longest;
    double last = 0;
    for (const double at : shown) {
        figures.LargestGapMs = std::max(figures.LargestGapMs, at - last);
        last = at;
    }
    figures.LargestGapMs = std::max(figures.LargestGapMs, released - last);
    return figures;
}

// A long drag at the pace of a mouse: the pictures that reach the screen
// while it lasts.
#include "bench_live_drag.h"

#include "ControlPanel.h"
#include "Graph3d.h"
#include "ImageView.h"
#include "RenderWorker.h"
#include "SamplingLab.h"
#include "ViewParameters.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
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

void PrintLongDrags(TSamplingLab *lab, const std::vector<LongDragMode> &modes)
{
    std::printf("\nA drag of 150 steps at 60 Hz (2.5 s): pictures shown, the largest wait for a fresh picture "
                "(goal <= max(150 ms, one render and 10 ms to hand it over)), release to final picture, the longest "
                "render (of the first and last views alone and of the drag's), ms\n");
    std::printf("%-28s %12s %10s %10s %10s %10s %10s\n", "mode", "size", "pictures", "largest", "final", "one render",
                "goal");
    const auto wait = [lab] {
        while (lab->Computing())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    };
    // One render's time of the view as it stands.
    const auto oneRender = [&wait] {
        QElapsedTimer single;
        single.start();
        Draw3D->RenderPlane();
        wait();
        return double(single.nsecsElapsed()) / 1e6;
    };
    for (const QSize size : {QSize(600, 600), QSize(1920, 1080)}) {
        Draw3D->SetImageSize(size.width(), size.height());
        const YBounds fitted = FittedYBounds(-0.1, 0.1, -0.1, 0.1, size.width(), size.height());
        for (const LongDragMode &mode : modes) {
            mode.Choose();
            Control_Panel->Plocha();
            Draw3D->Y1 = fitted.Y1;
            Draw3D->Y2 = fitted.Y2;
            Draw3D->RenderPlane();
            wait();
            const double first = oneRender();
            const LongDragFigures drag = MeasureLongDrag(lab, 150, 60);
            const double renderTime = std::max({first, oneRender(), drag.LongestRenderMs});
            std::printf("%-28s %5d x %-4d %10d %10.0f %10.0f %10.0f %10s\n", mode.Name, size.width(), size.height(),
                        drag.Pictures, drag.LargestGapMs, drag.ReleaseToFinalMs, renderTime,
                        drag.LargestGapMs <= std::max(150.0, renderTime + 10) ? "met" : "MISSED");
            std::fflush(stdout);
        }
    }
    Draw3D->SetImageSize(600, 600);
}

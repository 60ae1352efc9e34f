// One drag step of the real view window, timed from the pointer event to the
// repainted window, and the repaint alone for the ways the view image could be
// handed to QPainter.
#include "bench_drag.h"

#include "Application.h"
#include "BenchProgram.h"
#include "BenchTexture.h"
#include "ControlPanel.h"
#include "Graph3d.h"
#include "ImageView.h"
#include "UnitOfTexture.h"

#include <QApplication>
#include <QBackingStore>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

namespace {
double MedianOf(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void SendMouse(QWidget *image, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(at), QPointF(image->mapToGlobal(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(image, &event);
}

// The calling thread's CPU time, ms: on a machine shared with other work the
// wall-clock time also counts the waits for a core.
double ThreadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

std::vector<double> StepTimes;    // wall-clock ms, every timed drag step of the last run
std::vector<double> StepCpuTimes; // the same steps' CPU ms
} // namespace

struct DragBench::Windows {
    std::unique_ptr<QApplication> Application;
    std::unique_ptr<TexelvueApplication> Program;
};

DragBench::DragBench(int &argc, char **argv)
    : Owned(std::make_unique<Windows>())
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Owned->Application = std::make_unique<QApplication>(argc, argv);
    FetchNothingAtStartUp();
    Owned->Program = std::make_unique<TexelvueApplication>();
    FormOfTexture->SetTexture(BenchTexture());
    QApplication::processEvents();

    // The pointer event goes to the view image widget as the window system
    // would deliver it. TDraw3D::RenderPlane ends with a synchronous repaint()
    // of the image widget, which paints into the window's backing store and
    // flushes it before sendEvent returns: the time of sendEvent is the time
    // from the event to the repainted window, with nothing left queued.
    benchmark::RegisterBenchmark("DragStep", [](benchmark::State &state) {
        Control_Panel->EditAlfaView->setText("30");
        Control_Panel->EditBetaView->setText("25");
        Control_Panel->EditD->setText("50");
        Control_Panel->Plocha();
        QWidget *image = Draw3D->ImageView;
        const QPoint start(300, 300);
        SendMouse(image, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        StepTimes.clear();
        StepCpuTimes.clear();
        int step = 0;
        for (auto _ : state) {
            // To and fro by one pixel: the eye turns by one degree each step.
            const QPoint to = start + QPoint(step++ % 2 ? 0 : 1, 0);
            const double cpuBegin = ThreadCpuMs();
            const auto begin = std::chrono::steady_clock::now();
            SendMouse(image, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
            StepCpuTimes.push_back(ThreadCpuMs() - cpuBegin);
            StepTimes.push_back(ms);
            state.SetIterationTime(ms / 1000);
        }
        SendMouse(image, QEvent::MouseButtonRelease, start, Qt::LeftButton, Qt::NoButton);
        state.counters["median_ms"] = MedianOf(StepTimes);
        state.counters["median_cpu_ms"] = MedianOf(StepCpuTimes);
    })->Unit(benchmark::kMillisecond)->UseManualTime();

    // The repaint alone: one repaint() of the view image, already rendered.
    benchmark::RegisterBenchmark("Repaint", [](benchmark::State &state) {
        Control_Panel->Plocha();
        for (auto _ : state)
            Draw3D->ImageView->repaint();
    })->Unit(benchmark::kMillisecond);
}

DragBench::~DragBench() = default;

void DragBench::PrintSummary() const
{
    // What the window shows: the view image's pixels in the backing store.
    bool shown = false;
    if (QBackingStore *store = Draw3D->backingStore()) {
        QPaintDevice *device = store->paintDevice();
        if (auto *stored = dynamic_cast<QImage *>(device)) {
            const QPoint at = Draw3D->ImageView->mapTo(Draw3D, QPoint(0, 0));
            const QImage shownPart =
                stored->copy(QRect(at, QSize(Draw3D->Image.Width(), Draw3D->Image.Height())))
                    .convertToFormat(QImage::Format_BGR888);
            shown = true;
            for (int row = 0; row < Draw3D->Image.Height() && shown; ++row)
                shown = std::memcmp(shownPart.constScanLine(row), Draw3D->Image.ScanLine(row),
                                    3 * std::size_t(Draw3D->Image.Width())) == 0;
        }
    }
    const double median = MedianOf(StepTimes);
    std::printf("\nDrag step, pointer event to repainted window (offscreen platform), %zu steps:\n"
                "  median %.3f ms wall clock, %.3f ms CPU   goal <= 1.5 ms: %s; the backing store shows the view "
                "image: %s\n",
                StepTimes.size(), median, MedianOf(StepCpuTimes), StepTimes.empty() ? "not run" : median <= 1.5 ? "met" : "MISSED",
                shown ? "yes" : "NO");
}

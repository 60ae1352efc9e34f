// The view window in each lab mode, headless: how long the GUI thread is held
// by a drag step, how long until the step's picture is on screen, the picture
// after a burst of ten key presses, and how soon a queued event (a menu, a
// click) runs while a render is under way.
// Run by hand: ./build/bin/texelvue_live_bench
#include "Application.h"
#include "BenchProgram.h"
#include "BenchTexture.h"
#include "ControlPanel.h"
#include "Graph3d.h"
#include "ImageView.h"
#include "bench_live_drag.h"
#include "Lab.h"
#include "SamplingLab.h"
#include "RenderWorker.h"
#include "UnitOfTexture.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {
struct Setting {
    const char *name;
    const char *mode;    // the checked sampling action
    const char *samples; // the checked supersamples action
    const char *probes;  // the checked probes action
    bool error;          // the heat map against the ground truth
};
const Setting Settings[] = {
    {"nearest", "sampling.nearest", "supersampled.samples.4", "ewa.maxaniso.8", false},
    {"bilinear", "sampling.bilinear", "supersampled.samples.4", "ewa.maxaniso.8", false},
    {"supersampled 3x3", "sampling.supersampled", "supersampled.samples.3", "ewa.maxaniso.8", false},
    {"supersampled 4x4", "sampling.supersampled", "supersampled.samples.4", "ewa.maxaniso.8", false},
    {"anisotropic 16", "sampling.anisotropic", "supersampled.samples.4", "ewa.maxaniso.16", false},
    {"ewa, cap 8", "sampling.ewa", "supersampled.samples.4", "ewa.maxaniso.8", false},
    {"supersampled 16x16", "sampling.supersampled", "supersampled.samples.16", "ewa.maxaniso.8", false},
    {"error against ground truth", "sampling.nearest", "supersampled.samples.4", "ewa.maxaniso.8", true},
};

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

double Ms(const QElapsedTimer &clock)
{
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

void SendMouse(QWidget *image, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(at), QPointF(image->mapToGlobal(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(image, &event);
}

// Checks the setting's items in the lab's menus.
void Choose(TSamplingLab *lab, const Setting &setting)
{
    for (const char *name : {setting.samples, setting.probes, setting.mode})
        lab->Action(name)->setChecked(true);
    lab->Action("overlay.error")->setChecked(setting.error);
}

// Every setting, for the long drags.
std::vector<LongDragMode> LongDragModes(TSamplingLab *lab)
{
    std::vector<LongDragMode> modes;
    for (const Setting &setting : Settings)
        modes.push_back({setting.name, [lab, setting] { Choose(lab, setting); }});
    return modes;
}

// Runs the event loop until the lab's picture of the newest view is on screen.
void WaitForPicture(TSamplingLab *lab)
{
    while (lab->Computing())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Runs the event loop for `ms` milliseconds, as a user's pause between keys.
void RunFor(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, std::max<int>(1, ms - int(clock.elapsed())));
}
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    FetchNothingAtStartUp();
    auto program = std::make_unique<TexelvueApplication>();
    TSamplingLab *lab = (new TexelvueLab(Draw3D, FormOfTexture, Control_Panel))->Sampling;
    FormOfTexture->SetTexture(BenchTexture());
    Control_Panel->Plocha();
    // The keys are the view window's shortcuts: it must be the active window.
    Draw3D->activateWindow();
    if (!QTest::qWaitForWindowActive(Draw3D))
        std::printf("The view window is not active: the key bursts measure nothing\n");

    std::printf("Default view, 600 x 600, %d cores; ms, medians of 9 steps\n", QThread::idealThreadCount());
    std::printf("%-28s %10s %12s %12s %12s %10s %12s %12s\n", "mode", "GUI held", "drag step", "one key",
                "last of ten", "goal", "last pass", "queued event");
    std::printf("%-28s %10s %12s %12s %12s %10s %12s %12s\n", "", "a step", "to picture", "to picture",
                "to picture", "one + 50", "begins", "in a render");
    for (const Setting &setting : Settings) {
        Choose(lab, setting);
        WaitForPicture(lab);

        // Drag steps, one at a time: the event's own time, then until the picture.
        QWidget *image = Draw3D->ImageView;
        const QPoint start(300, 300);
        SendMouse(image, QEvent::MouseButtonPress, start, Qt::LeftButton);
        std::vector<double> held, toPicture, queued;
        for (int step = 0; step < 9; ++step) {
            QElapsedTimer clock;
            clock.start();
            SendMouse(image, QEvent::MouseMove, start + QPoint(step % 2 ? 0 : 1, 0), Qt::LeftButton);
            held.push_back(Ms(clock));
            // An event queued now, as a right click would be: how soon it runs.
            QElapsedTimer queuedClock;
            queuedClock.start();
            bool ran = false;
            QTimer::singleShot(0, &application, [&] {
                queued.push_back(Ms(queuedClock));
                ran = true;
            });
            WaitForPicture(lab);
            while (!ran)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            toPicture.push_back(Ms(clock));
        }
        SendMouse(image, QEvent::MouseButtonRelease, start, Qt::NoButton);

        // Ten key presses 50 ms apart, then until the last one's picture; and
        // until the worker begins the last one's pass (the stale one's stop).
        // Medians of three bursts.
        std::vector<double> bursts, starts, singles;
        for (int burst = 0; burst < 3; ++burst) {
            QElapsedTimer sinceLast;
            for (int press = 0; press < 10; ++press) {
                if (press > 0)
                    RunFor(50);
                sinceLast.start();
                QTest::keyClick(Draw3D, Qt::Key_Left); // through the shortcut map, as from the window system
            }
            // Looked at every 2 ms, the window's thread sleeping between: a busy
            // loop here would take a core from the render.
            double started = -1;
            QTimer look;
            look.start(2);
            while (lab->Computing()) {
                if (started < 0 && lab->Worker->Now().Number == Draw3D->PassesAsked)
                    started = Ms(sinceLast);
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            }
            look.stop();
            bursts.push_back(Ms(sinceLast));
            starts.push_back(started);
            // The same last view again, alone: one render's time for it (the
            // cost of a mode differs from view to view).
            QTest::keyClick(Draw3D, Qt::Key_Right);
            WaitForPicture(lab);
            QElapsedTimer single;
            single.start();
            QTest::keyClick(Draw3D, Qt::Key_Left);
            WaitForPicture(lab);
            singles.push_back(Ms(single));
        }
        const double burst = Median(bursts);
        const double renderTime = Median(singles);
        std::printf("%-28s %10.2f %12.1f %12.1f %12.1f %10s %12.1f %12.2f\n", setting.name, Median(held),
                    Median(toPicture), renderTime, burst, burst <= renderTime + 50 ? "met" : "MISSED", Median(starts),
                    Median(queued));
        std::fflush(stdout);
    }

    PrintLongDrags(lab, LongDragModes(lab));
    lab->Action("overlay.error")->setChecked(false);
    lab->Action("sampling.nearest")->setChecked(true);
    program.reset();
    return 0;
}

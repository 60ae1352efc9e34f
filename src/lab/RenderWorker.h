#pragma once

#include "MipPyramid.h"
#include "RowBands.h"
#include "SamplingPictures.h"
#include "ViewState.h"

#include <QMutex>
#include <QString>
#include <QThread>
#include <QTimer>
#include <QWaitCondition>

#include <memory>
#include <optional>

// One lab picture to render: the view as the window handed it over, the
// texture and the picture's options, all copied when the pass is asked for,
// so that the worker shares nothing mutable with the GUI thread.
struct LabPass {
    ViewState View;
    std::shared_ptr<const Bitmap> Texture; // null: no texture, the picture stays white
    LabPicture Picture;
    unsigned long long Number = 0; // the window's pass number
};

// What a lab pass gives back.
struct LabPassResult {
    ViewState View; // the picture, and the geometry it was drawn with
    LabPicture Picture; // as it was asked for
    LabPictureFacts Facts;
    unsigned long long Number = 0;
    QString Failure; // why the pass failed; empty when it ran to its end
    bool Superseded = false; // a newer pass was asked for while it ran: a view passed through
};

// Renders the lab's costly pictures off the GUI thread, one at a time, on the
// row-band pool. A pass waiting to begin is replaced by a newer one, so that
// no view between two asked for is rendered for nothing. The pass under way
// is stopped at its next band by a newer one, unless pictures would then stop
// coming while the input goes on (KeepsPassUnderWay): it is finished, reported
// as superseded, and the newest view's pass begins after it. When no newer
// pass has been asked for QuietMs after the last, a superseded pass under way
// is stopped after all (once between two pictures), so that the final view's
// picture comes within about a render of the last input.
class TRenderWorker : public QThread {
    Q_OBJECT

public:
    explicit TRenderWorker(QObject *parent = nullptr);
    ~TRenderWorker() override;

    // Renders `pass` next, in place of whatever was under way or waiting.
    void Render(LabPass pass);
    // Stops the pass under way and drops one waiting.
    void Cancel();

    // The pass under way, if any, and how far it has come.
    struct Progress {
        unsigned long long Number = 0; // 0: none under way
        int Stage = 0, Stages = 1;     // the picture's part being rendered (see RenderLabPicture)
        double StageFraction = 0;      // of that part's rows, 0 to 1
    };
    Progress Now() const;

    // Passes that ran to their end, reported or not; for tests and measurements.
    int PassesCompleted() const;
    // How long the last of them took, on the row bands' clock.
    double LastPassSeconds() const;

    // The longest the window waits for a fresh picture while passes are asked
    // for, where a render takes less; and the quiet after which the newest
    // view's pass begins at once. Both are read on the row bands' clock.
    static constexpr double FreshPictureSeconds = 0.15;
    static constexpr int QuietMs = 35;

signals:
    // The picture of the newest pass, from the worker's thread.
    void passFinished(std::shared_ptr<LabPassResult> result);

protected:
    void run() override;

private:
    bool KeepsPassUnderWay() const; // with Mutex held
    void StopAfterQuiet();

    mutable QMutex Mutex; // guards what follows, apart from Watch's own atomics
    QWaitCondition Wake;
    std::optional<LabPass> Waiting;
    unsigned long long Running = 0; // the number of the pass under way, 0 for none
    int Completed = 0;
    double LastPass = 0;
    bool Abort = false;
    RowBandWatch Watch; // the pass under way: its stop flag and progress
    // On the row bands' clock (RowBandSeconds): since when the picture on
    // screen is older than the newest asked for, and since when the pass under
    // way runs.
    double StaleSince = 0, RunningSince = 0, LastAsked = 0;
    bool StoppedQuiet = false; // a superseded pass stopped after a quiet since the last picture
    bool RunningSuperseded = false;
    QTimer *Quiet = nullptr;   // QuietMs after the newest pass was asked for
    MipPyramid Pyramid; // the worker's own cache, built from the texture it was given
};

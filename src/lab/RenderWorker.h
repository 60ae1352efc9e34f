#pragma once

#include "MipPyramid.h"
#include "RowBands.h"
#include "SamplingPictures.h"
#include "ViewState.h"

#include <QMutex>
#include <QString>
#include <QThread>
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
    LabPictureFacts Facts;
    unsigned long long Number = 0;
    QString Failure; // why the pass failed; empty when it ran to its end
};

// Renders the lab's costly pictures off the GUI thread, one at a time, on the
// row-band pool. A newer pass supersedes the one under way, which stops at
// its next band and is never reported; a pass waiting to begin is replaced,
// so that no view between two asked for is rendered for nothing.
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

signals:
    // The picture of the newest pass, from the worker's thread.
    void passFinished(std::shared_ptr<LabPassResult> result);

protected:
    void run() override;

private:
    mutable QMutex Mutex; // guards what follows, apart from Watch's own atomics
    QWaitCondition Wake;
    std::optional<LabPass> Waiting;
    unsigned long long Running = 0; // the number of the pass under way, 0 for none
    int Completed = 0;
    bool Abort = false;
    RowBandWatch Watch; // the pass under way: its stop flag and progress
    MipPyramid Pyramid; // the worker's own cache, built from the texture it was given
};

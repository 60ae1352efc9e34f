#pragma once

#include "GlAllowance.h"
#include "GpuPictures.h"
#include "SamplingOptions.h"
#include "ViewState.h"

#include <QMutex>
#include <QString>
#include <QThread>
#include <QWaitCondition>

#include <memory>
#include <optional>

class QOffscreenSurface;

// The lab's GPU pictures: "Compare with… › GPU (OpenGL)", the definition left
// of the divider and OpenGL's picture of the same mode right of it, and "GPU
// against the definition", the heat map of OpenGL's picture against the
// definition's, and "GPU within the specifications", its verdict picture
// (GlAllowance).
enum class GpuPicture { None, Split, HeatMap, Verdict };

// One GPU picture to render, everything copied when it is asked for.
struct GpuPass {
    ViewState View;
    std::shared_ptr<const Bitmap> Texture; // null: the picture stays white
    SamplingOptions Sampling;
    GpuPicture Picture = GpuPicture::Split;
    int Divider = 300;
    unsigned long long Number = 0; // the window's pass number
};

// What a GPU pass gives back: the picture shown, and both pictures it was
// made of for the inspector.
struct GpuPassResult {
    ViewState View;         // the split or the heat map, and the geometry it was drawn with
    Bitmap Definition, Gpu; // the definition's picture of the mode, and OpenGL's
    GpuAgreement Agreement;
    GlJudgement Judgement;  // the verdict picture's, each pixel's verdict and broken bound
    GpuPass Asked;          // without its view and texture
    QString Failure;        // why the pass failed; empty when it ran to its end
};

// OpenGL for the lab on a thread of its own, which makes the context as it
// starts (through Qt on an offscreen surface where the platform has OpenGL,
// else EGL on Mesa's surfaceless platform), reports whether it could
// (opened), and then renders one pass at a time, the newest asked for: the
// definition's picture on the row-band pool, OpenGL's through the context.
// Nothing of it runs on the GUI thread but the asking.
class TGpuWorker : public QThread {
    Q_OBJECT

public:
    // The offscreen surface, where one is made, is made here on the GUI
    // thread, as Qt requires; start() then looks for OpenGL.
    explicit TGpuWorker(QObject *parent = nullptr);
    ~TGpuWorker() override;

    // Renders `pass` next, in place of one waiting.
    void Render(GpuPass pass);
    void Cancel(); // drops a pass waiting

    // After opened(): true when OpenGL draws; its caption, GL_RENDERER and
    // GL_VERSION on two lines ("llvmpipe (LLVM 15.0.6, 256 bits)\nOpenGL ES
    // 3.2 Mesa 22.3.6"), or why there is none.
    bool Opened() const;
    bool Available() const;
    QString Caption() const;
    QString Failure() const;

signals:
    void opened();
    void passFinished(std::shared_ptr<GpuPassResult> result);

protected:
    void run() override;

private:
    QOffscreenSurface *Surface = nullptr;
    mutable QMutex Mutex; // guards what follows
    QWaitCondition Wake;
    std::optional<GpuPass> Waiting;
    bool Abort = false;
    bool IsOpened = false;
    QString CaptionText, FailureText;
};

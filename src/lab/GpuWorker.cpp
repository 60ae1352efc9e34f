#include "GpuWorker.h"

#include "Errors.h"
#include "GlContext.h"
#include "GpuRenderer.h"
#include "MipPyramid.h"
#include "Sampling.h"
#include "Translations.h"

#include <QMutexLocker>
#include <QOffscreenSurface>
#include <QOpenGLContext>

#include <exception>
#include <new>

namespace {
// A context through EGL on Mesa's surfaceless platform where it gives one,
// as texelvue-render has it, else through Qt (a driver without that
// platform); the reasons of both where neither does. EGL comes first: it
// needs no window system, and Qt's context on X goes through GLX, whose
// driver keeps memory past the program's end.
GlContextMade OpenContext(QOffscreenSurface *surface)
{
    GlContextMade egl = MakeEglContext();
    if (egl.Context || !surface)
        return egl;
    const QString reasons = TranslatedMessage(QString::fromStdString(egl.Failure)) + "; ";
    GlContextMade qt = MakeQtContext(*surface);
    if (!qt.Context)
        qt.Failure = (reasons + TranslatedMessage(QString::fromStdString(qt.Failure))).toStdString();
    return qt;
}

// The definition's picture and OpenGL's of the pass, and the picture shown.
void RenderGpuPass(GpuRenderer &renderer, GpuPass &pass, MipPyramid &pyramid, GpuPassResult &result)
{
    ViewState definition = pass.View;
    const Bitmap *texture = pass.Texture.get();
    RenderSampled(definition, texture, pass.Sampling, pyramid);
    renderer.Render(pass.View, texture, pass.Sampling);
    const int Wt = texture ? texture->Width() : 0, Ht = texture ? texture->Height() : 0;
    const std::vector<std::uint8_t> covered =
        GpuCoverage(definition, Wt, Ht, pass.Sampling, pass.View.Image, definition.Image);
    result.Definition = definition.Image;
    result.Gpu = pass.View.Image;
    Bitmap heat;
    result.Agreement = CompareWithDefinition(pass.View.Image, definition.Image, covered,
                                             pass.Picture == GpuPicture::HeatMap ? &heat : nullptr);
    if (pass.Picture == GpuPicture::HeatMap) {
        pass.View.Image = std::move(heat);
    } else if (pass.Picture == GpuPicture::Verdict) {
        if (texture)
            result.Judgement = JudgeWithinGl(definition, *texture, pass.Sampling, definition.Image, pass.View.Image);
        else
            result.Judgement.Verdicts.assign(std::size_t(definition.Image.Width()) * definition.Image.Height(),
                                             GlVerdict::Uncounted);
        pass.View.Image = VerdictPicture(result.Judgement, definition.Image);
    } else {
        JoinAtDivider(definition.Image, pass.View.Image, pass.Divider);
        pass.View.Image = std::move(definition.Image);
    }
    result.View = std::move(pass.View);
}
} // namespace

TGpuWorker::TGpuWorker(QObject *parent)
    : QThread(parent)
{
    qRegisterMetaType<std::shared_ptr<GpuPassResult>>();
    if (QOpenGLContext::supportsThreadedOpenGL()) {
        Surface = new QOffscreenSurface(nullptr, this);
        Surface->create();
    }
}

TGpuWorker::~TGpuWorker()
{
    {
        const QMutexLocker lock(&Mutex);
        Abort = true;
        Wake.wakeOne();
    }
    wait();
}

void TGpuWorker::Render(GpuPass pass)
{
    const QMutexLocker lock(&Mutex);
    Waiting = std::move(pass);
    Wake.wakeOne();
}

void TGpuWorker::Cancel()
{
    const QMutexLocker lock(&Mutex);
    Waiting.reset();
}

bool TGpuWorker::Opened() const
{
    const QMutexLocker lock(&Mutex);
    return IsOpened;
}

bool TGpuWorker::Available() const
{
    const QMutexLocker lock(&Mutex);
    return IsOpened && FailureText.isEmpty();
}

QString TGpuWorker::Caption() const
{
    const QMutexLocker lock(&Mutex);
    return CaptionText;
}

QString TGpuWorker::Failure() const
{
    const QMutexLocker lock(&Mutex);
    return FailureText;
}

void TGpuWorker::run()
{
    std::unique_ptr<GpuRenderer> renderer;
    QString failure;
    GlContextMade made = OpenContext(Surface);
    if (!made.Context) {
        failure = tr("no OpenGL context: %1").arg(QString::fromStdString(made.Failure));
    } else {
        try {
            renderer = std::make_unique<GpuRenderer>(std::move(made.Context));
        } catch (const std::exception &error) {
            failure = TranslatedMessage(QString::fromUtf8(error.what()));
        }
    }
    {
        const QMutexLocker lock(&Mutex);
        IsOpened = true;
        FailureText = failure;
        if (renderer)
            CaptionText = TranslatedMessage(QString::fromStdString(renderer->Renderer())) + "\n" +
                          TranslatedMessage(QString::fromStdString(renderer->Version()));
    }
    emit opened();
    MipPyramid pyramid; // the definitions' cache, built from the texture it was given
    for (;;) {
        GpuPass pass;
        {
            QMutexLocker lock(&Mutex);
            while (!Waiting && !Abort)
                Wake.wait(&Mutex);
            if (Abort)
                break;
            pass = std::move(*Waiting);
            Waiting.reset();
        }
        auto result = std::make_shared<GpuPassResult>();
        result->Asked = {ViewState(), nullptr, pass.Sampling, pass.Picture, pass.Divider, pass.Number};
        try {
            if (!renderer)
                throw TexelError(failure.toStdString());
            RenderGpuPass(*renderer, pass, pyramid, *result);
        } catch (const std::bad_alloc &) {
            result->Failure = tr("Not enough memory for this picture");
        } catch (const std::exception &error) {
            result->Failure = QString::fromUtf8(error.what());
        }
        emit passFinished(result);
    }
    renderer.reset(); // its context ends on the thread it was current on
}

// The context through Qt: QOpenGLContext on an offscreen surface, for a
// platform (xcb, wayland) whose integration has OpenGL.
#include "GlContext.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QSurfaceFormat>

#include <utility>

namespace {
class QtGlContext : public GlContext {
public:
    QtGlContext(std::unique_ptr<QOpenGLContext> context, QOffscreenSurface &surface)
        : Context(std::move(context))
        , Surface(surface)
    {
    }
    ~QtGlContext() override { Context->doneCurrent(); }
    void *Resolve(const char *name) const override
    {
        return reinterpret_cast<void *>(Context->getProcAddress(name));
    }
    bool IsEs() const override { return Context->isOpenGLES(); }
    std::string Kind() const override { return "Qt (" + QGuiApplication::platformName().toStdString() + ")"; }

private:
    std::unique_ptr<QOpenGLContext> Context;
    QOffscreenSurface &Surface;
};
} // namespace

GlContextMade MakeQtContext(QOffscreenSurface &surface)
{
    auto context = std::make_unique<QOpenGLContext>();
    QSurfaceFormat format = surface.requestedFormat();
    if (QOpenGLContext::openGLModuleType() == QOpenGLContext::LibGL) {
        format.setVersion(3, 3);
        format.setProfile(QSurfaceFormat::CoreProfile);
    } else {
        format.setVersion(3, 0);
    }
    context->setFormat(format);
    if (!context->create())
        return {nullptr, "Qt: the platform '" + QGuiApplication::platformName().toStdString() +
                             "' gives no OpenGL context"};
    const QSurfaceFormat made = context->format();
    if (made.majorVersion() < 3 || (!context->isOpenGLES() && made.version() < qMakePair(3, 3)))
        return {nullptr, "Qt: the OpenGL context is older than 3.3 (ES 3.0)"};
    if (!surface.isValid() || !context->makeCurrent(&surface))
        return {nullptr, "Qt: the OpenGL context cannot be made current on the offscreen surface"};
    return {std::make_unique<QtGlContext>(std::move(context), surface), {}};
}

#pragma once

#include <memory>
#include <string>

class QOffscreenSurface;

// An OpenGL context current on the thread that made it, and the way to its
// functions. Two kinds: EGL on Mesa's surfaceless platform (no display, no
// window system: the tool, and the lab where Qt's platform has no OpenGL),
// and Qt's own (QOpenGLContext on a QOffscreenSurface, OpenGL 3.3 core or
// OpenGL ES 3.0, whichever the platform gives). The renderer draws into a
// framebuffer object of its own either way, so that neither needs a surface
// of the picture's size.
class GlContext {
public:
    virtual ~GlContext() = default;
    // The address of an OpenGL function of this context, or null.
    virtual void *Resolve(const char *name) const = 0;
    // True for OpenGL ES (shaders "#version 300 es"), false for desktop
    // OpenGL's core profile ("#version 330 core").
    virtual bool IsEs() const = 0;
    // Where the context came from: "EGL (Mesa surfaceless)" or "Qt (xcb)".
    virtual std::string Kind() const = 0;
};

// A context, or why none could be made, in a sentence.
struct GlContextMade {
    std::unique_ptr<GlContext> Context;
    std::string Failure;
};

// OpenGL ES 3.0 or later through eglGetPlatformDisplayEXT(EGL_PLATFORM_
// SURFACELESS_MESA, ...), current on the calling thread.
GlContextMade MakeEglContext();

// OpenGL 3.3 core (or ES 3.0 where the platform is OpenGL ES) through Qt,
// current on the calling thread on `surface`, which the GUI thread made and
// which outlives the context. Needs a QGuiApplication whose platform has
// OpenGL.
GlContextMade MakeQtContext(QOffscreenSurface &surface);

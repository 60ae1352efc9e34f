// The headless context: EGL on Mesa's surfaceless platform. No display, no
// window and no configuration: the context draws only into framebuffer
// objects, which is all the renderer needs.
#include "GlContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <cstring>

namespace {
class EglContext : public GlContext {
public:
    EglContext(EGLDisplay display, EGLContext context)
        : Display(display)
        , Context(context)
    {
    }
    ~EglContext() override
    {
        eglMakeCurrent(Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(Display, Context);
        eglReleaseThread();
    }
    void *Resolve(const char *name) const override { return reinterpret_cast<void *>(eglGetProcAddress(name)); }
    bool IsEs() const override { return true; }
    std::string Kind() const override { return "EGL (Mesa surfaceless)"; }

private:
    EGLDisplay Display;
    EGLContext Context;
};

bool HasExtension(const char *list, const char *name)
{
    if (!list)
        return false;
    const std::size_t length = std::strlen(name);
    for (const char *at = std::strstr(list, name); at; at = std::strstr(at + 1, name))
        if ((at == list || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0'))
            return true;
    return false;
}

std::string EglError(const char *step)
{
    char code[16];
    std::snprintf(code, sizeof code, "0x%04x", static_cast<unsigned>(eglGetError()));
    return std::string("EGL: ") + step + " failed (" + code + ")";
}
} // namespace

GlContextMade MakeEglContext()
{
    const char *clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless"))
        return {nullptr, "EGL: no surfaceless platform (Mesa's EGL_MESA_platform_surfaceless is missing)"};
    const auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay)
        return {nullptr, "EGL: no eglGetPlatformDisplayEXT"};
    const EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY)
        return {nullptr, EglError("the surfaceless display")};
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor))
        return {nullptr, EglError("eglInitialize")};
    const char *extensions = eglQueryString(display, EGL_EXTENSIONS);
    if (!HasExtension(extensions, "EGL_KHR_surfaceless_context") ||
        !HasExtension(extensions, "EGL_KHR_no_config_context"))
        return {nullptr, "EGL: the display cannot make a context without a surface"};
    if (!eglBindAPI(EGL_OPENGL_ES_API))
        return {nullptr, EglError("eglBindAPI(OpenGL ES)")};
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    const EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT)
        return {nullptr, EglError("an OpenGL ES 3.0 context")};
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        const std::string failure = EglError("eglMakeCurrent");
        eglDestroyContext(display, context);
        return {nullptr, failure};
    }
    return {std::make_unique<EglContext>(display, context), {}};
}

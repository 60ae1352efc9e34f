#pragma once

// The OpenGL functions the renderer calls, as a table filled from the
// context's own resolver (eglGetProcAddress or QOpenGLContext's), so that one
// drawing code serves an EGL context and a Qt one alike and nothing links
// libGL or libGLESv2. Only what OpenGL ES 3.0 and OpenGL 3.3 core share.
#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl3.h>

#include <string>

class GlContext;

#define TEXELVUE_GL_FUNCTIONS(X)                                                                                  \
    X(PFNGLGETSTRINGPROC, GetString)                                                                              \
    X(PFNGLGETSTRINGIPROC, GetStringi)                                                                            \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                                                                          \
    X(PFNGLGETFLOATVPROC, GetFloatv)                                                                              \
    X(PFNGLGETERRORPROC, GetError)                                                                                \
    X(PFNGLENABLEPROC, Enable)                                                                                    \
    X(PFNGLDISABLEPROC, Disable)                                                                                  \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                                                      \
    X(PFNGLGENTEXTURESPROC, GenTextures)                                                                          \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                                                                    \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                                                                          \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                                                            \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                                                                      \
    X(PFNGLTEXPARAMETERFPROC, TexParameterf)                                                                      \
    X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap)                                                                    \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                                                                          \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                                                                  \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                                                            \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                                                                  \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)                                                  \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)                                                    \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                                                                \
    X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)                                                          \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                                                                \
    X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)                                                          \
    X(PFNGLVIEWPORTPROC, Viewport)                                                                                \
    X(PFNGLCLEARCOLORPROC, ClearColor)                                                                            \
    X(PFNGLCLEARPROC, Clear)                                                                                      \
    X(PFNGLCREATESHADERPROC, CreateShader)                                                                        \
    X(PFNGLDELETESHADERPROC, DeleteShader)                                                                        \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                                                                        \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                                                                      \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                                                                          \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                                                                \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                                                      \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                                                      \
    X(PFNGLATTACHSHADERPROC, AttachShader)                                                                        \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)                                                            \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                                                                          \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                                                        \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                                                              \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                                                                            \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                                                            \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                                                                              \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                                                                              \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                                                                  \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                                                            \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                                                                  \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                                                                            \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                                                      \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                                                                            \
    X(PFNGLBUFFERDATAPROC, BufferData)                                                                            \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                                                          \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)                                                  \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                                                                            \
    X(PFNGLREADPIXELSPROC, ReadPixels)                                                                            \
    X(PFNGLFINISHPROC, Finish)

struct GlFunctions {
#define TEXELVUE_GL_MEMBER(type, name) type name = nullptr;
    TEXELVUE_GL_FUNCTIONS(TEXELVUE_GL_MEMBER)
#undef TEXELVUE_GL_MEMBER
};

// Every function of the table from the context current on this thread;
// returns the name of the first one missing, empty when none is.
std::string ResolveGlFunctions(const GlContext &context, GlFunctions &gl);

// Enums of desktop OpenGL and of extensions that ES 3.0's header lacks.
inline constexpr GLenum GlTextureMaxAnisotropy = 0x84FE;    // GL_TEXTURE_MAX_ANISOTROPY (_EXT)
inline constexpr GLenum GlMaxTextureMaxAnisotropy = 0x84FF; // GL_MAX_TEXTURE_MAX_ANISOTROPY (_EXT)
inline constexpr GLenum GlFramebufferSrgb = 0x8DB9;         // GL_FRAMEBUFFER_SRGB, desktop OpenGL only
inline constexpr GLenum GlMaxTextureLodBias = 0x84FD;       // GL_MAX_TEXTURE_LOD_BIAS

#pragma once

#include "Bitmap.h"
#include "MipPyramid.h"
#include "SamplingOptions.h"
#include "ViewState.h"

#include <memory>
#include <string>

class GlContext;

// Which pyramid the GPU's mipmapped filters read: the one the driver makes
// itself (glGenerateMipmap), or Texelvue's own (MipPyramid, the definitions'
// box averages), uploaded level by level. With Texelvue's pyramid a
// difference from the definition is the filter's alone.
enum class GpuPyramid { Generated, Texelvue };

// The modes that OpenGL's own texture filters draw: nearest (GL_NEAREST),
// bilinear (GL_LINEAR), mipmap (GL_LINEAR_MIPMAP_LINEAR) and anisotropic
// (the same with GL_TEXTURE_MAX_ANISOTROPY at the max anisotropy).
bool GpuDraws(SamplingMode mode); // the mode table's OpenGLFilter
// "nearest, bilinear, mipmap or anisotropic".
std::string GpuModeNames();

// The view drawn by OpenGL: the square (or, repeated, a plane of 6561 x 6561
// tiles around it, in blocks) as two triangles through the projection of the view's
// figures, shifted by half a pixel so that the pixel centre that OpenGL
// samples is the definitions' sample point (PixelToX(c), PixelToY(r)); the
// texture as it is (sRGB in linear light, the framebuffer sRGB as well); read
// back into the view's bytes, top row first. One renderer lives on one thread,
// the one its context is current on. Throws TexelError with a plain message
// where the context lacks what a picture needs (anisotropic filtering, a
// texture or picture that large, Texelvue's pyramid for a size whose levels
// OpenGL halves otherwise).
class GpuRenderer {
public:
    explicit GpuRenderer(std::unique_ptr<GlContext> context);
    ~GpuRenderer();
    GpuRenderer(const GpuRenderer &) = delete;
    GpuRenderer &operator=(const GpuRenderer &) = delete;

    // Renders into view.Image (sized, its figures set, as for RenderSampled):
    // white, then the square in `options`' mode. A null or empty texture
    // leaves the picture white. The mode must be one of GpuDraws.
    void Render(ViewState &view, const Bitmap *texture, const SamplingOptions &options,
                GpuPyramid pyramid = GpuPyramid::Generated);

    std::string Renderer() const;   // GL_RENDERER: "llvmpipe (LLVM 15.0.6, 256 bits)"
    std::string Version() const;    // GL_VERSION: "OpenGL ES 3.2 Mesa 22.3.6"
    std::string Kind() const;       // where the context came from (GlContext::Kind)
    float MaxAnisotropy() const;    // the driver's largest, 0 without anisotropic filtering
    float MaxLodBias() const;       // the driver's bound on the bias (GL_MAX_TEXTURE_LOD_BIAS)

private:
    struct Parts;
    std::unique_ptr<Parts> P;
};

// What the tool's heat map or the lab says when no context can be made.
struct GpuMade {
    std::unique_ptr<GpuRenderer> Renderer;
    std::string Failure; // "No OpenGL context: EGL: ..."
};
// A renderer on a headless EGL context, current on the calling thread; the
// failure where no context can be made. A context that lacks what the
// renderer needs throws TexelError, as a fault rather than an absence.
GpuMade MakeHeadlessGpu();

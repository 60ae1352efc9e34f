#pragma once

#include "Bitmap.h"
#include "GpuPictures.h"
#include "MipPyramid.h"
#include "RenderToolOptions.h"
#include "ViewState.h"

#include <memory>
#include <optional>
#include <string>

class GpuRenderer;

// texelvue-render's OpenGL side (--gpu): a headless context made once, the
// view drawn through it, and its picture set beside the definition's.
class ToolGpu {
public:
    // Opens OpenGL through EGL on Mesa's surfaceless platform; throws
    // TexelError "No OpenGL context: ..." where none can be made.
    explicit ToolGpu(const RenderToolOptions &options);
    ToolGpu(ToolGpu &&) noexcept;
    ~ToolGpu();

    // "OpenGL: llvmpipe (LLVM 15.0.6, 256 bits), OpenGL ES 3.2 Mesa 22.3.6"
    std::string Caption() const;
    // OpenGL's picture of the view, prepared by the tool as for RenderSampled.
    void Render(ViewState &view, const Bitmap &texture);

    // The definition's picture of the same mode beside OpenGL's `gpu`
    // (Render's view), the heat map of their difference into `heat` and the
    // split (the definition in columns [0, W / 2), OpenGL's from there) into
    // `split` where asked for.
    struct Beside {
        GpuAgreement Agreement;
        std::optional<Bitmap> Heat, Split;
    };
    Beside AgainstDefinition(const ViewState &gpu, const Bitmap &texture, MipPyramid &pyramid, bool heat,
                             bool split) const;

private:
    const RenderToolOptions &Options;
    std::unique_ptr<GpuRenderer> Renderer;
};

// --allow gl: `picture` judged against the definition's picture of the
// options' mode over `view` (prepared as a pass is); prints "Within what
// OpenGL and Vulkan allow for mipmap: E exact, A allowed, O outside of N
// pixels" and makes the verdict picture into `verdict` where given. The
// number of pixels outside.
long long JudgeForTool(const RenderToolOptions &options, const ViewState &view, const Bitmap &texture,
                       const Bitmap &definition, const Bitmap &picture, Bitmap *verdict);

// With --gpu: OpenGL opened (ToolGpu) and its caption printed; none without.
std::optional<ToolGpu> OpenGpu(const RenderToolOptions &options);

// The line the tool prints for OpenGL's picture beside the definition:
// "Against the definition of mipmap: 318512 of 318525 covered pixels the
// same (99.996 %), mean difference 0.00 (largest 228)".
std::string AgreementLine(const SamplingOptions &options, const GpuAgreement &agreement);

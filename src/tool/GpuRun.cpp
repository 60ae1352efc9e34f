#include "GpuRun.h"

#include "Errors.h"
#include "GlAllowance.h"
#include "GpuRenderer.h"
#include "Sampling.h"

#include <cstdio>

ToolGpu::ToolGpu(const RenderToolOptions &options)
    : Options(options)
{
    GpuMade made = MakeHeadlessGpu();
    if (!made.Renderer)
        throw TexelError(made.Failure);
    Renderer = std::move(made.Renderer);
}

ToolGpu::ToolGpu(ToolGpu &&) noexcept = default;
ToolGpu::~ToolGpu() = default;

std::optional<ToolGpu> OpenGpu(const RenderToolOptions &options)
{
    std::optional<ToolGpu> gpu;
    if (options.Gpu) {
        gpu.emplace(options);
        std::printf("%s\n", gpu->Caption().c_str());
    }
    return gpu;
}

std::string ToolGpu::Caption() const { return "OpenGL: " + Renderer->Renderer() + ", " + Renderer->Version(); }

void ToolGpu::Render(ViewState &view, const Bitmap &texture)
{
    Renderer->Render(view, &texture, Options.Sampling,
                     Options.GpuTexelvuePyramid ? GpuPyramid::Texelvue : GpuPyramid::Generated);
}

ToolGpu::Beside ToolGpu::AgainstDefinition(const ViewState &gpu, const Bitmap &texture, MipPyramid &pyramid,
                                           bool heat, bool split) const
{
    ViewState definition = gpu;
    RenderSampled(definition, &texture, Options.Sampling, pyramid);
    Beside beside;
    const std::vector<std::uint8_t> covered = GpuCoverage(definition, texture.Width(), texture.Height(),
                                                          Options.Sampling, gpu.Image, definition.Image);
    Bitmap heatMap;
    beside.Agreement = CompareWithDefinition(gpu.Image, definition.Image, covered, heat ? &heatMap : nullptr);
    if (heat)
        beside.Heat = std::move(heatMap);
    if (split) {
        beside.Split = definition.Image;
        JoinAtDivider(*beside.Split, gpu.Image, gpu.Image.Width() / 2);
    }
    return beside;
}

std::string AgreementLine(const SamplingOptions &options, const GpuAgreement &agreement)
{
    const long long covered = agreement.Same + agreement.Differing;
    char line[256];
    std::snprintf(line, sizeof line,
                  "Against the definition of %s: %lld of %lld covered pixels the same (%.3f %%), mean difference "
                  "%.2f (largest %d)",
                  SamplingModeName(options.Mode).data(), agreement.Same, covered,
                  covered ? 100.0 * double(agreement.Same) / double(covered) : 100.0, agreement.Facts.MeanError,
                  agreement.Facts.LargestError);
    return line;
}

long long JudgeForTool(const RenderToolOptions &options, const ViewState &view, const Bitmap &texture,
                       const Bitmap &definition, const Bitmap &picture, Bitmap *verdict)
{
    const GlJudgement judgement = JudgeWithinGl(view, texture, options.Sampling, definition, picture);
    long long broken[4] = {};
    for (const GlBreak kind : judgement.Breaks)
        ++broken[int(kind)];
    std::printf("Within what OpenGL and Vulkan allow for %s: %lld exact, %lld allowed, %lld outside of %lld pixels",
                SamplingModeName(options.Sampling.Mode).data(), judgement.Exact, judgement.Allowed,
                judgement.Outside, judgement.Exact + judgement.Allowed + judgement.Outside);
    if (judgement.Outside > 0)
        std::printf(" (breaking %s: %lld, %s: %lld, %s: %lld)", GlBreakName(GlBreak::Coverage).c_str(),
                    broken[int(GlBreak::Coverage)], GlBreakName(GlBreak::Texel).c_str(), broken[int(GlBreak::Texel)],
                    GlBreakName(GlBreak::Value).c_str(), broken[int(GlBreak::Value)]);
    std::printf("\n");
    if (verdict)
        *verdict = VerdictPicture(judgement, definition);
    return judgement.Outside;
}

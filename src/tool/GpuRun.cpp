#include "GpuRun.h"

#include "Errors.h"
#include "GlAllowance.h"
#include "GpuRenderer.h"
#include "Sampling.h"
#include "ToolText.h"
#include "Translations.h"

#include <cstdio>

namespace {
// A figure as printf's "%.*f" writes it (the tool's LC_NUMERIC is "C").
QString Fixed(double value, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return QString::fromLatin1(text);
}
} // namespace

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

std::string ToolGpu::Caption() const
{
    return "OpenGL: " + Said(TranslatedMessage(Q(Renderer->Renderer()))) + ", " +
           Said(TranslatedMessage(Q(Renderer->Version())));
}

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
    const double same = covered ? 100.0 * double(agreement.Same) / double(covered) : 100.0;
    return Said(RenderTool::tr("Against the definition of %1: %2 of %3 covered pixels the same (%4 %), mean "
                               "difference %5 (largest %6)")
                    .arg(QString::fromLatin1(SamplingModeName(options.Mode).data()))
                    .arg(agreement.Same)
                    .arg(covered)
                    .arg(Fixed(same, 3))
                    .arg(Fixed(agreement.Facts.MeanError, 2))
                    .arg(agreement.Facts.LargestError));
}

long long JudgeForTool(const RenderToolOptions &options, const ViewState &view, const Bitmap &texture,
                       const Bitmap &definition, const Bitmap &picture, Bitmap *verdict)
{
    const GlJudgement judgement = JudgeWithinGl(view, texture, options.Sampling, definition, picture);
    long long broken[4] = {};
    for (const GlBreak kind : judgement.Breaks)
        ++broken[int(kind)];
    QString line = RenderTool::tr("Within what OpenGL and Vulkan allow for %1: %2 exact, %3 allowed, %4 outside of "
                                  "%5 pixels")
                       .arg(QString::fromLatin1(SamplingModeName(options.Sampling.Mode).data()))
                       .arg(judgement.Exact)
                       .arg(judgement.Allowed)
                       .arg(judgement.Outside)
                       .arg(judgement.Exact + judgement.Allowed + judgement.Outside);
    const auto name = [](GlBreak kind) { return TranslatedMessage(QString::fromStdString(GlBreakName(kind))); };
    if (judgement.Outside > 0)
        line += RenderTool::tr(" (breaking %1: %2, %3: %4, %5: %6)")
                    .arg(name(GlBreak::Coverage))
                    .arg(broken[int(GlBreak::Coverage)])
                    .arg(name(GlBreak::Texel))
                    .arg(broken[int(GlBreak::Texel)])
                    .arg(name(GlBreak::Value))
                    .arg(broken[int(GlBreak::Value)]);
    std::printf("%s\n", Said(line).c_str());
    if (verdict)
        *verdict = VerdictPicture(judgement, definition);
    return judgement.Outside;
}

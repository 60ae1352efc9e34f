#include "SamplingOptions.h"

#include <cmath>
#include <iterator>

namespace {
// In the order of the enumeration.
constexpr std::string_view ModeNames[] = {"nearest",     "bilinear", "mipmap", "anisotropic",
                                          "supersampled", "affine",   "forward", "ewa"};
static_assert(std::size(ModeNames) == std::size(AllSamplingModes));
} // namespace

std::string_view SamplingModeName(SamplingMode mode)
{
    const auto index = static_cast<std::size_t>(mode);
    return index < std::size(ModeNames) ? ModeNames[index] : std::string_view{};
}

std::optional<SamplingMode> SamplingModeNamed(std::string_view name)
{
    for (SamplingMode mode : AllSamplingModes)
        if (SamplingModeName(mode) == name)
            return mode;
    return std::nullopt;
}

bool IsValidAniso(int probes)
{
    return probes == 2 || probes == 4 || probes == 8 || probes == 16;
}

bool IsValidSamples(int k)
{
    return k >= 1 && k <= 16;
}

bool IsValidLodBias(double levels)
{
    return levels >= -MaxLodBias && levels <= MaxLodBias && levels / LodBiasStep == std::floor(levels / LodBiasStep);
}

bool IsValidMaxAniso(int cap)
{
    return cap == 1 || cap == 2 || cap == 4 || cap == 8 || cap == 16;
}

bool UsesLodBias(SamplingMode mode)
{
    return mode == SamplingMode::Mipmap || mode == SamplingMode::Anisotropic || mode == SamplingMode::Ewa;
}

bool UsesLinearLight(SamplingMode mode)
{
    return mode == SamplingMode::Bilinear || mode == SamplingMode::Mipmap || mode == SamplingMode::Anisotropic ||
           mode == SamplingMode::Ewa || mode == SamplingMode::Supersampled;
}

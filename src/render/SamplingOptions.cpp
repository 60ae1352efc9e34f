#include "SamplingOptions.h"

#include <iterator>

namespace {
// In the order of the enumeration.
constexpr std::string_view ModeNames[] = {"nearest",     "bilinear", "mipmap", "anisotropic",
                                          "supersampled", "affine",   "forward"};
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

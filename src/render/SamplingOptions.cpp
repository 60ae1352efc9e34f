#include "SamplingOptions.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace {
double FlatCost(const SamplingOptions &) { return 5; }
double BilinearCost(const SamplingOptions &) { return 12; }
double MipmapCost(const SamplingOptions &) { return 30; }
// The probes follow the footprint: two or three on most views, more only
// where it is long and the cap allows.
double AnisotropicCost(const SamplingOptions &options) { return 12.0 * (1 + std::min(options.MaxAniso, 4)); }
double SupersampledCost(const SamplingOptions &options) { return 10.0 * options.Samples * options.Samples; }
// Four pixels in lanes, the ellipses' boxes growing with the cap where
// footprints are long.
double EwaCost(const SamplingOptions &options) { return 12.0 * (4 + options.MaxAniso / 2.0); }

// In the order of the enumeration.
constexpr SamplingModeRow Rows[] = {
    // mode, name, title, pyramid, probes, samples, bias, cap, light, covers as the pass, version, cost,
    // OpenGL's own filter
    {SamplingMode::Nearest, "nearest", "Nearest", false, false, false, false, false, false, false, 1, FlatCost, true},
    {SamplingMode::Bilinear, "bilinear", "Bilinear", false, false, false, false, false, true, true, 1, BilinearCost, true},
    {SamplingMode::Mipmap, "mipmap", "Mipmap (trilinear)", true, false, false, true, false, true, true, 1, MipmapCost, true},
    {SamplingMode::Anisotropic, "anisotropic", "Anisotropic", true, true, false, true, true, true, true, 1,
     AnisotropicCost, true},
    {SamplingMode::Supersampled, "supersampled", "Supersampled", false, false, true, false, false, true, false, 1,
     SupersampledCost, false},
    {SamplingMode::Affine, "affine", "Affine (no perspective division)", false, false, false, false, false, false,
     false, 1, FlatCost, false},
    {SamplingMode::Forward, "forward", "Forward mapping", false, false, false, false, false, false, false, 1,
     FlatCost, false},
    {SamplingMode::Ewa, "ewa", "EWA (elliptical weighted average)", true, false, false, true, true, true, true, 3,
     EwaCost, false},
};
static_assert(std::size(Rows) == std::size(AllSamplingModes));

constexpr bool RowsInOrder()
{
    for (std::size_t index = 0; index < std::size(Rows); ++index)
        if (Rows[index].Mode != AllSamplingModes[index] || static_cast<std::size_t>(Rows[index].Mode) != index)
            return false;
    return true;
}
static_assert(RowsInOrder());
} // namespace

const SamplingModeRow &ModeRow(SamplingMode mode)
{
    const auto index = static_cast<std::size_t>(mode);
    return Rows[index < std::size(Rows) ? index : 0];
}

std::string ModeNamesWhere(bool SamplingModeRow::*property)
{
    std::vector<std::string_view> names;
    for (const SamplingModeRow &row : Rows)
        if (row.*property)
            names.push_back(row.Name);
    std::string text;
    for (std::size_t index = 0; index < names.size(); ++index) {
        if (index > 0)
            text += index + 1 == names.size() ? " or " : ", ";
        text += names[index];
    }
    return text;
}

std::string_view SamplingModeName(SamplingMode mode)
{
    const auto index = static_cast<std::size_t>(mode);
    return index < std::size(Rows) ? Rows[index].Name : std::string_view{};
}

std::optional<SamplingMode> SamplingModeNamed(std::string_view name)
{
    for (SamplingMode mode : AllSamplingModes)
        if (SamplingModeName(mode) == name)
            return mode;
    return std::nullopt;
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

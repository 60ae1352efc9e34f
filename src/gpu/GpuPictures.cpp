#include "GpuPictures.h"

#include <algorithm>
#include <cstring>

std::vector<std::uint8_t> GpuCoverage(const ViewState &view, int Wt, int Ht, const SamplingOptions &options,
                                      const Bitmap &gpu, const Bitmap &definition)
{
    std::vector<std::uint8_t> covered = CoverageOf(view, Wt, Ht, options);
    const int width = gpu.Width();
    for (int row = 0; row < gpu.Height(); ++row)
        for (int column = 0; column < width; ++column)
            if (std::memcmp(gpu.ScanLine(row) + 3 * column, definition.ScanLine(row) + 3 * column, 3) != 0)
                covered[std::size_t(row) * width + column] = 1;
    return covered;
}

GpuAgreement CompareWithDefinition(const Bitmap &gpu, const Bitmap &definition,
                                   const std::vector<std::uint8_t> &covered, Bitmap *heat)
{
    GpuAgreement agreement;
    const int width = gpu.Width();
    for (int row = 0; row < gpu.Height(); ++row)
        for (int column = 0; column < width; ++column) {
            if (!covered[std::size_t(row) * width + column])
                continue;
            const bool same =
                std::memcmp(gpu.ScanLine(row) + 3 * column, definition.ScanLine(row) + 3 * column, 3) == 0;
            (same ? agreement.Same : agreement.Differing) += 1;
        }
    if (heat) {
        *heat = gpu;
        agreement.Facts = ErrorHeatMap(*heat, definition, covered, width);
    }
    return agreement;
}

void JoinAtDivider(Bitmap &left, const Bitmap &right, int divider)
{
    divider = std::clamp(divider, 0, left.Width());
    for (int row = 0; row < left.Height(); ++row)
        std::memcpy(left.ScanLine(row) + 3 * divider, right.ScanLine(row) + 3 * divider,
                    std::size_t(left.Width() - divider) * 3);
}

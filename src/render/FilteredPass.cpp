#include "Filter.h"
#include "FilterLanes.h"
#include "PixelRows.h"
#include "RowBands.h"
#include "SamplingPasses.h"

#include <algorithm>
#include <cstring>

void RenderFilteredRows(const ViewState &view, const SamplingOptions &options, const MipPyramid &pyramid,
                        int firstRow, int endRow, Bitmap &out, int outFirstRow)
{
    const PixelLine line(view);
    const int W = view.Image.Width();
    const int Wt = pyramid.At(0).Width();
    const int Ht = pyramid.At(0).Height();
    const std::vector<double> columns = PixelColumns(line, W);
    const VectorUnit unit = ActiveVectorUnit();
    const bool avx2 = unit == VectorUnit::Avx2;
    const FilterLanes lanes(line, pyramid, options, Wt, Ht);
    const RowReach reach(line, columns.data(), W);
    RowPoints points(W);
    // A watched pass's stop is seen between rows; in EWA, where one pixel
    // near the horizon may read tens of thousands of texels, between pixels,
    // the rows left unfinished.
    const bool costlyPixels = options.Mode == SamplingMode::Ewa;
    for (int row = firstRow; row < endRow; ++row) {
        if (!costlyPixels)
            CheckRowBandStop();
        std::uint8_t *pixels = out.ScanLine(row - outFirstRow);
        const double y = view.PixelToY(row);
        // Only the columns that can be drawn; the rest stay white.
        const ColumnRange range = reach.Columns(y, Wt, Ht, !options.Repeat);
        if (range.First >= range.End)
            continue;
        TexelRow(unit, line, y, columns.data(), range.First, range.End, Wt, Ht, points);
        if (lanes.Steps == FilterSteps::TexelPoints)
            continue;
        if (avx2) {
            FilterRowAvx2(lanes, points, range, pixels);
            if (costlyPixels && RowBandsStopping())
                return;
            continue;
        }
        for (int column = range.First; column < range.End; ++column) {
            if (costlyPixels && RowBandsStopping())
                return;
            const Vector S = {points.Sx[column], points.Sy[column], points.Sz[column]};
            const double u = points.U[column], v = points.V[column];
            if (!InFront(line, S.z) || !Covered(u, v, Wt, Ht, options.Repeat))
                continue;
            StoreFilteredAt(pixels + 3 * column, pyramid, FootprintOf(line, S, Wt, Ht, u, v), options);
        }
    }
}

namespace {
// A row's estimated work, ns, beside its covered pixels': its set-up (the
// columns it can reach, its lines) and its white fill.
constexpr double RowSetUpCost = 150;
constexpr double FillCostPerPixel = 0.1;
} // namespace

std::vector<double> FilteredRowCosts(const ViewState &view, const SamplingOptions &options, int Wt, int Ht)
{
    const int W = view.Image.Width();
    const PixelLine line(view);
    const std::vector<double> columns = PixelColumns(line, W);
    const RowReach reach(line, columns.data(), W);
    const double pixelCost = ModeRow(options.Mode).PixelCost(options);
    return SampledRowCosts(view.Image.Height(), 128, [&](int row) {
        const ColumnRange range = reach.Columns(view.PixelToY(row), Wt, Ht, !options.Repeat);
        return RowSetUpCost + FillCostPerPixel * W + pixelCost * std::max(0, range.End - range.First);
    });
}

void RenderFiltered(ViewState &view, const SamplingOptions &options, const MipPyramid &pyramid)
{
    const int Wt = pyramid.At(0).Width(), Ht = pyramid.At(0).Height();
    const std::size_t rowBytes = 3 * static_cast<std::size_t>(view.Image.Width());
    ForEachRowBand(FilteredRowCosts(view, options, Wt, Ht), [&](int firstRow, int endRow) {
        for (int row = firstRow; row < endRow; ++row)
            std::memset(view.Image.ScanLine(row), 255, rowBytes);
        RenderFilteredRows(view, options, pyramid, firstRow, endRow, view.Image, 0);
    });
}

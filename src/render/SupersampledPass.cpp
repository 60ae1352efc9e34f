#include "FineSupersample.h"
#include "PixelRows.h"
#include "RowBands.h"
#include "SamplingPasses.h"

#include <algorithm>

void RenderSupersampled(ViewState &view, const Bitmap &texture, int k)
{
    if (RenderSupersampledByFinePass(view, texture, k))
        return;
    // Each sample on its own.
    const PixelLine line(view);
    const int W = view.Image.Width();
    const int Wt = texture.Width();
    const int Ht = texture.Height();
    const int count = k * k;
    const VectorUnit unit = ActiveVectorUnit();
    // Every sample column of a row, pixel by pixel: column c's i-th at index c k + i.
    std::vector<double> columns(static_cast<std::size_t>(W) * k);
    for (int column = 0; column < W; ++column)
        for (int i = 0; i < k; ++i)
            columns[static_cast<std::size_t>(column) * k + i] = line.ToX((column + (i + 0.5) / k) - 0.5);
    ForEachRowBand(view.Image.Height(), RowCost({SamplingMode::Supersampled, 8, k}, W), [&](int firstRow, int endRow) {
        RowPoints points(W * k);
        std::vector<int> sums(static_cast<std::size_t>(W) * 3);
        for (int row = firstRow; row < endRow; ++row) {
            std::fill(sums.begin(), sums.end(), 0);
            for (int j = 0; j < k; ++j) {
                TexelRow(unit, line, line.ToY((row + (j + 0.5) / k) - 0.5), columns.data(), W * k, Wt, Ht, points);
                for (int column = 0; column < W; ++column) {
                    int *sum = sums.data() + 3 * column;
                    for (int i = 0; i < k; ++i) {
                        const int at = column * k + i;
                        const double u = points.U[at], v = points.V[at];
                        if (!InFront(line, points.Sz[at]) || !Covered(u, v, Wt, Ht)) {
                            sum[0] += 255;
                            sum[1] += 255;
                            sum[2] += 255;
                            continue;
                        }
                        const std::uint8_t *texel = texture.ScanLine(static_cast<int>(v)) + 3 * static_cast<int>(u);
                        sum[0] += texel[0];
                        sum[1] += texel[1];
                        sum[2] += texel[2];
                    }
                }
            }
            std::uint8_t *pixels = view.Image.ScanLine(row);
            for (int channel = 0; channel < 3 * W; ++channel)
                pixels[channel] = static_cast<std::uint8_t>((2 * sums[channel] + count) / (2 * count)); // round half up
        }
    });
}

#include "RepeatPass.h"

#include "AffinePass.h"
#include "Rounding.h"
#include "FineSupersample.h"
#include "LinearLight.h"
#include "PixelRows.h"
#include "RowBands.h"
#include "VectorUnit.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

RepeatSampler::RepeatSampler(const ViewState &view, const Bitmap &texture, int k, bool linearLight)
    : K(k)
    , W(view.Image.Width())
    , Linear(linearLight && k > 1) // one sample a pixel is its texel in either light
    , Line(view)
    , Texture(texture)
    , Xs(static_cast<std::size_t>(k) * static_cast<std::size_t>(W))
{
    for (int c = 0; c < W; ++c)
        for (int i = 0; i < k; ++i)
            Xs[static_cast<std::size_t>(c) * k + i] = Line.ToX((c + (i + 0.5) / k) - 0.5);
}

void RepeatSampler::Draw(int firstRow, int endRow, Bitmap &out, int outFirstRow) const
{
    const int k = K, fineW = k * W;
    const int Wt = Texture.Width(), Ht = Texture.Height();
    const IndexWrap wrapColumn(Wt), wrapRow(Ht);
    const VectorUnit unit = ActiveVectorUnit();
    RowPoints points(fineW);
    std::vector<std::uint32_t> sums(3 * static_cast<std::size_t>(W));
    std::vector<double> light(Linear ? 3 * static_cast<std::size_t>(W) : 0); // the sums in linear light
    const double *decoded = DecodedBytes();
    const WholeAverage average(k * k);
    for (int row = firstRow; row < endRow; ++row) {
        CheckRowBandStop();
        std::uint8_t *pixels = out.ScanLine(row - outFirstRow);
        std::fill(sums.begin(), sums.end(), 0);
        std::fill(light.begin(), light.end(), 0.0);
        for (int j = 0; j < k; ++j) {
            TexelRow(unit, Line, Line.ToY((row + (j + 0.5) / k) - 0.5), Xs.data(), fineW, Wt, Ht, points);
            for (int at = 0; at < fineW; ++at) {
                const std::size_t pixel = 3 * static_cast<std::size_t>(at / k);
                const double u = points.U[at], v = points.V[at];
                const bool onPlane = InFront(Line, points.Sz[at]) && std::isfinite(u) && std::isfinite(v);
                static const std::uint8_t White[3] = {255, 255, 255};
                const std::uint8_t *texel = onPlane ? Texture.ScanLine(wrapRow(v)) + 3 * wrapColumn(u) : White;
                for (int channel = 0; channel < 3; ++channel) {
                    if (Linear)
                        light[pixel + channel] += decoded[texel[channel]];
                    else
                        sums[pixel + channel] += texel[channel];
                }
            }
        }
        const double count = k * k;
        for (int at = 0; at < 3 * W; ++at)
            pixels[at] = Linear ? EncodedByte(light[at] / count)
                         : k == 1 ? static_cast<std::uint8_t>(sums[at])
                                  : average(sums[at]);
    }
}

void RenderRepeatSampled(ViewState &view, const Bitmap &texture, int k, bool linearLight)
{
    RenderSupersampledByFinePass(view, texture, k, linearLight && k > 1, true);
}

namespace {
// AffineRepeatAt pixel after pixel, keeping the outline of the tile last
// met: neighbouring pixels mostly share their tile.
class AffineTiles {
public:
    AffineTiles(const ViewState &view, int Wt, int Ht)
        : View(view)
        , Line(view)
        , Wt(Wt)
        , Ht(Ht)
    {
    }

    bool At(int column, int row, double &u, double &v)
    {
        const Vector S = Line.Direction(View.PixelToX(column), View.PixelToY(row));
        double trueU = 0, trueV = 0;
        if (!TexelPointInFront(Line, S, Wt, Ht, trueU, trueV) || !std::isfinite(trueU) || !std::isfinite(trueV))
            return false;
        const double tileX = std::floor(trueU / Wt), tileY = std::floor(trueV / Ht);
        const int triangle = trueV / Ht - tileY <= trueU / Wt - tileX ? 0 : 1;
        if (!Outline || tileX != TileX || tileY != TileY) {
            Outline.emplace(View, Wt, Ht, tileX, tileY);
            TileX = tileX;
            TileY = tileY;
        }
        return Outline->Across(triangle, column, row, u, v);
    }

private:
    const ViewState &View;
    PixelLine Line;
    int Wt, Ht;
    double TileX = 0, TileY = 0;
    std::optional<AffineOutline> Outline;
};
} // namespace

bool AffineRepeatAt(const ViewState &view, int Wt, int Ht, int column, int row, double &u, double &v)
{
    return AffineTiles(view, Wt, Ht).At(column, row, u, v);
}

void RenderAffineRepeat(ViewState &view, const Bitmap &texture)
{
    const int Wt = texture.Width(), Ht = texture.Height();
    const int W = view.Image.Width();
    ForEachRowBand(view.Image.Height(), 30.0 * W, [&](int firstRow, int endRow) {
        AffineTiles tiles(view, Wt, Ht);
        for (int row = firstRow; row < endRow; ++row) {
            std::uint8_t *pixel = view.Image.ScanLine(row);
            for (int column = 0; column < W; ++column, pixel += 3) {
                double u = 0, v = 0;
                int c = 0, r = 0;
                if (!tiles.At(column, row, u, v) || !TexelUnderRepeat(u, v, Wt, Ht, c, r))
                    continue;
                std::memcpy(pixel, texture.ScanLine(r) + 3 * c, 3);
            }
        }
    });
}

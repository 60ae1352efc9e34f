#include "BlendedTruth.h"

#include "Filter.h"
#include "LaneSteps.h"
#include "LinearLight.h"
#include "PixelRows.h"
#include "RowBands.h"
#include "VectorUnit.h"

BlendedSupersampler::BlendedSupersampler(const ViewState &view, const Bitmap &texture, int k, bool linearLight,
                                         bool repeat)
    : Texture(texture)
    , K(k)
    , W(view.Image.Width())
    , Linear(linearLight)
    , Repeat(repeat)
    , Line(view)
    , Xs(static_cast<std::size_t>(k) * static_cast<std::size_t>(W))
{
    for (int c = 0; c < W; ++c)
        for (int i = 0; i < k; ++i)
            Xs[static_cast<std::size_t>(c) * k + i] = Line.ToX((c + (i + 0.5) / k) - 0.5);
    for (int lane = 0; lane < 4; ++lane)
        Level.Set(lane, texture);
}

namespace {
// One sample's value added to its pixel's sums: the bilinear blend where the
// texel point (u, v) of a line in front of the eye is on the square (or the
// plane), white elsewhere.
[[gnu::always_inline]] inline void AddSample(const Bitmap &texture, bool inFront, double u, double v, bool linear,
                                             bool repeat, double *sum)
{
    const int Wt = texture.Width(), Ht = texture.Height();
    if (!inFront || !Covered(u, v, Wt, Ht, repeat)) {
        const double white = linear ? 1.0 : 255.0;
        sum[0] += white;
        sum[1] += white;
        sum[2] += white;
        return;
    }
    if (repeat) {
        u = ReducedCoordinate(u, Wt);
        v = ReducedCoordinate(v, Ht);
    }
    const Colour blend = BilinearBlend(texture, u, v, linear, repeat);
    sum[0] += blend.Blue;
    sum[1] += blend.Green;
    sum[2] += blend.Red;
}

// The samples of one row of samples, their lines and texel points in
// `points` (k a pixel), added to their pixels' sums in the samples' order.
void AddSampleRow(const PixelLine &line, const Bitmap &texture, const RowPoints &points, int count, int k,
                  bool linear, bool repeat, double *sums)
{
    for (int at = 0; at < count; ++at)
        AddSample(texture, InFront(line, points.Sz[at]), points.U[at], points.V[at], linear, repeat,
                  sums + 3 * static_cast<std::size_t>(at / k));
}

// AddSampleRow on AVX2, four samples all on the square (or the plane)
// blended in lanes (BilinearLanes: the very operations of BilinearBlend, lane
// by lane; on the tiled plane at the points reduced by ReducedLanes, which
// is ReducedCoordinate lane by lane), the others one at a time.
template <bool Repeat, bool Linear>
__attribute__((target("avx2"))) void AddSampleRowLanes(const PixelLine &line, const Bitmap &texture,
                                                        const LevelLanes &level, const RowPoints &points, int count,
                                                        int k, double *sums)
{
    const int Wt = texture.Width(), Ht = texture.Height();
    const double *decoded = Linear ? DecodedBytes() : nullptr;
    int at = 0;
    for (; at + 4 <= count; at += 4) {
        bool all = true;
        for (int lane = 0; lane < 4; ++lane)
            all = all && InFront(line, points.Sz[at + lane]) &&
                  Covered(points.U[at + lane], points.V[at + lane], Wt, Ht, Repeat);
        if (!all) {
            for (int lane = 0; lane < 4; ++lane)
                AddSample(texture, InFront(line, points.Sz[at + lane]), points.U[at + lane], points.V[at + lane],
                          Linear, Repeat,
                          sums + 3 * static_cast<std::size_t>((at + lane) / k));
            continue;
        }
        Doubles4 u = static_cast<Doubles4>(_mm256_loadu_pd(points.U.data() + at));
        Doubles4 v = static_cast<Doubles4>(_mm256_loadu_pd(points.V.data() + at));
        if constexpr (Repeat) {
            u = ReducedLanes(u, Wt, 1.0 / Wt);
            v = ReducedLanes(v, Ht, 1.0 / Ht);
        }
        const ColourLanes blend = BilinearLanes<Repeat, Linear>(level, u, v, decoded);
        for (int lane = 0; lane < 4; ++lane) {
            double *sum = sums + 3 * static_cast<std::size_t>((at + lane) / k);
            sum[0] += blend.Blue[lane];
            sum[1] += blend.Green[lane];
            sum[2] += blend.Red[lane];
        }
    }
    for (; at < count; ++at)
        AddSample(texture, InFront(line, points.Sz[at]), points.U[at], points.V[at], Linear, Repeat,
                  sums + 3 * static_cast<std::size_t>(at / k));
}

__attribute__((target("avx2"))) void AddSampleRowAvx2(const PixelLine &line, const Bitmap &texture,
                                                       const LevelLanes &level, const RowPoints &points, int count,
                                                       int k, bool linear, bool repeat, double *sums)
{
    if (repeat && linear)
        AddSampleRowLanes<true, true>(line, texture, level, points, count, k, sums);
    else if (repeat)
        AddSampleRowLanes<true, false>(line, texture, level, points, count, k, sums);
    else if (linear)
        AddSampleRowLanes<false, true>(line, texture, level, points, count, k, sums);
    else
        AddSampleRowLanes<false, false>(line, texture, level, points, count, k, sums);
}
} // namespace

void BlendedSupersampler::Row(int row, std::vector<double> &sums, RowPoints &points, std::uint8_t *line) const
{
    const int Wt = Texture.Width(), Ht = Texture.Height(), count = K * W;
    sums.assign(3 * static_cast<std::size_t>(W), 0.0);
    const VectorUnit unit = ActiveVectorUnit();
    for (int j = 0; j < K; ++j) {
        TexelRow(unit, Line, Line.ToY((row + (j + 0.5) / K) - 0.5), Xs.data(), count, Wt, Ht, points);
        if (unit == VectorUnit::Avx2)
            AddSampleRowAvx2(Line, Texture, Level, points, count, K, Linear, Repeat, sums.data());
        else
            AddSampleRow(Line, Texture, points, count, K, Linear, Repeat, sums.data());
    }
    const double samples = K * K;
    for (std::size_t at = 0; at < sums.size(); ++at)
        line[at] = Linear ? EncodedByte(sums[at] / samples) : RoundHalfUp(sums[at] / samples);
}

void BlendedSupersampler::Draw(int firstRow, int endRow, Bitmap &out, int outFirstRow) const
{
    std::vector<double> sums;
    RowPoints points(K * W);
    for (int row = firstRow; row < endRow; ++row)
        Row(row, sums, points, out.ScanLine(row - outFirstRow));
}

void RenderBlendedTruth(ViewState &view, const Bitmap &texture, int k, bool linearLight, bool repeat)
{
    view.PreparePass();
    const BlendedSupersampler truth(view, texture, k, linearLight, repeat);
    ForEachRowBand(view.Image.Height(), BlendedTruthRowCost(k, view.Image.Width()),
                   [&](int firstRow, int endRow) { truth.Draw(firstRow, endRow, view.Image, 0); });
}

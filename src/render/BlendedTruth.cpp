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

// The samples of one row of samples (screen y's row term `rowTerm`, the
// samples' x in `xs`, k a pixel) added to their pixels' sums, in the
// samples' order: four at a time through the line's arithmetic, each lane
// rounded as the scalar operation is, then one by one into the sums.
// Compiled for each vector unit.
[[gnu::always_inline]] inline void AddSampleRowBody(const PixelLine &line, const Bitmap &texture, const double *xs,
                                                    int count, int k, const Vector &rowTerm, bool linear,
                                                    bool repeat, double *sums)
{
    const int Wt = texture.Width(), Ht = texture.Height();
    int at = 0;
    for (; at + 4 <= count; at += 4) {
        Doubles4 x;
        for (int lane = 0; lane < 4; ++lane)
            x[lane] = xs[at + lane];
        const LineDirection3<Doubles4> S = DirectionAt(line, x, rowTerm);
        Doubles4 u, v;
        TexelPoint(line, S.x, S.y, S.z, Wt, Ht, u, v);
        for (int lane = 0; lane < 4; ++lane)
            AddSample(texture, InFront(line, S.z[lane]), u[lane], v[lane], linear, repeat,
                      sums + 3 * static_cast<std::size_t>((at + lane) / k));
    }
    for (; at < count; ++at) {
        const LineDirection3<double> S = DirectionAt(line, xs[at], rowTerm);
        double u = 0, v = 0;
        TexelPoint(line, S.x, S.y, S.z, Wt, Ht, u, v);
        AddSample(texture, InFront(line, S.z), u, v, linear, repeat, sums + 3 * static_cast<std::size_t>(at / k));
    }
}

void AddSampleRowBaseline(const PixelLine &line, const Bitmap &texture, const double *xs, int count, int k,
                          const Vector &rowTerm, bool linear, bool repeat, double *sums)
{
    AddSampleRowBody(line, texture, xs, count, k, rowTerm, linear, repeat, sums);
}

// AddSampleRowBody on AVX2, four samples all on the square (or the plane)
// blended in lanes (BilinearLanes: the very operations of BilinearBlend, lane
// by lane; on the tiled plane at the points reduced by ReducedLanes, which
// is ReducedCoordinate lane by lane), the others one at a time.
template <bool Repeat, bool Linear>
__attribute__((target("avx2"))) void AddSampleRowLanes(const PixelLine &line, const Bitmap &texture,
                                                        const LevelLanes &level, const double *xs, int count, int k,
                                                        const Vector &rowTerm, double *sums)
{
    const int Wt = texture.Width(), Ht = texture.Height();
    const double *decoded = Linear ? DecodedBytes() : nullptr;
    int at = 0;
    for (; at + 4 <= count; at += 4) {
        const Doubles4 x = static_cast<Doubles4>(_mm256_loadu_pd(xs + at));
        const LineDirection3<Doubles4> S = DirectionAt(line, x, rowTerm);
        Doubles4 u, v;
        TexelPoint(line, S.x, S.y, S.z, Wt, Ht, u, v);
        bool all = true;
        for (int lane = 0; lane < 4; ++lane)
            all = all && InFront(line, S.z[lane]) && Covered(u[lane], v[lane], Wt, Ht, Repeat);
        if (!all) {
            for (int lane = 0; lane < 4; ++lane)
                AddSample(texture, InFront(line, S.z[lane]), u[lane], v[lane], Linear, Repeat,
                          sums + 3 * static_cast<std::size_t>((at + lane) / k));
            continue;
        }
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
    for (; at < count; ++at) {
        const LineDirection3<double> S = DirectionAt(line, xs[at], rowTerm);
        double u = 0, v = 0;
        TexelPoint(line, S.x, S.y, S.z, Wt, Ht, u, v);
        AddSample(texture, InFront(line, S.z), u, v, Linear, Repeat, sums + 3 * static_cast<std::size_t>(at / k));
    }
}

__attribute__((target("avx2"))) void AddSampleRowAvx2(const PixelLine &line, const Bitmap &texture,
                                                       const LevelLanes &level, const double *xs, int count, int k,
                                                       const Vector &rowTerm, bool linear, bool repeat, double *sums)
{
    if (repeat && linear)
        AddSampleRowLanes<true, true>(line, texture, level, xs, count, k, rowTerm, sums);
    else if (repeat)
        AddSampleRowLanes<true, false>(line, texture, level, xs, count, k, rowTerm, sums);
    else if (linear)
        AddSampleRowLanes<false, true>(line, texture, level, xs, count, k, rowTerm, sums);
    else
        AddSampleRowLanes<false, false>(line, texture, level, xs, count, k, rowTerm, sums);
}
} // namespace

void BlendedSupersampler::Row(int row, std::vector<double> &sums, std::uint8_t *line) const
{
    sums.assign(3 * static_cast<std::size_t>(W), 0.0);
    const bool lanes = ActiveVectorUnit() == VectorUnit::Avx2;
    for (int j = 0; j < K; ++j) {
        const Vector rowTerm = Line.RowTerm(Line.ToY((row + (j + 0.5) / K) - 0.5));
        if (lanes)
            AddSampleRowAvx2(Line, Texture, Level, Xs.data(), K * W, K, rowTerm, Linear, Repeat, sums.data());
        else
            AddSampleRowBaseline(Line, Texture, Xs.data(), K * W, K, rowTerm, Linear, Repeat, sums.data());
    }
    const double count = K * K;
    for (std::size_t at = 0; at < sums.size(); ++at)
        line[at] = RoundHalfUp(Linear ? EncodedOnByteScale(sums[at] / count) : sums[at] / count);
}

void BlendedSupersampler::Draw(int firstRow, int endRow, Bitmap &out, int outFirstRow) const
{
    std::vector<double> sums;
    for (int row = firstRow; row < endRow; ++row)
        Row(row, sums, out.ScanLine(row - outFirstRow));
}

void RenderBlendedTruth(ViewState &view, const Bitmap &texture, int k, bool linearLight, bool repeat)
{
    view.PreparePass();
    const BlendedSupersampler truth(view, texture, k, linearLight, repeat);
    ForEachRowBand(view.Image.Height(), BlendedTruthRowCost(k, view.Image.Width()),
                   [&](int firstRow, int endRow) { truth.Draw(firstRow, endRow, view.Image, 0); });
}

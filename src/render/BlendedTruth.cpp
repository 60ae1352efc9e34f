#include "BlendedTruth.h"

#include "Filter.h"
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

__attribute__((target("avx2"))) void AddSampleRowAvx2(const PixelLine &line, const Bitmap &texture,
                                                       const double *xs, int count, int k, const Vector &rowTerm,
                                                       bool linear, bool repeat, double *sums)
{
    AddSampleRowBody(line, texture, xs, count, k, rowTerm, linear, repeat, sums);
}
} // namespace

void BlendedSupersampler::Row(int row, std::vector<double> &sums, std::uint8_t *line) const
{
    sums.assign(3 * static_cast<std::size_t>(W), 0.0);
    const auto addRow = ActiveVectorUnit() == VectorUnit::Avx2 ? AddSampleRowAvx2 : AddSampleRowBaseline;
    for (int j = 0; j < K; ++j)
        addRow(Line, Texture, Xs.data(), K * W, K, Line.RowTerm(Line.ToY((row + (j + 0.5) / K) - 0.5)), Linear,
               Repeat, sums.data());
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

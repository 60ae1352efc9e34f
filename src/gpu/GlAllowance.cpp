// What OpenGL 4.6 and Vulkan permit for a filter, pixel by pixel. Every
// bound and its source: docs/definitions.md, "What the specifications allow".
#include "GlAllowance.h"

#include "Filter.h"
#include "Footprint.h"
#include "LinearLight.h"
#include "PixelLine.h"
#include "SamplingPictures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {
constexpr double Infinity = std::numeric_limits<double>::infinity();
// Beyond this many level-0 texels a side, a box's extremes are read from a
// coarser level of the extremes' pyramid.
constexpr int DirectBox = 64;

// Per channel (blue, green, red), the lowest and highest of some values.
struct Range {
    std::array<double, 3> Low{Infinity, Infinity, Infinity}, High{-Infinity, -Infinity, -Infinity};
    void Add(const Colour &c)
    {
        const double v[3] = {c.Blue, c.Green, c.Red};
        for (int k = 0; k < 3; ++k) {
            Low[k] = std::min(Low[k], v[k]);
            High[k] = std::max(High[k], v[k]);
        }
    }
    void Add(const Range &r)
    {
        for (int k = 0; k < 3; ++k) {
            Low[k] = std::min(Low[k], r.Low[k]);
            High[k] = std::max(High[k], r.High[k]);
        }
    }
};

// A value of the bytes' scale, or in linear light its light, moved by
// `units` of the bytes' scale.
double Moved(double value, double units, bool linear)
{
    if (!linear)
        return value + units;
    const double byte = std::clamp(EncodedOnByteScale(value) + units, 0.0, 255.0);
    return SrgbToLinear(byte / 255);
}

Range Widened(Range r, double units, bool linear)
{
    for (int k = 0; k < 3; ++k) {
        r.Low[k] = Moved(r.Low[k], -units, linear);
        r.High[k] = Moved(r.High[k], units, linear);
    }
    return r;
}

// The points that bound a bilinear blend over [x - s, x + s]: both ends and
// every texel centre line between them (the blend is linear between them).
std::vector<double> BlendStops(double x, double s)
{
    std::vector<double> stops{x - s};
    for (double centre = std::floor(x - s - 0.5) + 1.5; centre < x + s; centre += 1)
        if (centre > x - s)
            stops.push_back(centre);
    stops.push_back(x + s);
    return stops;
}

// The extremes of the texels' bytes over boxes of a texture: its levels
// halved as the pyramid's, each texel the extremes of the four below.
class ExtremesPyramid {
public:
    explicit ExtremesPyramid(const Bitmap &texture)
    {
        Width.push_back(texture.Width());
        Height.push_back(texture.Height());
        std::vector<std::uint8_t> low, high;
        for (int j = 0; j < texture.Height(); ++j)
            for (int i = 0; i < texture.Width(); ++i)
                for (int k = 0; k < 3; ++k) {
                    low.push_back(texture.ScanLine(j)[3 * i + k]);
                    high.push_back(texture.ScanLine(j)[3 * i + k]);
                }
        Low.push_back(low);
        High.push_back(high);
        while (Width.back() > 1 || Height.back() > 1)
            Halve();
    }
    // Over the level-0 texels [i0, i1] x [j0, j1], clamped to the texture.
    Range Over(long long i0, long long i1, long long j0, long long j1) const
    {
        i0 = std::clamp<long long>(i0, 0, Width[0] - 1), i1 = std::clamp<long long>(i1, 0, Width[0] - 1);
        j0 = std::clamp<long long>(j0, 0, Height[0] - 1), j1 = std::clamp<long long>(j1, 0, Height[0] - 1);
        std::size_t level = 0;
        while (level + 1 < Width.size() && std::max(i1 - i0, j1 - j0) >> level > DirectBox)
            ++level;
        Range r;
        for (long long j = j0 >> level; j <= j1 >> level; ++j)
            for (long long i = i0 >> level; i <= i1 >> level; ++i) {
                const std::size_t at = 3 * (std::size_t(j) * Width[level] + std::size_t(i));
                r.Add(Colour{double(Low[level][at]), double(Low[level][at + 1]), double(Low[level][at + 2])});
                r.Add(Colour{double(High[level][at]), double(High[level][at + 1]), double(High[level][at + 2])});
            }
        return r;
    }
    Range All() const { return Over(0, Width[0] - 1, 0, Height[0] - 1); }

private:
    void Halve()
    {
        const int w = Width.back(), h = Height.back(), W = (w + 1) / 2, H = (h + 1) / 2;
        std::vector<std::uint8_t> low(std::size_t(W) * H * 3, 255), high(std::size_t(W) * H * 3, 0);
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i)
                for (int k = 0; k < 3; ++k) {
                    const std::size_t from = 3 * (std::size_t(j) * w + i) + k,
                                      to = 3 * (std::size_t(j / 2) * W + i / 2) + k;
                    low[to] = std::min(low[to], Low.back()[from]);
                    high[to] = std::max(high[to], High.back()[from]);
                }
        Width.push_back(W);
        Height.push_back(H);
        Low.push_back(std::move(low));
        High.push_back(std::move(high));
    }
    std::vector<int> Width, Height;
    std::vector<std::vector<std::uint8_t>> Low, High;
};

// What every bound of one pixel starts from.
struct PixelFacts {
    TexelFootprint Footprint; // at the sample point; on the tiled plane moved onto the texture
    double SlackU = 0, SlackV = 0; // level-0 texels: the sample point's and the interpolation's bounds
    double LodLow = 0, LodHigh = 0;
};

// The level of detail's bounds over the pixel's 2 x 2 quad (the pixels whose
// derivatives an implementation may take), before the bias.
void LodBounds(const ViewState &view, int Wt, int Ht, int column, int row, PixelFacts &facts)
{
    double low = Infinity, high = 0;
    for (int dc = 0; dc < 2; ++dc)
        for (int dr = 0; dr < 2; ++dr) {
            const TexelFootprint f = FootprintAt(view, Wt, Ht, (column & ~1) + dc, (row & ~1) + dr);
            const double mu = std::max(std::abs(f.DuDc), std::abs(f.DuDr));
            const double mv = std::max(std::abs(f.DvDc), std::abs(f.DvDr));
            low = std::min(low, std::max(mu, mv));
            high = std::max(high, mu + mv);
        }
    facts.LodLow = std::log2(low) - LodStep;
    facts.LodHigh = std::log2(high) + LodStep;
}

PixelFacts FactsAt(const ViewState &view, int Wt, int Ht, const SamplingOptions &options, int column, int row)
{
    PixelFacts facts;
    facts.Footprint = FootprintAt(view, Wt, Ht, column, row);
    const TexelFootprint &f = facts.Footprint;
    facts.SlackU = SubPixelStep * (std::abs(f.DuDc) + std::abs(f.DuDr)) +
                   InterpolationPrecision * std::max(std::abs(f.U), double(Wt));
    facts.SlackV = SubPixelStep * (std::abs(f.DvDc) + std::abs(f.DvDr)) +
                   InterpolationPrecision * std::max(std::abs(f.V), double(Ht));
    if (options.Repeat)
        facts.Footprint = ReducedFootprint(facts.Footprint, Wt, Ht);
    if (options.Mode != SamplingMode::Nearest && options.Mode != SamplingMode::Bilinear)
        LodBounds(view, Wt, Ht, column, row, facts);
    return facts;
}

// The bilinear blends of level `level` of the pyramid over the point's
// bounds, in the pyramid's light, its texels within `level` units.
Range BlendRange(const MipPyramid &pyramid, int level, const PixelFacts &facts, const SamplingOptions &options,
                 const ExtremesPyramid &extremes)
{
    const double scale = std::ldexp(1.0, -level);
    const double u = facts.Footprint.U * scale, v = facts.Footprint.V * scale;
    const double su = SubTexelStep + facts.SlackU * scale, sv = SubTexelStep + facts.SlackV * scale;
    const bool linear = options.LinearLight;
    Range r;
    if (su > DirectBox / 4.0 || sv > DirectBox / 4.0 || !std::isfinite(u) || !std::isfinite(v)) {
        // A bound of many texels: the texels themselves bound the blends.
        const Range bytes = options.Repeat || !std::isfinite(u) || !std::isfinite(v)
                                ? extremes.All()
                                : extremes.Over((long long)std::floor((u - su - 1) / scale),
                                                (long long)std::floor((u + su + 1) / scale),
                                                (long long)std::floor((v - sv - 1) / scale),
                                                (long long)std::floor((v + sv + 1) / scale));
        r = bytes;
        if (linear)
            for (int k = 0; k < 3; ++k)
                r.Low[k] = SrgbToLinear(r.Low[k] / 255), r.High[k] = SrgbToLinear(r.High[k] / 255);
    } else {
        for (const double x : BlendStops(u, su))
            for (const double y : BlendStops(v, sv))
                r.Add(BilinearBlend(pyramid.At(level), x, y, linear, options.Repeat));
    }
    return Widened(r, level, linear);
}

// Trilinear over the level of detail's bounds: (1 - f) B(l) + f B(l + 1) is
// monotone in f between whole levels, so each piece's ends bound it.
Range TrilinearRange(const MipPyramid &pyramid, const PixelFacts &facts, const SamplingOptions &options,
                     const ExtremesPyramid &extremes)
{
    const int top = pyramid.TopLevel();
    const double low = std::clamp(facts.LodLow + options.LodBias, 0.0, double(top));
    const double high = std::clamp(facts.LodHigh + options.LodBias, 0.0, double(top));
    std::vector<Range> blends(std::size_t(top) + 1);
    std::vector<bool> made(std::size_t(top) + 1, false);
    const auto blend = [&](int level) -> const Range & {
        if (!made[std::size_t(level)]) {
            blends[std::size_t(level)] = BlendRange(pyramid, level, facts, options, extremes);
            made[std::size_t(level)] = true;
        }
        return blends[std::size_t(level)];
    };
    Range r;
    for (double at = low;;) {
        const int level = std::min(int(std::floor(at)), top);
        const double end = std::min(high, double(level + 1));
        if (level == top) {
            r.Add(blend(top));
            break;
        }
        const Range &fine = blend(level), &coarse = blend(level + 1);
        for (const double lambda : {at, end}) {
            const double f = lambda - level;
            for (int k = 0; k < 3; ++k) {
                r.Low[k] = std::min(r.Low[k], (1 - f) * fine.Low[k] + f * coarse.Low[k]);
                r.High[k] = std::max(r.High[k], (1 - f) * fine.High[k] + f * coarse.High[k]);
            }
        }
        if (end >= high)
            break;
        at = end;
    }
    return r;
}

// Anisotropic: a weighted average of samples within the footprint at the
// levels it may read lies within the level-0 texels under the footprint,
// reached out by the coarsest level's bilinear reach.
Range AnisotropicRange(const MipPyramid &pyramid, const PixelFacts &facts, const SamplingOptions &options,
                       const ExtremesPyramid &extremes)
{
    const TexelFootprint &f = facts.Footprint;
    const int coarsest =
        int(std::clamp(std::ceil(facts.LodHigh + options.LodBias), 0.0, double(pyramid.TopLevel())));
    const double reach = 2.5 * std::ldexp(1.0, coarsest) + SubTexelStep;
    const double hu = 0.5 * (std::abs(f.DuDc) + std::abs(f.DuDr)) + facts.SlackU + reach;
    const double hv = 0.5 * (std::abs(f.DvDc) + std::abs(f.DvDr)) + facts.SlackV + reach;
    Range bytes;
    const int Wt = pyramid.At(0).Width(), Ht = pyramid.At(0).Height();
    if (!std::isfinite(hu) || !std::isfinite(hv) || (options.Repeat && (2 * hu >= Wt || 2 * hv >= Ht)))
        bytes = extremes.All();
    else if (options.Repeat) // within one period either way: the box wraps
        for (const int du : {-1, 0, 1})
            for (const int dv : {-1, 0, 1})
                bytes.Add(extremes.Over((long long)std::floor(f.U - hu) + du * Wt,
                                        (long long)std::floor(f.U + hu) + du * Wt,
                                        (long long)std::floor(f.V - hv) + dv * Ht,
                                        (long long)std::floor(f.V + hv) + dv * Ht));
    else
        bytes = extremes.Over((long long)std::floor(f.U - hu), (long long)std::floor(f.U + hu),
                              (long long)std::floor(f.V - hv), (long long)std::floor(f.V + hv));
    return Widened(bytes, coarsest, false);
}
// The bounds of one pixel, with the texture's extremes made once.
GlBounds BoundsOf(const ViewState &view, const Bitmap &texture, const MipPyramid &pyramid,
                  const SamplingOptions &options, const ExtremesPyramid &extremes, int column, int row)
{
    const int Wt = texture.Width(), Ht = texture.Height();
    GlBounds bounds;
    const PixelFacts facts = FactsAt(view, Wt, Ht, options, column, row);
    const TexelFootprint &f = facts.Footprint;
    const double su = SubTexelStep + facts.SlackU, sv = SubTexelStep + facts.SlackV;
    if (!f.InFront || !std::isfinite(f.U) || !std::isfinite(f.V)) {
        bounds.MayBeWhite = true;
        return bounds;
    }
    if (options.Repeat) {
        bounds.MayBeTexture = true;
    } else {
        bounds.MayBeTexture = f.U + su >= 0 && f.U - su < Wt && f.V + sv >= 0 && f.V - sv < Ht;
        bounds.MayBeWhite = !(f.U - su >= 0 && f.U + su < Wt && f.V - sv >= 0 && f.V + sv < Ht);
    }
    if (!bounds.MayBeTexture)
        return bounds;
    Range r;
    switch (options.Mode) {
    case SamplingMode::Nearest:
        for (long long j = (long long)std::floor(f.V - sv); j <= (long long)std::floor(f.V + sv); ++j)
            for (long long i = (long long)std::floor(f.U - su); i <= (long long)std::floor(f.U + su); ++i) {
                const int c = options.Repeat ? WrappedIndex(double(i), Wt) : int(std::clamp<long long>(i, 0, Wt - 1));
                const int t = options.Repeat ? WrappedIndex(double(j), Ht) : int(std::clamp<long long>(j, 0, Ht - 1));
                const std::uint8_t *texel = texture.ScanLine(t) + 3 * c;
                bounds.Texels.push_back({texel[0], texel[1], texel[2]});
            }
        return bounds;
    case SamplingMode::Bilinear:
        r = BlendRange(pyramid, 0, facts, options, extremes);
        break;
    case SamplingMode::Anisotropic:
        r = AnisotropicRange(pyramid, facts, options, extremes);
        bounds.Low = r.Low;
        bounds.High = r.High;
        return bounds;
    default:
        r = TrilinearRange(pyramid, facts, options, extremes);
        break;
    }
    for (int k = 0; k < 3; ++k) {
        bounds.Low[k] = options.LinearLight ? EncodedOnByteScale(r.Low[k]) : r.Low[k];
        bounds.High[k] = options.LinearLight ? EncodedOnByteScale(r.High[k]) : r.High[k];
    }
    return bounds;
}

bool Same(const std::uint8_t *a, const std::uint8_t *b) { return std::memcmp(a, b, 3) == 0; }

// The verdict of a pixel that is not the definition's, and the bound it breaks.
GlBreak Broken(const GlBounds &bounds, const std::uint8_t *pixel)
{
    const std::uint8_t white[3] = {255, 255, 255};
    if (bounds.MayBeWhite && Same(pixel, white))
        return GlBreak::None;
    if (!bounds.MayBeTexture)
        return GlBreak::Coverage;
    if (!bounds.Texels.empty()) {
        for (const auto &texel : bounds.Texels)
            if (Same(pixel, texel.data()))
                return GlBreak::None;
        return GlBreak::Texel;
    }
    // The conversion to 8 bits: one of the two bytes closest to a value in
    // the bounds, less than one unit from it.
    for (int k = 0; k < 3; ++k)
        if (!(pixel[k] > bounds.Low[k] - ConversionStep && pixel[k] < bounds.High[k] + ConversionStep))
            return GlBreak::Value;
    return GlBreak::None;
}
} // namespace

std::string GlBreakName(GlBreak broken)
{
    switch (broken) {
    case GlBreak::Coverage:
        return "the coverage";
    case GlBreak::Texel:
        return "the texels";
    case GlBreak::Value:
        return "the filter's value";
    case GlBreak::None:
        break;
    }
    return "none";
}

GlBounds GlBoundsAt(const ViewState &view, const Bitmap &texture, const MipPyramid &pyramid,
                    const SamplingOptions &options, int column, int row)
{
    return BoundsOf(view, texture, pyramid, options, ExtremesPyramid(texture), column, row);
}

GlJudgement JudgeWithinGl(const ViewState &view, const Bitmap &texture, const SamplingOptions &options,
                          const Bitmap &definition, const Bitmap &picture)
{
    const int width = definition.Width(), height = definition.Height();
    GlJudgement judgement;
    judgement.Verdicts.assign(std::size_t(width) * height, GlVerdict::Uncounted);
    judgement.Breaks.assign(std::size_t(width) * height, GlBreak::None);
    if (texture.IsEmpty() || picture.Width() != width || picture.Height() != height)
        return judgement;
    const MipPyramid pyramid(texture, options.LinearLight);
    const ExtremesPyramid extremes(texture);
    // The pixels the definition covers, by its own rule.
    const std::vector<std::uint8_t> covered = CoverageOf(view, texture.Width(), texture.Height(), options);
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) {
            const std::uint8_t *d = definition.ScanLine(row) + 3 * column, *p = picture.ScanLine(row) + 3 * column;
            const std::size_t at = std::size_t(row) * width + column;
            if (Same(d, p)) {
                // The same white off the square is not counted.
                if (covered[at]) {
                    judgement.Verdicts[at] = GlVerdict::Exact;
                    ++judgement.Exact;
                }
                continue;
            }
            const GlBreak broken =
                Broken(BoundsOf(view, texture, pyramid, options, extremes, column, row), p);
            judgement.Breaks[at] = broken;
            judgement.Verdicts[at] = broken == GlBreak::None ? GlVerdict::Allowed : GlVerdict::Outside;
            ++(broken == GlBreak::None ? judgement.Allowed : judgement.Outside);
        }
    return judgement;
}

Bitmap VerdictPicture(const GlJudgement &judgement, const Bitmap &definition)
{
    Bitmap picture = definition;
    const int width = definition.Width();
    for (int row = 0; row < definition.Height(); ++row)
        for (int column = 0; column < width; ++column) {
            std::uint8_t *p = picture.ScanLine(row) + 3 * column;
            const GlVerdict verdict = judgement.Verdicts[std::size_t(row) * width + column];
            if (verdict == GlVerdict::Allowed)
                p[0] = 255, p[1] = 200, p[2] = 160;
            else if (verdict == GlVerdict::Outside)
                p[0] = 0, p[1] = 0, p[2] = 255;
        }
    return picture;
}

std::string GlVerdictText(const GlBounds &bounds, const std::uint8_t *pixel, const std::uint8_t *definition)
{
    if (Same(pixel, definition))
        return "exact: the definition's bytes";
    const GlBreak broken = Broken(bounds, pixel);
    std::string text = broken == GlBreak::None ? "allowed" : "outside: " + GlBreakName(broken);
    if (!bounds.Texels.empty() || !bounds.MayBeTexture)
        return text;
    const char *names[3] = {"blue", "green", "red"};
    char figures[96];
    for (int k = 0; k < 3; ++k) {
        std::snprintf(figures, sizeof figures, "%s %s %d, bounds %.2f to %.2f", k ? ";" : ":", names[k], pixel[k],
                      bounds.Low[k], bounds.High[k]);
        text += figures;
    }
    return text + " (and less than one unit)";
}

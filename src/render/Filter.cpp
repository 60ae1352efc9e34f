#include "Filter.h"

#include "AffinePass.h"
#include "ForwardPass.h"
#include "LinearLight.h"
#include "PixelLine.h"
#include "RepeatPass.h"

#include <algorithm>
#include <limits>

namespace {
// How the filters read a texel's channel and make a colour of their average.
// As stored: the byte itself, and the average as it is.
struct AsStored {
    double operator()(std::uint8_t byte) const { return byte; }
    Colour Out(const Colour &average) const { return average; }
};
// In linear light: the byte's light, 0 to 1, and the average encoded back to
// the bytes' scale.
struct AsLinearLight {
    const double *Decoded = DecodedBytes();
    double operator()(std::uint8_t byte) const { return Decoded[byte]; }
    Colour Out(const Colour &average) const
    {
        return {EncodedOnByteScale(average.Blue), EncodedOnByteScale(average.Green), EncodedOnByteScale(average.Red)};
    }
};

// filter(light) in the light asked for, its average made a colour.
template <class Filter>
Colour InLight(bool linear, Filter filter)
{
    if (linear) {
        const AsLinearLight light;
        return light.Out(filter(light));
    }
    return filter(AsStored{});
}

// floor for texel coordinates; far-off points (an anisotropic probe near the
// horizon) and NaN saturate, which clamping to the edge then settles.
int FloorToInt(double value)
{
    constexpr double Far = 1e9;
    if (!(value > -Far))
        return -static_cast<int>(Far);
    if (value > Far)
        return static_cast<int>(Far);
    const int truncated = static_cast<int>(value);
    return value < truncated ? truncated - 1 : truncated;
}

// The four texels a bilinear lookup reads at level point (u, v). Texel
// centres sit at i + 1/2: the four around (u, v) start at the one below and
// left of (u - 1/2, v - 1/2). Indices clamp to the edge, or with `repeat`
// wrap around it: floor(u - 1/2) mod W and the next column mod W, exactly
// for every coordinate (on the tiled plane a level's column W - 1 is
// followed by its column 0).
struct BilinearTexels {
    int C0, C1, R0, R1; // columns left and right, rows above and below
    double Fs, Ft;      // weights of the right and lower texels
};

BilinearTexels BilinearTexelsAt(const Bitmap &level, double u, double v, bool repeat = false)
{
    const double s = u - 0.5, t = v - 0.5;
    const int W = level.Width(), H = level.Height();
    if (repeat) {
        const int i0 = WrappedIndex(s, W), j0 = WrappedIndex(t, H);
        return {i0, i0 + 1 < W ? i0 + 1 : 0, j0, j0 + 1 < H ? j0 + 1 : 0, s - std::floor(s), t - std::floor(t)};
    }
    const int i0 = FloorToInt(s), j0 = FloorToInt(t);
    return {std::clamp(i0, 0, W - 1), std::clamp(i0 + 1, 0, W - 1), std::clamp(j0, 0, H - 1),
            std::clamp(j0 + 1, 0, H - 1), s - i0, t - j0};
}

template <class Light>
Colour BilinearAt(const Bitmap &level, double u, double v, const Light &light, bool repeat = false)
{
    const BilinearTexels at = BilinearTexelsAt(level, u, v, repeat);
    const std::uint8_t *top = level.ScanLine(at.R0);
    const std::uint8_t *bottom = level.ScanLine(at.R1);
    const std::uint8_t *a = top + 3 * at.C0, *b = top + 3 * at.C1, *c = bottom + 3 * at.C0, *d = bottom + 3 * at.C1;
    const double fs = at.Fs, ft = at.Ft;
    const auto blend = [&](int k) {
        const double upper = (1 - fs) * light(a[k]) + fs * light(b[k]);
        const double lower = (1 - fs) * light(c[k]) + fs * light(d[k]);
        return (1 - ft) * upper + ft * lower;
    };
    return {blend(0), blend(1), blend(2)};
}

template <class Light>
Colour TrilinearAt(const MipPyramid &pyramid, const MipLevels &levels, double u, double v, const Light &light,
                   bool repeat = false)
{
    const Colour fine =
        BilinearAt(pyramid.At(levels.Fine), u * levels.FineScale, v * levels.FineScale, light, repeat);
    if (levels.Weight == 0)
        return fine;
    const double f = levels.Weight;
    const Colour coarse =
        BilinearAt(pyramid.At(levels.Coarse), u * levels.CoarseScale, v * levels.CoarseScale, light, repeat);
    return {(1 - f) * fine.Blue + f * coarse.Blue, (1 - f) * fine.Green + f * coarse.Green,
            (1 - f) * fine.Red + f * coarse.Red};
}

// The texel under texel point (u, v) of level 0, clamped to the texture.
template <class Light = AsStored>
Colour NearestAt(const Bitmap &texture, double u, double v, const Light &light = {})
{
    const int c = std::clamp(static_cast<int>(u), 0, texture.Width() - 1);
    const int r = std::clamp(static_cast<int>(v), 0, texture.Height() - 1);
    const std::uint8_t *texel = texture.ScanLine(r) + 3 * c;
    return {light(texel[0]), light(texel[1]), light(texel[2])};
}
} // namespace

std::uint8_t RoundHalfUp(double value)
{
    // floor(value + 1/2); truncation is the same for value + 1/2 >= 0, and
    // anything below clamps to 0 either way.
    const double half = value + 0.5;
    if (!(half < 256))
        return 255;
    return half > 0 ? static_cast<std::uint8_t>(static_cast<int>(half)) : 0;
}

EwaEllipse EwaEllipseOf(const TexelFootprint &footprint, int cap)
{
    const double au = footprint.DuDc, av = footprint.DvDc, bu = footprint.DuDr, bv = footprint.DvDr;
    EwaEllipse e;
    e.P = (au * au + bu * bu) / 3;
    e.Q = (au * av + bu * bv) / 3;
    e.R = (av * av + bv * bv) / 3;
    const double half = (e.P - e.R) / 2;
    const double L1 = (e.P + e.R) / 2 + std::sqrt(half * half + e.Q * e.Q);
    e.Finite = std::isfinite(e.P) && std::isfinite(e.Q) && std::isfinite(e.R) && std::isfinite(L1);
    if (!e.Finite)
        return e;
    e.Major = std::sqrt(L1);
    e.Minor = e.Major > 0 ? std::abs(au * bv - av * bu) / 3 / e.Major : 0;
    e.CappedMinor = e.Minor;
    if (e.Major > cap * e.Minor) {
        e.CappedMinor = e.Major / cap;
        const double g = (e.CappedMinor * e.CappedMinor - e.Minor * e.Minor) / (L1 - e.Minor * e.Minor);
        e.P = e.P + g * (L1 - e.P);
        e.Q = e.Q - g * e.Q;
        e.R = e.R + g * (L1 - e.R);
    }
    return e;
}

EwaTerms EwaTermsOn(const EwaEllipse &ellipse, double scale)
{
    const double s2 = scale * scale;
    EwaTerms t;
    t.A = ellipse.R * s2 + 1;
    t.B = -2 * (ellipse.Q * s2);
    t.C = ellipse.P * s2 + 1;
    t.F = t.A * t.C - t.B * t.B / 4;
    return t;
}

namespace {
struct EwaTable {
    double Weight[128];
    EwaTable()
    {
        for (int k = 0; k < 128; ++k)
            Weight[k] = std::exp(-2.0 * k / 127) - std::exp(-2.0);
    }
};
const EwaTable TheEwaTable;
} // namespace

double EwaWeight(double r2)
{
    // Truncation is floor for r2 >= 0, and takes a rounding just below 0 to entry 0.
    return TheEwaTable.Weight[static_cast<int>(r2 * 128)];
}

namespace {
// Calls visit(i, j, r2) for every texel (i, j) of the unbounded grid of a
// level whose centre lies inside the ellipse `t` around (uc, vc), row by row
// from the top, each row from the left. The rows and each row's columns come
// from the ellipse's extent and its quadratic, widened by far more than their
// rounding; r^2 < 1 alone decides.
template <class Visit>
void ForEachTexelInEllipse(const EwaTerms &t, double uc, double vc, Visit &&visit)
{
    const double reachV = std::sqrt(t.A), reachU = std::sqrt(t.C); // the ellipse's half height and half width
    const double slack = 1e-6 * (1 + reachU + reachV);
    const int firstRow = FloorToInt(vc - reachV - 0.5 - slack), lastRow = FloorToInt(vc + reachV - 0.5 + slack);
    for (int j = firstRow; j <= lastRow; ++j) {
        const double y = (j + 0.5) - vc;
        // A x^2 + B y x + (C y^2 - F) < 0
        const double disc = (t.B * y) * (t.B * y) - 4 * t.A * (t.C * y * y - t.F);
        const double mid = -t.B * y / (2 * t.A);
        const double reach = disc > 0 ? std::sqrt(disc) / (2 * t.A) : 0;
        const int first = FloorToInt(uc + mid - reach - 0.5 - slack);
        const int last = FloorToInt(uc + mid + reach - 0.5 + slack);
        for (int i = first; i <= last; ++i) {
            const double x = (i + 0.5) - uc;
            const double r2 = (t.A * x * x + t.B * x * y + t.C * y * y) / t.F;
            if (r2 < 1)
                visit(i, j, r2);
        }
    }
}

// Texel (i, j) of the unbounded grid of a level: clamped to the edge, or
// with `repeat` wrapped around it (i mod W, j mod H).
int EdgeIndex(int i, int n, bool repeat)
{
    return repeat ? (i % n + n) % n : std::clamp(i, 0, n - 1);
}

const std::uint8_t *TexelOf(const Bitmap &level, int i, int j, bool repeat)
{
    return level.ScanLine(EdgeIndex(j, level.Height(), repeat)) + 3 * EdgeIndex(i, level.Width(), repeat);
}

// EWA's weighted average on level l: the texels (clamped to the edge, or
// wrapped with `repeat`) whose centres lie inside the ellipse, each by the
// table's weight of its r^2; a 1 x 1 level gives its texel. On the tiled
// plane (u, v) has been reduced to one period, so the grid's indices stay
// small.
template <class Light>
Colour EwaOnLevel(const MipPyramid &pyramid, const EwaEllipse &ellipse, int l, double scale, double u, double v,
                  const Light &light, bool repeat)
{
    const Bitmap &level = pyramid.At(l);
    if (level.Width() == 1 && level.Height() == 1)
        return NearestAt(level, 0, 0, light);
    Colour sum;
    double weights = 0;
    ForEachTexelInEllipse(EwaTermsOn(ellipse, scale), u * scale, v * scale, [&](int i, int j, double r2) {
        const double w = EwaWeight(r2);
        const std::uint8_t *texel = TexelOf(level, i, j, repeat);
        sum.Blue += w * light(texel[0]);
        sum.Green += w * light(texel[1]);
        sum.Red += w * light(texel[2]);
        weights += w;
    });
    return {sum.Blue / weights, sum.Green / weights, sum.Red / weights};
}

// EWA's level of detail as far as the levels read need it: log2 of the
// capped minor axis plus the bias; infinite for an ellipse that is not
// finite, which reads the top level.
double EwaLevel(const EwaEllipse &ellipse, double bias)
{
    if (!ellipse.Finite)
        return std::numeric_limits<double>::infinity();
    // Without a bias a minor axis of at most 1 has a level of at most 0 (log2
    // keeps its sign), which reads level 0 alone: no logarithm needed.
    if (bias == 0 && !(ellipse.CappedMinor > 1))
        return 0;
    return std::log2(ellipse.CappedMinor) + bias;
}
} // namespace

double LevelOfDetail(const TexelFootprint &footprint, const SamplingOptions &options)
{
    switch (options.Mode) {
    case SamplingMode::Anisotropic:
        return AnisotropicLevel(footprint, options.Aniso) + options.LodBias;
    case SamplingMode::Ewa: {
        const EwaEllipse ellipse = EwaEllipseOf(footprint, options.MaxAniso);
        return ellipse.Finite ? std::log2(ellipse.CappedMinor) + options.LodBias
                              : std::numeric_limits<double>::infinity();
    }
    case SamplingMode::Mipmap:
        return MipmapLevel(footprint) + options.LodBias;
    default:
        return MipmapLevel(footprint);
    }
}

Colour Bilinear(const Bitmap &level, double u, double v, bool linearLight, bool repeat)
{
    return InLight(linearLight, [&](const auto &light) { return BilinearAt(level, u, v, light, repeat); });
}

Colour Trilinear(const MipPyramid &pyramid, double u, double v, double lambda, bool repeat)
{
    return InLight(pyramid.LinearLight(), [&](const auto &light) {
        return TrilinearAt(pyramid, LevelsRead(lambda, pyramid.TopLevel()), u, v, light, repeat);
    });
}

Colour Anisotropic(const MipPyramid &pyramid, const TexelFootprint &footprint, int probes, double bias, bool repeat)
{
    // All probes at one level, added one after another.
    const ProbeAxis axis = ProbeAxisOf(footprint);
    const MipLevels levels = LevelsRead(AnisotropicLevel(footprint, probes) + bias, pyramid.TopLevel());
    return InLight(pyramid.LinearLight(), [&](const auto &light) {
        Colour sum;
        for (int k = 0; k < probes; ++k) {
            const double offset = ProbeOffset(k, probes);
            const Colour probe =
                TrilinearAt(pyramid, levels, footprint.U + offset * axis.Du, footprint.V + offset * axis.Dv, light,
                            repeat);
            sum.Blue += probe.Blue;
            sum.Green += probe.Green;
            sum.Red += probe.Red;
        }
        return Colour{sum.Blue / probes, sum.Green / probes, sum.Red / probes};
    });
}

Colour Ewa(const MipPyramid &pyramid, const TexelFootprint &footprint, int cap, double bias, bool repeat)
{
    const EwaEllipse ellipse = EwaEllipseOf(footprint, cap);
    const MipLevels levels = LevelsRead(EwaLevel(ellipse, bias), pyramid.TopLevel());
    return InLight(pyramid.LinearLight(), [&](const auto &light) {
        const Colour fine =
            EwaOnLevel(pyramid, ellipse, levels.Fine, levels.FineScale, footprint.U, footprint.V, light, repeat);
        if (levels.Weight == 0)
            return fine;
        const double f = levels.Weight;
        const Colour coarse =
            EwaOnLevel(pyramid, ellipse, levels.Coarse, levels.CoarseScale, footprint.U, footprint.V, light, repeat);
        return Colour{(1 - f) * fine.Blue + f * coarse.Blue, (1 - f) * fine.Green + f * coarse.Green,
                      (1 - f) * fine.Red + f * coarse.Red};
    });
}

Colour FilterAt(const MipPyramid &pyramid, const TexelFootprint &footprint, const SamplingOptions &options)
{
    const bool repeat = options.Repeat;
    const TexelFootprint at = repeat ? ReducedFootprint(footprint, pyramid.At(0).Width(), pyramid.At(0).Height())
                                     : footprint;
    switch (options.Mode) {
    case SamplingMode::Bilinear:
        return Bilinear(pyramid.At(0), at.U, at.V, pyramid.LinearLight(), repeat);
    case SamplingMode::Mipmap:
        return Trilinear(pyramid, at.U, at.V, MipmapLevel(at) + options.LodBias, repeat);
    case SamplingMode::Anisotropic:
        return Anisotropic(pyramid, at, options.Aniso, options.LodBias, repeat);
    case SamplingMode::Ewa:
        return Ewa(pyramid, at, options.MaxAniso, options.LodBias, repeat);
    case SamplingMode::Nearest:
    case SamplingMode::Supersampled:
    case SamplingMode::Affine:
    case SamplingMode::Forward:
        break;
    }
    if (repeat) {
        const Bitmap &texture = pyramid.At(0);
        return NearestAt(texture, WrappedIndex(at.U, texture.Width()), WrappedIndex(at.V, texture.Height()));
    }
    return NearestAt(pyramid.At(0), footprint.U, footprint.V);
}

namespace {
// The four texel centres a bilinear lookup on level l, whose scale is 2^-l,
// reads at level-0 point (u, v).
void BilinearSites(const Bitmap &level, int l, double scale, double u, double v, bool repeat,
                   std::vector<SampleSite> &sites)
{
    const BilinearTexels at = BilinearTexelsAt(level, u * scale, v * scale, repeat);
    const double size = std::ldexp(1.0, l); // a level-l texel in level-0 texels
    for (int r : {at.R0, at.R1})
        for (int c : {at.C0, at.C1})
            sites.push_back({(c + 0.5) * size, (r + 0.5) * size, l});
}

void TrilinearSites(const MipPyramid &pyramid, double u, double v, double lambda, bool repeat,
                    std::vector<SampleSite> &sites)
{
    const MipLevels levels = LevelsRead(lambda, pyramid.TopLevel());
    BilinearSites(pyramid.At(levels.Fine), levels.Fine, levels.FineScale, u, v, repeat, sites);
    if (levels.Coarse != levels.Fine)
        BilinearSites(pyramid.At(levels.Coarse), levels.Coarse, levels.CoarseScale, u, v, repeat, sites);
}

// A point of the tiled plane moved by whole periods onto the texture,
// 0 <= result < n as far as rounding allows: where the inspector shows it.
double OntoTexture(double u, int n)
{
    const double reduced = ReducedCoordinate(u, n);
    return reduced < 0 ? reduced + n : reduced;
}

// EWA's texels on level l, clamped to the level as they are read, each with
// its share `share` of the level's weight; a 1 x 1 level is its one texel.
void EwaSites(const MipPyramid &pyramid, const EwaEllipse &ellipse, int l, double scale, double share,
              const TexelFootprint &footprint, bool repeat, std::vector<SampleSite> &sites)
{
    const Bitmap &level = pyramid.At(l);
    const double size = std::ldexp(1.0, l);
    if (level.Width() == 1 && level.Height() == 1) {
        sites.push_back({0.5 * size, 0.5 * size, l, share});
        return;
    }
    const std::size_t first = sites.size();
    double weights = 0;
    ForEachTexelInEllipse(EwaTermsOn(ellipse, scale), footprint.U * scale, footprint.V * scale,
                          [&](int i, int j, double r2) {
                              const double w = EwaWeight(r2);
                              const int c = EdgeIndex(i, level.Width(), repeat), r = EdgeIndex(j, level.Height(), repeat);
                              sites.push_back({(c + 0.5) * size, (r + 0.5) * size, l, w});
                              weights += w;
                          });
    for (std::size_t k = first; k < sites.size(); ++k)
        sites[k].Weight = share * sites[k].Weight / weights;
}
} // namespace

std::vector<SampleSite> SamplesOf(const ViewState &view, const Bitmap &texture, const MipPyramid &pyramid,
                                  const SamplingOptions &options, int column, int row)
{
    std::vector<SampleSite> sites;
    const int Wt = texture.Width(), Ht = texture.Height();
    if (texture.IsEmpty())
        return sites;
    const bool repeat = options.Repeat;
    const TexelFootprint exact = FootprintAt(view, Wt, Ht, column, row);
    const bool covered = exact.InFront && Covered(exact.U, exact.V, Wt, Ht, repeat);
    const bool filtered = covered && pyramid.Levels() > 0;
    // The filters of the tiled plane read at the point moved onto the texture.
    const TexelFootprint footprint = repeat ? ReducedFootprint(exact, Wt, Ht) : exact;
    // Where a sample point shows on the texture.
    const auto point = [&](double u, double v) -> SampleSite {
        return repeat ? SampleSite{OntoTexture(u, Wt), OntoTexture(v, Ht), -1} : SampleSite{u, v, -1};
    };
    switch (options.Mode) {
    case SamplingMode::Nearest:
        if (covered && repeat)
            sites.push_back({WrappedIndex(exact.U, Wt) + 0.5, WrappedIndex(exact.V, Ht) + 0.5, 0});
        else if (covered)
            sites.push_back({static_cast<int>(footprint.U) + 0.5, static_cast<int>(footprint.V) + 0.5, 0});
        break;
    case SamplingMode::Bilinear:
        if (covered)
            BilinearSites(texture, 0, 1, footprint.U, footprint.V, repeat, sites);
        break;
    case SamplingMode::Mipmap:
        if (filtered)
            TrilinearSites(pyramid, footprint.U, footprint.V, MipmapLevel(footprint) + options.LodBias, repeat,
                           sites);
        break;
    case SamplingMode::Anisotropic:
        if (filtered) {
            const ProbeAxis axis = ProbeAxisOf(footprint);
            for (int k = 0; k < options.Aniso; ++k) {
                const double offset = ProbeOffset(k, options.Aniso);
                sites.push_back(point(footprint.U + offset * axis.Du, footprint.V + offset * axis.Dv));
            }
        }
        break;
    case SamplingMode::Ewa:
        if (filtered) {
            const EwaEllipse ellipse = EwaEllipseOf(footprint, options.MaxAniso);
            const MipLevels levels = LevelsRead(EwaLevel(ellipse, options.LodBias), pyramid.TopLevel());
            EwaSites(pyramid, ellipse, levels.Fine, levels.FineScale, 1 - levels.Weight, footprint, repeat, sites);
            if (levels.Coarse != levels.Fine)
                EwaSites(pyramid, ellipse, levels.Coarse, levels.CoarseScale, levels.Weight, footprint, repeat,
                         sites);
        }
        break;
    case SamplingMode::Supersampled: {
        const PixelLine line(view);
        const int k = options.Samples;
        for (int j = 0; j < k; ++j)
            for (int i = 0; i < k; ++i) {
                double u = 0, v = 0;
                const Vector S = line.Direction(line.ToX((column + (i + 0.5) / k) - 0.5), line.ToY((row + (j + 0.5) / k) - 0.5));
                if (TexelPointInFront(line, S, Wt, Ht, u, v) && Covered(u, v, Wt, Ht, repeat))
                    sites.push_back(point(u, v));
            }
        break;
    }
    case SamplingMode::Affine: {
        double u = 0, v = 0;
        int c = 0, r = 0;
        if (repeat) {
            if (AffineRepeatAt(view, Wt, Ht, column, row, u, v) && TexelUnderRepeat(u, v, Wt, Ht, c, r)) {
                sites.push_back(point(u, v));
                sites.push_back({c + 0.5, r + 0.5, 0});
            }
        } else if (AffineOutline(view, Wt, Ht).At(column, row, u, v)) {
            sites.push_back({u, v, -1});
            AffineTexel(u, v, Wt, Ht, c, r);
            sites.push_back({c + 0.5, r + 0.5, 0});
        }
        break;
    }
    case SamplingMode::Forward:
        // The texels whose centres land in the pixel; the last of them shows.
        ForEachTexelCentre(
            view, Wt, Ht,
            [&](int i, int j, double c, double r) {
                if (std::floor(c) == column && std::floor(r) == row)
                    sites.push_back({(i % Wt + Wt) % Wt + 0.5, (j % Ht + Ht) % Ht + 0.5, 0});
            },
            repeat ? ForwardRepeatReach : 0);
        break;
    }
    return sites;
}

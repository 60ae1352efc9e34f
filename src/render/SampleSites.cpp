#include "SampleSites.h"

#include "AffinePass.h"
#include "Filter.h"
#include "FilterTexels.h"
#include "ForwardPass.h"
#include "PixelLine.h"
#include "RepeatPass.h"

#include <cmath>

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
// The k x k supersamples of the pixel that meet the square (on the tiled
// plane, the plane), where they show on the texture.
void SupersampledSites(const ViewState &view, int Wt, int Ht, int k, bool repeat, int column, int row,
                       std::vector<SampleSite> &sites)
{
    const PixelLine line(view);
    for (int j = 0; j < k; ++j)
        for (int i = 0; i < k; ++i) {
            double u = 0, v = 0;
            const Vector S = line.Direction(line.ToX((column + (i + 0.5) / k) - 0.5), line.ToY((row + (j + 0.5) / k) - 0.5));
            if (TexelPointInFront(line, S, Wt, Ht, u, v) && Covered(u, v, Wt, Ht, repeat))
                sites.push_back(repeat ? SampleSite{OntoTexture(u, Wt), OntoTexture(v, Ht), -1} : SampleSite{u, v, -1});
        }
}

// The affine mode's interpolated point and the texel it reads.
void AffineSites(const ViewState &view, int Wt, int Ht, bool repeat, int column, int row,
                 std::vector<SampleSite> &sites)
{
    double u = 0, v = 0;
    int c = 0, r = 0;
    if (repeat) {
        if (AffineRepeatAt(view, Wt, Ht, column, row, u, v) && TexelUnderRepeat(u, v, Wt, Ht, c, r)) {
            sites.push_back({OntoTexture(u, Wt), OntoTexture(v, Ht), -1});
            sites.push_back({c + 0.5, r + 0.5, 0});
        }
    } else if (AffineOutline(view, Wt, Ht).At(column, row, u, v)) {
        sites.push_back({u, v, -1});
        AffineTexel(u, v, Wt, Ht, c, r);
        sites.push_back({c + 0.5, r + 0.5, 0});
    }
}

// The texels whose centres land in the pixel; the last of them shows.
void ForwardSites(const ViewState &view, int Wt, int Ht, bool repeat, int column, int row,
                  std::vector<SampleSite> &sites)
{
    ForEachTexelCentre(
        view, Wt, Ht,
        [&](int i, int j, double c, double r) {
            if (std::floor(c) == column && std::floor(r) == row)
                sites.push_back({(i % Wt + Wt) % Wt + 0.5, (j % Ht + Ht) % Ht + 0.5, 0});
        },
        repeat ? ForwardRepeatReach : 0);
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
            const int probes = ProbeCount(axis, options.MaxAniso);
            for (int k = 0; k < probes; ++k) {
                const double offset = ProbeOffset(k, probes);
                sites.push_back(point(ProbeCoordinate(footprint.U, offset, axis.Du),
                                      ProbeCoordinate(footprint.V, offset, axis.Dv)));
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
    case SamplingMode::Supersampled:
        SupersampledSites(view, Wt, Ht, options.Samples, repeat, column, row, sites);
        break;
    case SamplingMode::Affine:
        AffineSites(view, Wt, Ht, repeat, column, row, sites);
        break;
    case SamplingMode::Forward:
        ForwardSites(view, Wt, Ht, repeat, column, row, sites);
        break;
    }
    return sites;
}

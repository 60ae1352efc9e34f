#include "Filter.h"

#include "FilterTexels.h"
#include "LinearLight.h"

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
// the bytes' scale; with Bytes already rounded to the byte (EncodedByte),
// which rounds half up to itself.
struct AsLinearLight {
    const double *Decoded = DecodedBytes();
    bool Bytes = false;
    double operator()(std::uint8_t byte) const { return Decoded[byte]; }
    Colour Out(const Colour &average) const
    {
        if (Bytes)
            return {double(EncodedByte(average.Blue)), double(EncodedByte(average.Green)),
                    double(EncodedByte(average.Red))};
        return {EncodedOnByteScale(average.Blue), EncodedOnByteScale(average.Green), EncodedOnByteScale(average.Red)};
    }
};

// How a filter's colour is made: unrounded, or (for a pass that stores it)
// in linear light already rounded to bytes.
enum class Made { Unrounded, ToBytes };

// filter(light) in the light asked for, its average made a colour.
template <class Filter>
Colour InLight(bool linear, Filter filter, Made made = Made::Unrounded)
{
    if (linear) {
        AsLinearLight light;
        light.Bytes = made == Made::ToBytes;
        return light.Out(filter(light));
    }
    return filter(AsStored{});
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


EwaEllipse EwaEllipseOf(const TexelFootprint &footprint, int cap)
{
    return EwaEllipseOfVectors(FootprintVectors<double>{footprint.DuDc, footprint.DvDc, footprint.DuDr, footprint.DvDr},
                               cap);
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
} // namespace

double LevelOfDetail(const TexelFootprint &footprint, const SamplingOptions &options)
{
    switch (options.Mode) {
    case SamplingMode::Anisotropic:
        return AnisotropicLevel(footprint, options.MaxAniso) + options.LodBias;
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

namespace {
Colour BilinearMade(const Bitmap &level, double u, double v, bool linearLight, bool repeat, Made made)
{
    return InLight(linearLight, [&](const auto &light) { return BilinearAt(level, u, v, light, repeat); }, made);
}
} // namespace

Colour Bilinear(const Bitmap &level, double u, double v, bool linearLight, bool repeat)
{
    return BilinearMade(level, u, v, linearLight, repeat, Made::Unrounded);
}

Colour BilinearBlend(const Bitmap &level, double u, double v, bool linearLight, bool repeat)
{
    if (linearLight)
        return BilinearAt(level, u, v, AsLinearLight{}, repeat);
    return BilinearAt(level, u, v, AsStored{}, repeat);
}

namespace {
Colour TrilinearMade(const MipPyramid &pyramid, double u, double v, double lambda, bool repeat, Made made)
{
    return InLight(
        pyramid.LinearLight(),
        [&](const auto &light) {
            return TrilinearAt(pyramid, LevelsRead(lambda, pyramid.TopLevel()), u, v, light, repeat);
        },
        made);
}

Colour AnisotropicMade(const MipPyramid &pyramid, const TexelFootprint &footprint, int cap, double bias, bool repeat,
                       Made made)
{
    // As many probes as the footprint needs, all at one level, added one
    // after another.
    const ProbeAxis axis = ProbeAxisOf(footprint);
    const int probes = ProbeCount(axis, cap);
    const MipLevels levels = LevelsRead(std::log2(axis.Longer / probes) + bias, pyramid.TopLevel());
    return InLight(pyramid.LinearLight(), [&](const auto &light) {
        Colour sum;
        for (int k = 0; k < probes; ++k) {
            const double offset = ProbeOffset(k, probes);
            const Colour probe = TrilinearAt(pyramid, levels, ProbeCoordinate(footprint.U, offset, axis.Du),
                                             ProbeCoordinate(footprint.V, offset, axis.Dv), light, repeat);
            sum.Blue += probe.Blue;
            sum.Green += probe.Green;
            sum.Red += probe.Red;
        }
        return Colour{sum.Blue / probes, sum.Green / probes, sum.Red / probes};
    }, made);
}

Colour EwaMade(const MipPyramid &pyramid, const TexelFootprint &footprint, int cap, double bias, bool repeat,
               Made made)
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
    }, made);
}

Colour FilterMade(const MipPyramid &pyramid, const TexelFootprint &footprint, const SamplingOptions &options,
                  Made made);
} // namespace

Colour Trilinear(const MipPyramid &pyramid, double u, double v, double lambda, bool repeat)
{
    return TrilinearMade(pyramid, u, v, lambda, repeat, Made::Unrounded);
}

Colour Anisotropic(const MipPyramid &pyramid, const TexelFootprint &footprint, int cap, double bias, bool repeat)
{
    return AnisotropicMade(pyramid, footprint, cap, bias, repeat, Made::Unrounded);
}

Colour Ewa(const MipPyramid &pyramid, const TexelFootprint &footprint, int cap, double bias, bool repeat)
{
    return EwaMade(pyramid, footprint, cap, bias, repeat, Made::Unrounded);
}

Colour FilterAt(const MipPyramid &pyramid, const TexelFootprint &footprint, const SamplingOptions &options)
{
    return FilterMade(pyramid, footprint, options, Made::Unrounded);
}

void StoreFilteredAt(std::uint8_t *pixel, const MipPyramid &pyramid, const TexelFootprint &footprint,
                     const SamplingOptions &options)
{
    StoreRounded(pixel, FilterMade(pyramid, footprint, options, Made::ToBytes));
}

namespace {
Colour FilterMade(const MipPyramid &pyramid, const TexelFootprint &footprint, const SamplingOptions &options,
                  Made made)
{
    const bool repeat = options.Repeat;
    const TexelFootprint at = repeat ? ReducedFootprint(footprint, pyramid.At(0).Width(), pyramid.At(0).Height())
                                     : footprint;
    switch (options.Mode) {
    case SamplingMode::Bilinear:
        return BilinearMade(pyramid.At(0), at.U, at.V, pyramid.LinearLight(), repeat, made);
    case SamplingMode::Mipmap:
        return TrilinearMade(pyramid, at.U, at.V, MipmapLevel(at) + options.LodBias, repeat, made);
    case SamplingMode::Anisotropic:
        return AnisotropicMade(pyramid, at, options.MaxAniso, options.LodBias, repeat, made);
    case SamplingMode::Ewa:
        return EwaMade(pyramid, at, options.MaxAniso, options.LodBias, repeat, made);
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
} // namespace

#pragma once

#include "Bitmap.h"
#include "Footprint.h"
#include "MipPyramid.h"
#include "NumberTypes.h"
#include "Rounding.h"
#include "SamplingOptions.h"
#include "ViewState.h"

#include <cmath>
#include <cstdint>
#include <vector>

// The texture filters: what one sample point with its footprint reads from
// the texture and its pyramid. Every average is taken of 8-bit values as they
// are (no gamma); the passes round it half up once, at the end. In linear
// light (LinearLight.h) every average is taken of the texels' decoded light
// instead, and its colour is that light encoded once, to the bytes' scale
// (0 to 255), before the same rounding.


// The levels a trilinear lookup at level of detail lambda reads from a
// pyramid whose top level is `top`. Below level 0 the texture is magnified:
// level 0 alone; from the top level on there is nothing coarser than its one
// texel. In between, levels Fine = floor(lambda) and Coarse = Fine + 1, with
// the weight lambda - Fine on the coarser; a weight of 0 reads Fine alone.
struct MipLevels {
    int Fine = 0;
    int Coarse = 0;    // Fine + 1 in between, Fine at either end
    double Weight = 0; // of level Coarse
    // 2^-l of both levels: level l's texel i covers level 0's [i 2^l, (i + 1) 2^l).
    double FineScale = 1, CoarseScale = 1;
};

// 2^-level exactly (levels are fewer than 64), without a library call.
[[gnu::always_inline]] inline double LevelScale(int level)
{
    return 1.0 / static_cast<double>(std::uint64_t{1} << level);
}

[[gnu::always_inline]] inline MipLevels LevelsRead(double lambda, int top)
{
    MipLevels levels;
    if (!(lambda > 0))
        levels.Fine = levels.Coarse = 0;
    else if (lambda >= top)
        levels.Fine = levels.Coarse = top > 0 ? top : 0;
    else {
        levels.Fine = static_cast<int>(std::floor(lambda));
        levels.Coarse = levels.Fine + 1;
        levels.Weight = lambda - levels.Fine;
    }
    levels.FineScale = LevelScale(levels.Fine);
    levels.CoarseScale = LevelScale(levels.Coarse);
    return levels;
}

// LevelsRead(log2(length), top) for a footprint length: a length of at most
// 1 (or NaN) has a level of at most 0 (log2 keeps its sign: a result within
// an ulp of the true one stays on the same side of 0), which reads level 0
// alone, without the logarithm.
[[gnu::always_inline]] inline MipLevels LevelsOfLength(double length, int top)
{
    if (!(length > 1))
        return {};
    return LevelsRead(std::log2(length), top);
}

// LevelsOfLength with `bias` levels added to log2(length); a bias of 0 is
// LevelsOfLength itself.
[[gnu::always_inline]] inline MipLevels LevelsOfLength(double length, int top, double bias)
{
    if (bias == 0)
        return LevelsOfLength(length, top);
    return LevelsRead(std::log2(length) + bias, top);
}

// EWA's ellipse of a footprint. The footprint vectors a = (du/dc, dv/dc) and
// b = (du/dr, dv/dr) map the unit disc around the sample point onto the
// ellipse of a a^T + b b^T; EWA takes it at 1/sqrt(3) of that size, the
// matrix M = [P Q; Q R] = (a a^T + b b^T) / 3, texels^2:
// P = (a.u a.u + b.u b.u) / 3, Q = (a.u a.v + b.u b.v) / 3,
// R = (a.v a.v + b.v b.v) / 3. (The weight e^(-2 r^2) has the variance of
// a quarter of the radius squared; at 1/sqrt(3) it is the pixel's own, 1/12
// of a pixel squared each way.) Its semi-axes are Major = sqrt(L1),
// L1 = (P + R) / 2 + sqrt(((P - R) / 2)^2 + Q^2), and
// Minor = |a.u b.v - a.v b.u| / 3 / Major (0 when Major is 0). Where Major
// exceeds cap times Minor, the minor axis is lengthened to Major / cap: the
// matrix gains g (L1 I - M), g = (Major^2 / cap^2 - Minor^2) / (L1 - Minor^2),
// which keeps the axes' directions and the major axis.
// One ellipse in doubles, or four in lanes (Doubles4).
template <class T> struct BasicEwaEllipse {
    MaskOf<T> Finite = {};  // P, Q, R and L1 finite; otherwise only the top level is read
    T P = {}, Q = {}, R = {}; // the capped matrix, level-0 texels^2
    T Major = {}, Minor = {}; // semi-axes before the cap, level-0 texels (0 where not finite)
    T CappedMinor = {};       // the minor semi-axis after the cap (0 where not finite)
};
using EwaEllipse = BasicEwaEllipse<double>;
EwaEllipse EwaEllipseOf(const TexelFootprint &footprint, int cap);

// The ellipse of the footprint vectors `d`, of one footprint or of four in
// lanes. Where it is not finite, the matrix is left uncapped.
template <class T>
[[gnu::always_inline]] inline BasicEwaEllipse<T> EwaEllipseOfVectors(const FootprintVectors<T> &d, int cap)
{
    const T au = d.DuDc, av = d.DvDc, bu = d.DuDr, bv = d.DvDr;
    const T P = (au * au + bu * bu) / 3.0;
    const T Q = (au * av + bu * bv) / 3.0;
    const T R = (av * av + bv * bv) / 3.0;
    const T half = (P - R) / 2.0;
    T root, major, cross;
    SquareRoot(root, half * half + Q * Q);
    const T L1 = (P + R) / 2.0 + root;
    // x - x is 0 for a finite x alone (NaN for infinities and NaN).
    const MaskOf<T> finite = (P - P == 0) & (Q - Q == 0) & (R - R == 0) & (L1 - L1 == 0);
    SquareRoot(major, L1);
    Magnitude(cross, au * bv - av * bu);
    const T minor = major > 0 ? cross / 3.0 / major : T{};
    const double N = cap;
    const MaskOf<T> capped = finite & (major > N * minor);
    const T lengthened = major / N;
    const T g = (lengthened * lengthened - minor * minor) / (L1 - minor * minor);
    BasicEwaEllipse<T> e;
    e.Finite = finite;
    e.P = capped ? P + g * (L1 - P) : P;
    e.Q = capped ? Q - g * Q : Q;
    e.R = capped ? R + g * (L1 - R) : R;
    e.Major = finite ? major : T{};
    e.Minor = finite ? minor : T{};
    e.CappedMinor = finite ? (capped ? lengthened : minor) : T{};
    return e;
}

// The direction of the ellipse's major axis, radians from the u axis toward
// v: atan2(2 Q, P - R) / 2 (the cap keeps it).
inline double EwaMajorAngle(const EwaEllipse &ellipse)
{
    return std::atan2(2 * ellipse.Q, ellipse.P - ellipse.R) / 2;
}

// EWA's ellipse on level l (scale s = 2^-l) with the one-texel reconstruction
// filter added: the matrix s^2 M + I. A point (x, y) from the level's centre
// (u s, v s), in level texels, has r^2 = (A x^2 + B x y + C y^2) / F with
// A = s^2 R + 1, B = -2 s^2 Q, C = s^2 P + 1, F = A C - B^2 / 4; inside when
// r^2 < 1.
struct EwaTerms {
    double A = 0, B = 0, C = 0, F = 0;
};
EwaTerms EwaTermsOn(const EwaEllipse &ellipse, double scale);

// EWA's weight of r^2, 0 <= r^2 < 1, from the table of 128 entries
// e^(-2 k / 127) - e^(-2), k = 0 .. 127, at index floor(128 r^2).
double EwaWeight(double r2);

// The level of detail the mode reads at: the anisotropic filter's own, EWA's
// (log2 of its capped minor axis), the mipmap's for every other mode; the
// bias added for the modes it moves.
double LevelOfDetail(const TexelFootprint &footprint, const SamplingOptions &options);

// The filters themselves, at texel point (u, v) of level 0. Those that read
// a pyramid average in its light (MipPyramid::LinearLight). With `repeat`
// every index wraps around its level's edges instead of clamping to them.
Colour Bilinear(const Bitmap &level, double u, double v, bool linearLight = false, bool repeat = false);
// Bilinear's blend before anything is made of it: of the bytes as they are
// (0 to 255), or in linear light of their light (0 to 1), not encoded.
Colour BilinearBlend(const Bitmap &level, double u, double v, bool linearLight, bool repeat);
Colour Trilinear(const MipPyramid &pyramid, double u, double v, double lambda, bool repeat = false);
// The anisotropic filter under the cap `cap`: ProbeCount's N probes at
// ProbeOffset along the longer vector, each trilinear at the level
// log2(longer / N) + bias, their mean.
Colour Anisotropic(const MipPyramid &pyramid, const TexelFootprint &footprint, int cap, double bias = 0,
                   bool repeat = false);
Colour Ewa(const MipPyramid &pyramid, const TexelFootprint &footprint, int cap, double bias = 0,
           bool repeat = false);

// The footprint with its point moved by whole periods to (u mod Wt, v mod
// Ht), exactly (ReducedCoordinate): on the tiled plane the filters read
// there. Example: u = 1e15 + 3.25 on 256 texels becomes 3.25.
inline TexelFootprint ReducedFootprint(TexelFootprint footprint, int Wt, int Ht)
{
    footprint.U = ReducedCoordinate(footprint.U, Wt);
    footprint.V = ReducedCoordinate(footprint.V, Ht);
    return footprint;
}

// The colour of the mode of `options` at the footprint, which lies in front
// of the eye with its texel point covered (see Covered; with
// options.Repeat, any finite point of the tiled plane, read at its
// ReducedFootprint); `pyramid` is built from the texture in the options'
// light, which the filters average in. The supersampled, affine and forward modes are passes
// over the image, not filters of one footprint: for them, as for nearest,
// the texel under the point.
Colour FilterAt(const MipPyramid &pyramid, const TexelFootprint &footprint, const SamplingOptions &options);
// StoreRounded(pixel, FilterAt(...)): the same bytes, in linear light each
// mean encoded straight to its byte (EncodedByte) rather than through the
// transfer function.
void StoreFilteredAt(std::uint8_t *pixel, const MipPyramid &pyramid, const TexelFootprint &footprint,
                     const SamplingOptions &options);

#pragma once

#include "NumberTypes.h"
#include "PixelLine.h"
#include "ViewState.h"

#include <algorithm>
#include <cmath>

// One point of the screen seen on the texture, with the derivatives of its
// texel coordinates along the image's columns and rows, in texels a pixel,
// from the perspective map's closed form (no finite differences).
struct TexelFootprint {
    bool InFront = false;    // the line meets the plane in front of the eye
    double U = 0, V = 0;     // continuous texel coordinates
    double DuDc = 0, DvDc = 0; // one pixel to the right
    double DuDr = 0, DvDr = 0; // one pixel down
};

// The footprint at pixel position (column, row), whole numbers being pixel
// corners, on a texture of Wt x Ht texels; the view state as a pass left it.
// At the centre of the default view (angles 30 and 25, distance 50, window
// -0.1 to 0.1 on 600 x 600) one pixel down spans D / (ScaleY sin 25) world
// units: 256 / 20 * 50 / (3000 * 0.4226) = 0.505 texels of a 256-texel texture.
TexelFootprint FootprintAt(const ViewState &view, int Wt, int Ht, double column, double row);

// Level of detail of the trilinear filter: log2 of the longer footprint vector.
double MipmapLevel(const TexelFootprint &footprint);
// Level of the anisotropic filter under the cap `cap`: log2(longer / N)
// for its N probes (ProbeCount), the bias not included.
double AnisotropicLevel(const TexelFootprint &footprint, int cap);

// The length of a footprint vector, texels.
[[gnu::always_inline]] inline double Length(double a, double b)
{
    return std::sqrt(a * a + b * b);
}

// The anisotropic filter's axis: its probes lie along the longer footprint
// vector (the column's where both are as long).
struct ProbeAxis {
    double Du = 0, Dv = 0;          // the longer vector
    double Longer = 0, Shorter = 0; // both vectors' lengths
};
[[gnu::always_inline]] inline ProbeAxis ProbeAxisOf(const TexelFootprint &footprint)
{
    const double alongColumn = Length(footprint.DuDc, footprint.DvDc);
    const double alongRow = Length(footprint.DuDr, footprint.DvDr);
    const bool columnLonger = alongColumn >= alongRow;
    return {columnLonger ? footprint.DuDc : footprint.DuDr, columnLonger ? footprint.DvDc : footprint.DvDr,
            std::max(alongColumn, alongRow), std::min(alongColumn, alongRow)};
}

// The anisotropic filter's number of probes N under the cap (1 to 16):
// the ratio of the longer vector's length to the shorter's, rounded up,
// N = min(ceil(Longer / Shorter), cap), and the cap itself where that ratio
// is not finite (the shorter vector 0, or infinite). A longer vector (du,
// dv) that is itself not finite, or whose length is not (only where Sz * Sz
// underflows while the hit point stays finite), has no points to spread
// probes over: one probe at the sample point, the mipmap's lookup.
// Example: lengths 2.5 and 1 give 3 probes under every cap from 4 on, 2
// under the cap 2; equal lengths give 1, which is the mipmap's lookup.
// Of one pixel, or of four in lanes (NumberTypes.h), into `probes`.
template <class T>
[[gnu::always_inline]] inline void ProbeCountOf(T &probes, const T &longer, const T &shorter, const T &du,
                                                const T &dv, int cap)
{
    const T ratio = longer / shorter;
    const double most = cap > 1 ? cap : 1;
    T up;
    Ceiling(up, ratio);
    // x - x is 0 for a finite x alone; most < up ? most : up is std::min(up, most).
    const T counted = ratio - ratio == 0 ? (most < up ? T{} + most : up) : T{} + most;
    probes = ((longer - longer == 0) & (du - du == 0) & (dv - dv == 0)) ? counted : T{} + 1;
}

[[gnu::always_inline]] inline int ProbeCount(const ProbeAxis &axis, int cap)
{
    double probes;
    ProbeCountOf(probes, axis.Longer, axis.Shorter, axis.Du, axis.Dv, cap);
    return static_cast<int>(probes);
}

// Probe k of N sits at the middle of the k-th of N equal parts of the axis,
// centred on the sample point: offset (k + 1/2) / N - 1/2 of the axis. The
// middle probe of an odd N has the offset 0 exactly.
[[gnu::always_inline]] inline double ProbeOffset(int k, int probes)
{
    return (k + 0.5) / probes - 0.5;
}

// A probe's texel coordinate: u + offset du, or u itself where the offset is
// 0, so that one probe is the sample point even where the footprint is
// infinite.
[[gnu::always_inline]] inline double ProbeCoordinate(double u, double offset, double du)
{
    return offset == 0 ? u : u + offset * du;
}

// The hit point is PlaneX = E.x - E.z Sx / Sz, PlaneY = E.y - E.z Sy / Sz,
// and S moves by A along x and by B along y, so
// d PlaneX / dx = -E.z (A.x Sz - Sx A.z) / Sz^2, and likewise; a column is
// 1 / ScaleX along x, a row 1 / ScaleY along y; a world unit is
// Wt / (TexX2 - TexX1) texels across and Ht / (TexY2 - TexY1) down.
// Texels a world unit, over the screen units a pixel: constants of the view.
struct FootprintScales {
    FootprintScales(const PixelLine &line, double Wt, double Ht)
        : AcrossColumn(Wt / (line.TexX2 - line.TexX1) / line.ScaleX)
        , DownColumn(Ht / (line.TexY2 - line.TexY1) / line.ScaleX)
        , AcrossRow(Wt / (line.TexX2 - line.TexX1) / line.ScaleY)
        , DownRow(Ht / (line.TexY2 - line.TexY1) / line.ScaleY)
    {
    }
    double AcrossColumn, DownColumn, AcrossRow, DownRow;
};

// The footprint vectors of the line S (in front of the eye), one line at a
// time or on vectors of lines.
template <class T> struct FootprintVectors {
    T DuDc, DvDc, DuDr, DvDr;
};
// The lanes come by reference: a vector of four doubles passed by value
// would change the calling convention between the AVX2 caller and this
// function, which clang refuses.
template <class T>
[[gnu::always_inline]] inline FootprintVectors<T> FootprintVectorsOf(const PixelLine &line, const FootprintScales &k,
                                                                     const T &Sx, const T &Sy, const T &Sz)
{
    const Vector &A = line.A, &B = line.B;
    const T perSz2 = -line.E.z / (Sz * Sz);
    return {k.AcrossColumn * perSz2 * (A.x * Sz - Sx * A.z), k.DownColumn * perSz2 * (A.y * Sz - Sy * A.z),
            k.AcrossRow * perSz2 * (B.x * Sz - Sx * B.z), k.DownRow * perSz2 * (B.y * Sz - Sy * B.z)};
}

// The footprint of the line S with its texel point (u, v), which the caller
// has worked out already by TexelPoint.
[[gnu::always_inline]] inline TexelFootprint FootprintOf(const PixelLine &line, const Vector &S, int Wt, int Ht,
                                                         double u, double v)
{
    TexelFootprint f;
    f.InFront = InFront(line, S.z);
    if (!f.InFront)
        return f;
    f.U = u;
    f.V = v;
    const FootprintVectors<double> d = FootprintVectorsOf(line, FootprintScales(line, Wt, Ht), S.x, S.y, S.z);
    f.DuDc = d.DuDc;
    f.DvDc = d.DvDc;
    f.DuDr = d.DuDr;
    f.DvDr = d.DvDr;
    return f;
}

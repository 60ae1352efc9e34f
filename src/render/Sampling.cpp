#include "Sampling.h"

#include "FineSupersample.h"
#include "PixelLine.h"
#include "RowBands.h"
#include "VectorUnit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <immintrin.h>

namespace {
void Store(std::uint8_t *pixel, const Colour &colour)
{
    pixel[0] = RoundHalfUp(colour.Blue);
    pixel[1] = RoundHalfUp(colour.Green);
    pixel[2] = RoundHalfUp(colour.Red);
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

// The bilinear filter, inlined into the passes.
inline Colour BilinearAt(const Bitmap &level, double u, double v)
{
    // Texel centres sit at i + 1/2: the four around (u, v) start at the one
    // below and left of (u - 1/2, v - 1/2). Indices clamp to the edge.
    const double s = u - 0.5, t = v - 0.5;
    const int i0 = FloorToInt(s), j0 = FloorToInt(t);
    const double fs = s - i0, ft = t - j0; // weights of the right and lower texels
    const int W = level.Width(), H = level.Height();
    const int c0 = std::clamp(i0, 0, W - 1), c1 = std::clamp(i0 + 1, 0, W - 1);
    const int r0 = std::clamp(j0, 0, H - 1), r1 = std::clamp(j0 + 1, 0, H - 1);
    const std::uint8_t *top = level.ScanLine(r0);
    const std::uint8_t *bottom = level.ScanLine(r1);
    const std::uint8_t *a = top + 3 * c0, *b = top + 3 * c1, *c = bottom + 3 * c0, *d = bottom + 3 * c1;
    const auto blend = [&](int k) {
        const double upper = (1 - fs) * a[k] + fs * b[k];
        const double lower = (1 - fs) * c[k] + fs * d[k];
        return (1 - ft) * upper + ft * lower;
    };
    return {blend(0), blend(1), blend(2)};
}

// The levels a trilinear lookup at level of detail lambda reads. Below
// level 0 the texture is magnified: bilinear on it; above the top level there
// is nothing coarser than its one texel. In between, levels l = floor(lambda)
// and l + 1 with the weight lambda - l on the coarser one.
struct LevelBlend {
    int Fine = 0;
    double Weight = 0;     // of level Fine + 1; 0 reads level Fine alone
    double FineScale = 1;  // 2^-Fine: level Fine's texel i covers level 0's [i 2^l, (i + 1) 2^l)
    double CoarseScale = 0.5;
};

[[gnu::always_inline]] inline LevelBlend BlendFor(const MipPyramid &pyramid, double lambda)
{
    LevelBlend blend;
    const int top = pyramid.TopLevel();
    if (!(lambda > 0))
        blend.Fine = 0;
    else if (lambda >= top)
        blend.Fine = top;
    else {
        blend.Fine = static_cast<int>(std::floor(lambda));
        blend.Weight = lambda - blend.Fine;
    }
    // 2^-l exactly (levels are fewer than 64), without a library call.
    blend.FineScale = 1.0 / static_cast<double>(std::uint64_t{1} << blend.Fine);
    blend.CoarseScale = 1.0 / static_cast<double>(std::uint64_t{1} << (blend.Fine + 1));
    return blend;
}

// BlendFor(pyramid, log2(length)) for a footprint length: a length of at
// most 1 (or NaN) has a level of at most 0 (log2 keeps its sign: a result
// within an ulp of the true one stays on the same side of 0), which reads
// level 0 alone, without the logarithm.
[[gnu::always_inline]] inline LevelBlend BlendForLength(const MipPyramid &pyramid, double length)
{
    if (!(length > 1))
        return {};
    return BlendFor(pyramid, std::log2(length));
}

inline Colour TrilinearAt(const MipPyramid &pyramid, const LevelBlend &blend, double u, double v)
{
    const Colour fine = BilinearAt(pyramid.At(blend.Fine), u * blend.FineScale, v * blend.FineScale);
    if (blend.Weight == 0)
        return fine;
    const double f = blend.Weight;
    const Colour coarse = BilinearAt(pyramid.At(blend.Fine + 1), u * blend.CoarseScale, v * blend.CoarseScale);
    return {(1 - f) * fine.Blue + f * coarse.Blue, (1 - f) * fine.Green + f * coarse.Green,
            (1 - f) * fine.Red + f * coarse.Red};
}

[[gnu::always_inline]] inline double Length(double a, double b)
{
    return std::sqrt(a * a + b * b);
}

// The footprint of the line S (see FootprintAt).
// `withPoint` false leaves U and V to the caller (who has them already).
[[gnu::always_inline]] inline TexelFootprint FootprintOf(const PixelLine &lines, const Vector &S, int Wt, int Ht,
                                                         bool withPoint = true)
{
    TexelFootprint f;
    f.InFront = withPoint ? TexelPointInFront(lines, S, Wt, Ht, f.U, f.V) : InFront(lines, S.z);
    if (!f.InFront)
        return f;
    // The hit point is PlaneX = E.x - E.z Sx / Sz, PlaneY = E.y - E.z Sy / Sz,
    // and S moves by A along x and by B along y, so
    // d PlaneX / dx = -E.z (A.x Sz - Sx A.z) / Sz^2, and likewise; a column is
    // 1 / ScaleX along x, a row 1 / ScaleY along y; a world unit is
    // Wt / (TexX2 - TexX1) texels across and Ht / (TexY2 - TexY1) down.
    const Vector &A = lines.A, &B = lines.B, &E = lines.E;
    const double perSz2 = -E.z / (S.z * S.z);
    // Texels a world unit, over the screen units a pixel: constants of the view.
    const double acrossColumn = Wt / (lines.TexX2 - lines.TexX1) / lines.ScaleX;
    const double downColumn = Ht / (lines.TexY2 - lines.TexY1) / lines.ScaleX;
    const double acrossRow = Wt / (lines.TexX2 - lines.TexX1) / lines.ScaleY;
    const double downRow = Ht / (lines.TexY2 - lines.TexY1) / lines.ScaleY;
    f.DuDc = acrossColumn * perSz2 * (A.x * S.z - S.x * A.z);
    f.DvDc = downColumn * perSz2 * (A.y * S.z - S.y * A.z);
    f.DuDr = acrossRow * perSz2 * (B.x * S.z - S.x * B.z);
    f.DvDr = downRow * perSz2 * (B.y * S.z - S.y * B.z);
    return f;
}

// MipmapLevel and AnisotropicLevel, inlined into the passes.
[[gnu::always_inline]] inline double MipmapLevelOf(const TexelFootprint &footprint)
{
    return std::log2(std::max(Length(footprint.DuDc, footprint.DvDc), Length(footprint.DuDr, footprint.DvDr)));
}

[[gnu::always_inline]] inline double AnisotropicLevelOf(const TexelFootprint &footprint, int probes)
{
    const double alongColumn = Length(footprint.DuDc, footprint.DvDc);
    const double alongRow = Length(footprint.DuDr, footprint.DvDr);
    const double shorter = std::min(alongColumn, alongRow);
    const double longer = std::max(alongColumn, alongRow);
    // Probes further apart than a texel of the level would skip texels.
    return std::log2(std::max(shorter, longer / probes));
}

// Rough cost of a row of W pixels, nanoseconds (measured on AVX2, the
// default view): what the row bands weigh. A 600 x 600 pass in any of these
// modes is costly enough to be split.
double RowCost(const SamplingOptions &options, int W)
{
    switch (options.Mode) {
    case SamplingMode::Bilinear:
        return W * 12.0;
    case SamplingMode::Mipmap:
        return W * 30.0;
    case SamplingMode::Anisotropic:
        return W * 12.0 * options.Aniso;
    case SamplingMode::Supersampled:
        return W * 10.0 * options.Samples * options.Samples;
    default:
        return W * 5.0;
    }
}

// The lines and texel points of a row of screen points (xs[i], y): the
// pass's own formulas, term for term, in a loop the compiler runs on several
// points at once. A point whose line meets the plane behind the eye (or
// nowhere) gets inFront 0; its u and v are then meaningless.
struct RowPoints {
    explicit RowPoints(int count)
        : Sx(count), Sy(count), Sz(count), U(count), V(count)
    {
    }
    std::vector<double> Sx, Sy, Sz, U, V;
};

// Points [first, end) of the row whose y B is `rowTerm`, one at a time or
// `Lanes` at a time: T is double or a vector of doubles.
template <class T>
[[gnu::always_inline]] inline void TexelPoints(const PixelLine &line, const Vector &rowTerm, double Wt, double Ht,
                                               const double *xs, int i, RowPoints &out)
{
    T x;
    std::memcpy(&x, xs + i, sizeof(T));
    const LineDirection3<T> S = DirectionAt(line, x, rowTerm);
    T u, v;
    TexelPoint(line, S.x, S.y, S.z, Wt, Ht, u, v);
    std::memcpy(out.Sx.data() + i, &S.x, sizeof(T));
    std::memcpy(out.Sy.data() + i, &S.y, sizeof(T));
    std::memcpy(out.Sz.data() + i, &S.z, sizeof(T));
    std::memcpy(out.U.data() + i, &u, sizeof(T));
    std::memcpy(out.V.data() + i, &v, sizeof(T));
}

using Doubles2 = double __attribute__((vector_size(16)));
using Doubles4 = double __attribute__((vector_size(32)));

// The line is a copy of the caller's, which the stores into the rows cannot alias.
void TexelRowBaseline(const PixelLine line, double y, int Wt, int Ht, const double *xs, int count, RowPoints &out)
{
    const Vector rowTerm = line.RowTerm(y);
    int i = 0;
    for (; i + 2 <= count; i += 2)
        TexelPoints<Doubles2>(line, rowTerm, Wt, Ht, xs, i, out);
    for (; i < count; ++i)
        TexelPoints<double>(line, rowTerm, Wt, Ht, xs, i, out);
}

__attribute__((target("avx2"))) void TexelRowAvx2(const PixelLine line, double y, int Wt, int Ht, const double *xs,
                                                  int count, RowPoints &out)
{
    const Vector rowTerm = line.RowTerm(y);
    int i = 0;
    for (; i + 4 <= count; i += 4)
        TexelPoints<Doubles4>(line, rowTerm, Wt, Ht, xs, i, out);
    for (; i < count; ++i)
        TexelPoints<double>(line, rowTerm, Wt, Ht, xs, i, out);
}

void TexelRow(VectorUnit unit, const PixelLine &lines, double y, const double *xs, int count, int Wt, int Ht,
              RowPoints &out)
{
    if (unit == VectorUnit::Avx2)
        TexelRowAvx2(lines, y, Wt, Ht, xs, count, out);
    else
        TexelRowBaseline(lines, y, Wt, Ht, xs, count, out);
}

// The screen x of pixel columns 0 .. W - 1, (column - ShiftX) / ScaleX: the
// same for every row, so worked out once a pass.
std::vector<double> PixelColumns(const PixelLine &lines, int W)
{
    std::vector<double> xs(static_cast<std::size_t>(W));
    for (int column = 0; column < W; ++column)
        xs[static_cast<std::size_t>(column)] = lines.ToX(column);
    return xs;
}

// The filters four lookups at a time on AVX2: four pixels, or four probes of
// one pixel. Each lane goes through the very operations of BilinearAt,
// TrilinearAt and RoundHalfUp, in the same order (no fused multiply-add), so
// that every lane's bits are those of the one-at-a-time filters.
struct LevelLanes {
    alignas(32) long long Base[4] = {};   // address of the level's first byte
    alignas(32) long long Stride[4] = {}; // bytes a row
    alignas(16) int LastColumn[4] = {};
    alignas(16) int LastRow[4] = {};

    void Set(int lane, const Bitmap &level)
    {
        Base[lane] = static_cast<long long>(reinterpret_cast<std::uintptr_t>(level.Bits()));
        Stride[lane] = level.BytesPerLine();
        LastColumn[lane] = level.Width() - 1;
        LastRow[lane] = level.Height() - 1;
    }
};

struct ColourLanes {
    Doubles4 Blue, Green, Red;
};

// FloorToInt for four lanes, as a double: NaN and anything at or below -1e9
// give -1e9, anything above 1e9 gives 1e9. (max takes its second operand
// where the first is NaN.)
__attribute__((target("avx2"))) inline __m128i FloorLanes(Doubles4 value)
{
    const __m256d low = _mm256_max_pd(static_cast<__m256d>(value), _mm256_set1_pd(-1e9));
    const __m256d both = _mm256_min_pd(low, _mm256_set1_pd(1e9));
    return _mm256_cvtpd_epi32(_mm256_round_pd(both, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC));
}

__attribute__((target("avx2"))) inline __m128i ClampLanes(__m128i value, __m128i last)
{
    return _mm_min_epi32(_mm_max_epi32(value, _mm_setzero_si128()), last);
}

// The four bytes at texel (column, row) of each lane's level, read one lane
// at a time (a gather instruction is slower on many processors), each in a
// 64-bit lane.
__attribute__((target("avx2"))) inline __m256i TexelLanes(const LevelLanes &levels, const int *column, const int *row)
{
    std::uint32_t texel[4];
    for (int lane = 0; lane < 4; ++lane) {
        const auto *at = reinterpret_cast<const std::uint8_t *>(static_cast<std::uintptr_t>(levels.Base[lane])) +
                         row[lane] * levels.Stride[lane] + 3 * column[lane];
        std::memcpy(&texel[lane], at, 4);
    }
    return _mm256_set_epi64x(texel[3], texel[2], texel[1], texel[0]);
}

// One channel of four texels as doubles, exactly: the byte x under the
// exponent of 2^52 is the double 2^52 + x.
__attribute__((target("avx2"))) inline Doubles4 ChannelLanes(__m256i texels, int shift)
{
    const __m256i channel = _mm256_and_si256(_mm256_srli_epi64(texels, shift), _mm256_set1_epi64x(0xff));
    const __m256d biased = _mm256_castsi256_pd(_mm256_or_si256(channel, _mm256_set1_epi64x(0x4330000000000000)));
    return static_cast<Doubles4>(_mm256_sub_pd(biased, _mm256_set1_pd(4503599627370496.0)));
}

// One channel of BilinearAt's blend of the texels a, b (upper row) and c, d.
__attribute__((target("avx2"))) inline Doubles4 BlendLanes(__m256i a, __m256i b, __m256i c, __m256i d, int shift,
                                                          Doubles4 fs, Doubles4 ft)
{
    const Doubles4 upper = (1 - fs) * ChannelLanes(a, shift) + fs * ChannelLanes(b, shift);
    const Doubles4 lower = (1 - fs) * ChannelLanes(c, shift) + fs * ChannelLanes(d, shift);
    return (1 - ft) * upper + ft * lower;
}

// BilinearAt, lane by lane.
__attribute__((target("avx2"))) inline ColourLanes BilinearLanes(const LevelLanes &levels, Doubles4 u, Doubles4 v)
{
    const Doubles4 s = u - 0.5, t = v - 0.5;
    const __m128i i0 = FloorLanes(s), j0 = FloorLanes(t);
    const Doubles4 fs = s - static_cast<Doubles4>(_mm256_cvtepi32_pd(i0));
    const Doubles4 ft = t - static_cast<Doubles4>(_mm256_cvtepi32_pd(j0));
    const __m128i lastColumn = _mm_load_si128(reinterpret_cast<const __m128i *>(levels.LastColumn));
    const __m128i lastRow = _mm_load_si128(reinterpret_cast<const __m128i *>(levels.LastRow));
    const __m128i one = _mm_set1_epi32(1);
    const __m128i c0 = ClampLanes(i0, lastColumn), c1 = ClampLanes(_mm_add_epi32(i0, one), lastColumn);
    const __m128i r0 = ClampLanes(j0, lastRow), r1 = ClampLanes(_mm_add_epi32(j0, one), lastRow);
    alignas(16) int columns[2][4], rows[2][4];
    _mm_store_si128(reinterpret_cast<__m128i *>(columns[0]), c0);
    _mm_store_si128(reinterpret_cast<__m128i *>(columns[1]), c1);
    _mm_store_si128(reinterpret_cast<__m128i *>(rows[0]), r0);
    _mm_store_si128(reinterpret_cast<__m128i *>(rows[1]), r1);
    const __m256i a = TexelLanes(levels, columns[0], rows[0]), b = TexelLanes(levels, columns[1], rows[0]);
    const __m256i c = TexelLanes(levels, columns[0], rows[1]), d = TexelLanes(levels, columns[1], rows[1]);
    return {BlendLanes(a, b, c, d, 0, fs, ft), BlendLanes(a, b, c, d, 8, fs, ft), BlendLanes(a, b, c, d, 16, fs, ft)};
}

// (1 - f) fine + f coarse where f is not 0, fine where it is: TrilinearAt's blend.
__attribute__((target("avx2"))) inline Doubles4 BetweenLevels(Doubles4 fine, Doubles4 coarse, Doubles4 f)
{
    const Doubles4 mixed = (1 - f) * fine + f * coarse;
    const __m256d fineOnly = _mm256_cmp_pd(static_cast<__m256d>(f), _mm256_setzero_pd(), _CMP_EQ_OQ);
    return static_cast<Doubles4>(_mm256_blendv_pd(static_cast<__m256d>(mixed), static_cast<__m256d>(fine), fineOnly));
}

// RoundHalfUp, lane by lane: floor(value + 1/2); 255 from 256 up and for NaN,
// 0 at or below 0.
__attribute__((target("avx2"))) inline __m128i RoundLanes(Doubles4 value)
{
    const __m256d half = static_cast<__m256d>(value + 0.5);
    const __m256d below = _mm256_cmp_pd(half, _mm256_set1_pd(256), _CMP_LT_OQ);
    const __m256d kept = _mm256_blendv_pd(_mm256_set1_pd(255), half, below);
    return _mm256_cvttpd_epi32(_mm256_max_pd(kept, _mm256_setzero_pd()));
}

// Stores lanes [0, count) as pixels from `pixel` on.
__attribute__((target("avx2"))) inline void StoreLanes(std::uint8_t *pixel, const ColourLanes &colour, int count)
{
    alignas(16) int blue[4], green[4], red[4];
    _mm_store_si128(reinterpret_cast<__m128i *>(blue), RoundLanes(colour.Blue));
    _mm_store_si128(reinterpret_cast<__m128i *>(green), RoundLanes(colour.Green));
    _mm_store_si128(reinterpret_cast<__m128i *>(red), RoundLanes(colour.Red));
    for (int lane = 0; lane < count; ++lane, pixel += 3) {
        pixel[0] = static_cast<std::uint8_t>(blue[lane]);
        pixel[1] = static_cast<std::uint8_t>(green[lane]);
        pixel[2] = static_cast<std::uint8_t>(red[lane]);
    }
}

// What the filtered passes share for every row.
struct FilterSetup {
    const PixelLine &Lines;
    const Bitmap &Texture;
    const MipPyramid &Pyramid;
    SamplingOptions Options;
    int Wt, Ht;
    std::vector<LevelLanes> Levels; // each pyramid level in all four lanes
    alignas(32) double Offsets[16] = {}; // the anisotropic probes' offsets along the longer vector
    // FootprintOf's texels a world unit over the screen units a pixel.
    double AcrossColumn = 0, DownColumn = 0, AcrossRow = 0, DownRow = 0;
};

// MipmapLevel's argument of log2, the longer footprint vector's length, for
// four lines S: FootprintOf's and Length's operations lane by lane, and
// std::max(a, b) as max(b, a) (the instruction returns its second operand
// unless the first is greater).
__attribute__((target("avx2"))) inline Doubles4 LongerFootprintLanes(const FilterSetup &setup, Doubles4 sx,
                                                                     Doubles4 sy, Doubles4 sz)
{
    const PixelLine &lines = setup.Lines;
    const Vector &A = lines.A, &B = lines.B;
    const Doubles4 perSz2 = -lines.E.z / (sz * sz);
    const Doubles4 duDc = setup.AcrossColumn * perSz2 * (A.x * sz - sx * A.z);
    const Doubles4 dvDc = setup.DownColumn * perSz2 * (A.y * sz - sy * A.z);
    const Doubles4 duDr = setup.AcrossRow * perSz2 * (B.x * sz - sx * B.z);
    const Doubles4 dvDr = setup.DownRow * perSz2 * (B.y * sz - sy * B.z);
    const __m256d alongColumn = _mm256_sqrt_pd(static_cast<__m256d>(duDc * duDc + dvDc * dvDc));
    const __m256d alongRow = _mm256_sqrt_pd(static_cast<__m256d>(duDr * duDr + dvDr * dvDr));
    return static_cast<Doubles4>(_mm256_max_pd(alongRow, alongColumn));
}

// One row of a filtered pass on AVX2: bilinear and mipmap four pixels at a
// time where four neighbours are covered, anisotropic four probes at a time.
__attribute__((target("avx2"))) void FilterRowAvx2(const FilterSetup &setup, const RowPoints &points, int W,
                                                   std::uint8_t *line)
{
    const PixelLine &lines = setup.Lines;
    const int Wt = setup.Wt, Ht = setup.Ht;
    const auto covered = [&](int column) {
        return InFront(lines, points.Sz[column]) && Covered(points.U[column], points.V[column], Wt, Ht);
    };
    const SamplingMode mode = setup.Options.Mode;
    if (mode == SamplingMode::Anisotropic) {
        const int probes = setup.Options.Aniso;
        const Doubles4 *offsets = reinterpret_cast<const Doubles4 *>(setup.Offsets);
        for (int column = 0; column < W; ++column) {
            if (!covered(column))
                continue;
            const Vector S = {points.Sx[column], points.Sy[column], points.Sz[column]};
            TexelFootprint f = FootprintOf(lines, S, Wt, Ht, false);
            f.U = points.U[column];
            f.V = points.V[column];
            if (probes < 1 || probes > 16) { // beyond the offsets kept: one probe at a time
                Store(line + 3 * column, Anisotropic(setup.Pyramid, f, probes));
                continue;
            }
            // As Anisotropic() has them.
            const double alongColumn = Length(f.DuDc, f.DvDc), alongRow = Length(f.DuDr, f.DvDr);
            const bool columnLonger = alongColumn >= alongRow;
            const double du = columnLonger ? f.DuDc : f.DuDr;
            const double dv = columnLonger ? f.DvDc : f.DvDr;
            // AnisotropicLevel's argument of log2.
            const LevelBlend blend = BlendForLength(
                setup.Pyramid, std::max(std::min(alongColumn, alongRow), std::max(alongColumn, alongRow) / probes));
            const LevelLanes &fine = setup.Levels[static_cast<std::size_t>(blend.Fine)];
            const LevelLanes &coarse =
                setup.Levels[static_cast<std::size_t>(blend.Weight == 0 ? blend.Fine : blend.Fine + 1)];
            Colour sum;
            for (int k = 0; k < probes; k += 4) {
                const Doubles4 u = f.U + offsets[k / 4] * du;
                const Doubles4 v = f.V + offsets[k / 4] * dv;
                ColourLanes probe = BilinearLanes(fine, u * blend.FineScale, v * blend.FineScale);
                if (blend.Weight != 0) {
                    const ColourLanes far = BilinearLanes(coarse, u * blend.CoarseScale, v * blend.CoarseScale);
                    const Doubles4 weight = {blend.Weight, blend.Weight, blend.Weight, blend.Weight};
                    probe = {BetweenLevels(probe.Blue, far.Blue, weight), BetweenLevels(probe.Green, far.Green, weight),
                             BetweenLevels(probe.Red, far.Red, weight)};
                }
                // The probes are added one after another, as Anisotropic() adds them.
                for (int lane = 0; lane < 4 && k + lane < probes; ++lane) {
                    sum.Blue += probe.Blue[lane];
                    sum.Green += probe.Green[lane];
                    sum.Red += probe.Red[lane];
                }
            }
            const double blue = sum.Blue / probes, green = sum.Green / probes, red = sum.Red / probes;
            const Doubles4 blues = {blue, blue, blue, blue}, greens = {green, green, green, green},
                           reds = {red, red, red, red};
            StoreLanes(line + 3 * column, ColourLanes{blues, greens, reds}, 1);
        }
        return;
    }
    const bool mipmap = mode == SamplingMode::Mipmap;
    const LevelLanes &level0 = setup.Levels[0];
    for (int column = 0; column < W;) {
        if (!covered(column)) {
            ++column;
            continue;
        }
        // Up to four covered pixels in a row.
        int count = 1;
        while (count < 4 && column + count < W && covered(column + count))
            ++count;
        Doubles4 u = {}, v = {};
        for (int lane = 0; lane < 4; ++lane) {
            const int at = column + std::min(lane, count - 1);
            u[lane] = points.U[at];
            v[lane] = points.V[at];
        }
        if (!mipmap) {
            StoreLanes(line + 3 * column, BilinearLanes(level0, u, v), count);
            column += count;
            continue;
        }
        Doubles4 sx = {}, sy = {}, sz = {};
        for (int lane = 0; lane < 4; ++lane) {
            const int at = column + std::min(lane, count - 1);
            sx[lane] = points.Sx[at];
            sy[lane] = points.Sy[at];
            sz[lane] = points.Sz[at];
        }
        const Doubles4 longer = LongerFootprintLanes(setup, sx, sy, sz);
        LevelLanes fine, coarse;
        Doubles4 fineScale = {}, coarseScale = {}, weight = {};
        bool blended = false;
        for (int lane = 0; lane < 4; ++lane) {
            const LevelBlend blend = BlendForLength(setup.Pyramid, longer[lane]);
            fine.Set(lane, setup.Pyramid.At(blend.Fine));
            coarse.Set(lane, setup.Pyramid.At(blend.Weight == 0 ? blend.Fine : blend.Fine + 1));
            fineScale[lane] = blend.FineScale;
            coarseScale[lane] = blend.CoarseScale;
            weight[lane] = blend.Weight;
            blended = blended || blend.Weight != 0;
        }
        ColourLanes colour = BilinearLanes(fine, u * fineScale, v * fineScale);
        if (blended) {
            const ColourLanes far = BilinearLanes(coarse, u * coarseScale, v * coarseScale);
            colour = {BetweenLevels(colour.Blue, far.Blue, weight), BetweenLevels(colour.Green, far.Green, weight),
                      BetweenLevels(colour.Red, far.Red, weight)};
        }
        StoreLanes(line + 3 * column, colour, count);
        column += count;
    }
}

// Bilinear, mipmap and anisotropic: each covered pixel filtered at its sample point.
void RenderFiltered(ViewState &view, const Bitmap &texture, const SamplingOptions &options,
                    const MipPyramid &pyramid)
{
    const PixelLine lines(view);
    const int W = view.Image.Width();
    const int Wt = texture.Width();
    const int Ht = texture.Height();
    const std::vector<double> columns = PixelColumns(lines, W);
    const VectorUnit unit = ActiveVectorUnit();
    const bool avx2 = unit == VectorUnit::Avx2;
    FilterSetup setup{lines, texture, pyramid, options, Wt, Ht, {}, {}, 0, 0, 0, 0};
    if (avx2) {
        setup.Levels.resize(static_cast<std::size_t>(std::max(pyramid.Levels(), 1)));
        for (int lane = 0; lane < 4; ++lane) {
            setup.Levels[0].Set(lane, texture);
            for (int l = 1; l < pyramid.Levels(); ++l)
                setup.Levels[static_cast<std::size_t>(l)].Set(lane, pyramid.At(l));
        }
        for (int k = 0; k < options.Aniso && k < 16; ++k)
            setup.Offsets[k] = (k + 0.5) / options.Aniso - 0.5;
        setup.AcrossColumn = Wt / (lines.TexX2 - lines.TexX1) / lines.ScaleX;
        setup.DownColumn = Ht / (lines.TexY2 - lines.TexY1) / lines.ScaleX;
        setup.AcrossRow = Wt / (lines.TexX2 - lines.TexX1) / lines.ScaleY;
        setup.DownRow = Ht / (lines.TexY2 - lines.TexY1) / lines.ScaleY;
    }
    ForEachRowBand(view.Image.Height(), RowCost(options, W), [&](int firstRow, int endRow) {
        RowPoints points(W);
        for (int row = firstRow; row < endRow; ++row) {
            std::uint8_t *line = view.Image.ScanLine(row);
            TexelRow(unit, lines, view.PixelToY(row), columns.data(), W, Wt, Ht, points);
            if (avx2) {
                FilterRowAvx2(setup, points, W, line);
                continue;
            }
            for (int column = 0; column < W; ++column) {
                const Vector S = {points.Sx[column], points.Sy[column], points.Sz[column]};
                const double u = points.U[column], v = points.V[column];
                // Only a hit in front of the eye counts.
                if (!InFront(lines, S.z) || !Covered(u, v, Wt, Ht))
                    continue;
                std::uint8_t *pixel = line + 3 * column;
                if (options.Mode == SamplingMode::Bilinear) {
                    Store(pixel, BilinearAt(texture, u, v));
                    continue;
                }
                TexelFootprint footprint = FootprintOf(lines, S, Wt, Ht, false);
                footprint.U = u;
                footprint.V = v;
                if (options.Mode == SamplingMode::Mipmap)
                    Store(pixel, TrilinearAt(pyramid, BlendFor(pyramid, MipmapLevel(footprint)), u, v));
                else
                    Store(pixel, Anisotropic(pyramid, footprint, options.Aniso));
            }
        }
    });
}

// k x k nearest samples at (c + (i + 1/2) / k, r + (j + 1/2) / k), white where
// a sample misses the texture; the sum of each channel divided by k * k and
// rounded half up in whole numbers.
void RenderSupersampled(ViewState &view, const Bitmap &texture, int k)
{
    if (RenderSupersampledByFinePass(view, texture, k))
        return;
    const PixelLine lines(view);
    const int W = view.Image.Width();
    const int Wt = texture.Width();
    const int Ht = texture.Height();
    const int count = k * k;
    const VectorUnit unit = ActiveVectorUnit();
    // Every sample column of a row, pixel by pixel: column c's i-th at index c k + i.
    std::vector<double> columns(static_cast<std::size_t>(W) * k);
    for (int column = 0; column < W; ++column)
        for (int i = 0; i < k; ++i)
            columns[static_cast<std::size_t>(column) * k + i] = lines.ToX(column + (i + 0.5) / k);
    ForEachRowBand(view.Image.Height(), RowCost({SamplingMode::Supersampled, 8, k}, W), [&](int firstRow, int endRow) {
        RowPoints points(W * k);
        std::vector<int> sums(static_cast<std::size_t>(W) * 3);
        for (int row = firstRow; row < endRow; ++row) {
            std::fill(sums.begin(), sums.end(), 0);
            for (int j = 0; j < k; ++j) {
                TexelRow(unit, lines, lines.ToY(row + (j + 0.5) / k), columns.data(), W * k, Wt, Ht, points);
                for (int column = 0; column < W; ++column) {
                    int *sum = sums.data() + 3 * column;
                    for (int i = 0; i < k; ++i) {
                        const int at = column * k + i;
                        const double u = points.U[at], v = points.V[at];
                        if (!InFront(lines, points.Sz[at]) || !Covered(u, v, Wt, Ht)) {
                            sum[0] += 255;
                            sum[1] += 255;
                            sum[2] += 255;
                            continue;
                        }
                        const std::uint8_t *texel = texture.ScanLine(static_cast<int>(v)) + 3 * static_cast<int>(u);
                        sum[0] += texel[0];
                        sum[1] += texel[1];
                        sum[2] += texel[2];
                    }
                }
            }
            std::uint8_t *line = view.Image.ScanLine(row);
            for (int channel = 0; channel < 3 * W; ++channel)
                line[channel] = static_cast<std::uint8_t>((2 * sums[channel] + count) / (2 * count)); // round half up
        }
    });
}

// The square's outline in the image, split along the diagonal from (TexX1,
// TexY1) to (TexX2, TexY2) into two triangles over which u and v are
// interpolated linearly in pixel coordinates.
class AffineOutline {
public:
    AffineOutline(const ViewState &view, int Wt, int Ht)
    {
        const double planeX[4] = {view.TexX1, view.TexX2, view.TexX2, view.TexX1};
        const double planeY[4] = {view.TexY1, view.TexY1, view.TexY2, view.TexY2};
        const double texelU[4] = {0, static_cast<double>(Wt), static_cast<double>(Wt), 0};
        const double texelV[4] = {0, 0, static_cast<double>(Ht), static_cast<double>(Ht)};
        for (int i = 0; i < 4; ++i) {
            Corners[i].InFront = ProjectToPixel(view, planeX[i], planeY[i], Corners[i].Column, Corners[i].Row);
            Corners[i].U = texelU[i];
            Corners[i].V = texelV[i];
        }
    }

    // u and v at pixel point (column, row); false outside both triangles.
    // The first triangle wins the points on the diagonal that both share.
    bool At(double column, double row, double &u, double &v) const
    {
        static constexpr int Triangles[2][3] = {{0, 1, 2}, {0, 2, 3}};
        for (const auto &triangle : Triangles) {
            const Corner &p0 = Corners[triangle[0]];
            const Corner &p1 = Corners[triangle[1]];
            const Corner &p2 = Corners[triangle[2]];
            // A triangle with a corner behind the eye has no outline to interpolate over.
            if (!p0.InFront || !p1.InFront || !p2.InFront)
                continue;
            const double e1c = p1.Column - p0.Column, e1r = p1.Row - p0.Row;
            const double e2c = p2.Column - p0.Column, e2r = p2.Row - p0.Row;
            const double qc = column - p0.Column, qr = row - p0.Row;
            const double area = e1c * e2r - e1r * e2c;
            if (area == 0)
                continue;
            // Barycentric weights from the ratios of areas.
            const double w1 = (qc * e2r - qr * e2c) / area;
            const double w2 = (e1c * qr - e1r * qc) / area;
            const double w0 = 1 - w1 - w2;
            if (w0 < 0 || w1 < 0 || w2 < 0)
                continue;
            u = w0 * p0.U + w1 * p1.U + w2 * p2.U;
            v = w0 * p0.V + w1 * p1.V + w2 * p2.V;
            return true;
        }
        return false;
    }

private:
    struct Corner {
        double Column = 0, Row = 0; // where it shows, pixel coordinates
        double U = 0, V = 0;        // its texel coordinates
        bool InFront = false;
    };
    Corner Corners[4];
};

// The affine mode: the texel under the interpolated (u, v), clamped to the texture.
void RenderAffine(ViewState &view, const Bitmap &texture)
{
    const int Wt = texture.Width();
    const int Ht = texture.Height();
    const AffineOutline outline(view, Wt, Ht);
    const int W = view.Image.Width();
    ForEachRowBand(view.Image.Height(), RowCost({}, W), [&](int firstRow, int endRow) {
        for (int row = firstRow; row < endRow; ++row) {
            std::uint8_t *line = view.Image.ScanLine(row);
            for (int column = 0; column < W; ++column) {
                double u = 0, v = 0;
                if (!outline.At(column, row, u, v))
                    continue;
                const int c = std::clamp(static_cast<int>(std::floor(u)), 0, Wt - 1);
                const int r = std::clamp(static_cast<int>(std::floor(v)), 0, Ht - 1);
                const std::uint8_t *texel = texture.ScanLine(r) + 3 * c;
                std::uint8_t *pixel = line + 3 * column;
                pixel[0] = texel[0];
                pixel[1] = texel[1];
                pixel[2] = texel[2];
            }
        }
    });
}

// Every texel's centre projected into the image; the pixel it falls in takes
// the texel's colour. Texels go row by row from the top, each row from the
// left; a later texel overwrites an earlier one in the same pixel.
void RenderForward(ViewState &view, const Bitmap &texture)
{
    const int W = view.Image.Width();
    const int H = view.Image.Height();
    const int Wt = texture.Width();
    const int Ht = texture.Height();
    for (int j = 0; j < Ht; ++j) {
        const double Y = view.TexY1 + (j + 0.5) * (view.TexY2 - view.TexY1) / Ht;
        const std::uint8_t *texels = texture.ScanLine(j);
        for (int i = 0; i < Wt; ++i) {
            const double X = view.TexX1 + (i + 0.5) * (view.TexX2 - view.TexX1) / Wt;
            double column = 0, row = 0;
            if (!ProjectToPixel(view, X, Y, column, row))
                continue;
            const double c = std::floor(column), r = std::floor(row);
            if (!(c >= 0 && c < W && r >= 0 && r < H))
                continue;
            std::uint8_t *pixel = view.Image.ScanLine(static_cast<int>(r)) + 3 * static_cast<int>(c);
            pixel[0] = texels[3 * i];
            pixel[1] = texels[3 * i + 1];
            pixel[2] = texels[3 * i + 2];
        }
    }
}
} // namespace

std::string_view SamplingModeName(SamplingMode mode)
{
    switch (mode) {
    case SamplingMode::Nearest:
        return "nearest";
    case SamplingMode::Bilinear:
        return "bilinear";
    case SamplingMode::Mipmap:
        return "mipmap";
    case SamplingMode::Anisotropic:
        return "anisotropic";
    case SamplingMode::Supersampled:
        return "supersampled";
    case SamplingMode::Affine:
        return "affine";
    case SamplingMode::Forward:
        return "forward";
    }
    return {};
}

std::optional<SamplingMode> SamplingModeNamed(std::string_view name)
{
    for (SamplingMode mode : AllSamplingModes)
        if (SamplingModeName(mode) == name)
            return mode;
    return std::nullopt;
}

bool IsValidAniso(int probes)
{
    return probes == 2 || probes == 4 || probes == 8 || probes == 16;
}

bool IsValidSamples(int k)
{
    return k >= 1 && k <= 16;
}

std::uint8_t RoundHalfUp(double value)
{
    // floor(value + 1/2); truncation is the same for value + 1/2 >= 0, and
    // anything below clamps to 0 either way.
    const double half = value + 0.5;
    if (!(half < 256))
        return 255;
    return half > 0 ? static_cast<std::uint8_t>(static_cast<int>(half)) : 0;
}

TexelFootprint FootprintAt(const ViewState &view, int Wt, int Ht, double column, double row)
{
    const PixelLine lines(view);
    return FootprintOf(lines, lines.Direction(lines.ToX(column), lines.ToY(row)), Wt, Ht);
}

double MipmapLevel(const TexelFootprint &footprint)
{
    return MipmapLevelOf(footprint);
}

double AnisotropicLevel(const TexelFootprint &footprint, int probes)
{
    return AnisotropicLevelOf(footprint, probes);
}

Colour Bilinear(const Bitmap &level, double u, double v)
{
    return BilinearAt(level, u, v);
}

Colour Trilinear(const MipPyramid &pyramid, double u, double v, double lambda)
{
    return TrilinearAt(pyramid, BlendFor(pyramid, lambda), u, v);
}

Colour Anisotropic(const MipPyramid &pyramid, const TexelFootprint &footprint, int probes)
{
    // Probes at the middles of N equal parts of the longer vector, centred on
    // the sample point: offsets (k + 1/2) / N - 1/2 of it; all at one level.
    const bool columnLonger =
        Length(footprint.DuDc, footprint.DvDc) >= Length(footprint.DuDr, footprint.DvDr);
    const double du = columnLonger ? footprint.DuDc : footprint.DuDr;
    const double dv = columnLonger ? footprint.DvDc : footprint.DvDr;
    const LevelBlend blend = BlendFor(pyramid, AnisotropicLevel(footprint, probes));
    Colour sum;
    for (int k = 0; k < probes; ++k) {
        const double offset = (k + 0.5) / probes - 0.5;
        const Colour probe = TrilinearAt(pyramid, blend, footprint.U + offset * du, footprint.V + offset * dv);
        sum.Blue += probe.Blue;
        sum.Green += probe.Green;
        sum.Red += probe.Red;
    }
    return {sum.Blue / probes, sum.Green / probes, sum.Red / probes};
}

bool ProjectToPixel(const ViewState &view, double X, double Y, double &column, double &row)
{
    // S solves u . S = x det, v . S = y det, n . S = det (Cramer's numerators),
    // so the line towards D = P - E has x = u . D / n . D and y = v . D / n . D.
    const Vector D = {X - view.Eye.x, Y - view.Eye.y, -view.Eye.z};
    const double depth = Dot(view.ViewDir, D);
    if (depth == 0)
        return false;
    const double x = Dot(view.AxisU, D) / depth;
    const double y = Dot(view.AxisV, D) / depth;
    // In front of the eye by the pass's own test on the line it draws.
    const PixelLine line(view);
    if (!InFront(line, line.Direction(x, y).z))
        return false;
    column = x * view.ScaleX + view.ShiftX;
    row = y * view.ScaleY + view.ShiftY;
    return std::isfinite(column) && std::isfinite(row);
}

void RenderSampled(ViewState &view, const Bitmap *texture, const SamplingOptions &options, MipPyramid &pyramid)
{
    if (options.Mode == SamplingMode::Nearest) {
        view.RenderPlane(texture);
        return;
    }
    view.PreparePass();
    if (texture == nullptr || texture->IsEmpty())
        return;
    switch (options.Mode) {
    case SamplingMode::Nearest:
        break;
    case SamplingMode::Bilinear:
        RenderFiltered(view, *texture, options, pyramid);
        break;
    case SamplingMode::Mipmap:
    case SamplingMode::Anisotropic:
        pyramid.Build(*texture);
        RenderFiltered(view, *texture, options, pyramid);
        break;
    case SamplingMode::Supersampled:
        RenderSupersampled(view, *texture, options.Samples);
        break;
    case SamplingMode::Affine:
        RenderAffine(view, *texture);
        break;
    case SamplingMode::Forward:
        RenderForward(view, *texture);
        break;
    }
}

namespace {
// The four texel centres a bilinear lookup on level l reads at level-l point (u, v).
void BilinearSites(const Bitmap &level, int l, double u, double v, std::vector<SampleSite> &sites)
{
    const double s = u - 0.5, t = v - 0.5;
    const int i0 = FloorToInt(s), j0 = FloorToInt(t);
    const double size = std::ldexp(1.0, l); // a level-l texel in level-0 texels
    for (int j : {j0, j0 + 1})
        for (int i : {i0, i0 + 1}) {
            const int c = std::clamp(i, 0, level.Width() - 1), r = std::clamp(j, 0, level.Height() - 1);
            sites.push_back({(c + 0.5) * size, (r + 0.5) * size, l});
        }
}

void TrilinearSites(const MipPyramid &pyramid, double u, double v, double lambda, std::vector<SampleSite> &sites)
{
    const int top = pyramid.TopLevel();
    const auto at = [&](int l) { BilinearSites(pyramid.At(l), l, std::ldexp(u, -l), std::ldexp(v, -l), sites); };
    if (!(lambda > 0)) {
        at(0);
    } else if (lambda >= top) {
        at(top);
    } else {
        const int l0 = static_cast<int>(std::floor(lambda));
        at(l0);
        at(l0 + 1);
    }
}
} // namespace

std::vector<SampleSite> SamplesOf(const ViewState &view, const Bitmap &texture, const MipPyramid &pyramid,
                                  const SamplingOptions &options, int column, int row)
{
    std::vector<SampleSite> sites;
    const int Wt = texture.Width(), Ht = texture.Height();
    if (texture.IsEmpty())
        return sites;
    const PixelLine lines(view);
    const TexelFootprint footprint = FootprintAt(view, Wt, Ht, column, row);
    const bool covered = footprint.InFront && Covered(footprint.U, footprint.V, Wt, Ht);
    switch (options.Mode) {
    case SamplingMode::Nearest:
        if (covered)
            sites.push_back({static_cast<int>(footprint.U) + 0.5, static_cast<int>(footprint.V) + 0.5, 0});
        break;
    case SamplingMode::Bilinear:
        if (covered)
            BilinearSites(texture, 0, footprint.U, footprint.V, sites);
        break;
    case SamplingMode::Mipmap:
        if (covered && pyramid.Levels() > 0)
            TrilinearSites(pyramid, footprint.U, footprint.V, MipmapLevel(footprint), sites);
        break;
    case SamplingMode::Anisotropic:
        if (covered && pyramid.Levels() > 0) {
            const bool columnLonger =
                Length(footprint.DuDc, footprint.DvDc) >= Length(footprint.DuDr, footprint.DvDr);
            const double du = columnLonger ? footprint.DuDc : footprint.DuDr;
            const double dv = columnLonger ? footprint.DvDc : footprint.DvDr;
            for (int k = 0; k < options.Aniso; ++k) {
                const double offset = (k + 0.5) / options.Aniso - 0.5;
                sites.push_back({footprint.U + offset * du, footprint.V + offset * dv, -1});
            }
        }
        break;
    case SamplingMode::Supersampled: {
        const int k = options.Samples;
        for (int j = 0; j < k; ++j)
            for (int i = 0; i < k; ++i) {
                double u = 0, v = 0;
                const Vector S = lines.Direction(lines.ToX(column + (i + 0.5) / k), lines.ToY(row + (j + 0.5) / k));
                if (TexelPointInFront(lines, S, Wt, Ht, u, v) && Covered(u, v, Wt, Ht))
                    sites.push_back({u, v, -1});
            }
        break;
    }
    case SamplingMode::Affine: {
        double u = 0, v = 0;
        if (AffineOutline(view, Wt, Ht).At(column, row, u, v)) {
            sites.push_back({u, v, -1});
            const int c = std::clamp(static_cast<int>(std::floor(u)), 0, Wt - 1);
            const int r = std::clamp(static_cast<int>(std::floor(v)), 0, Ht - 1);
            sites.push_back({c + 0.5, r + 0.5, 0});
        }
        break;
    }
    case SamplingMode::Forward:
        // The texels whose centres land in the pixel; the last of them shows.
        for (int j = 0; j < Ht; ++j) {
            const double Y = view.TexY1 + (j + 0.5) * (view.TexY2 - view.TexY1) / Ht;
            for (int i = 0; i < Wt; ++i) {
                const double X = view.TexX1 + (i + 0.5) * (view.TexX2 - view.TexX1) / Wt;
                double c = 0, r = 0;
                if (ProjectToPixel(view, X, Y, c, r) && std::floor(c) == column && std::floor(r) == row)
                    sites.push_back({i + 0.5, j + 0.5, 0});
            }
        }
        break;
    }
    return sites;
}

#include "FilterLanes.h"
#include "LaneSteps.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

// EWA on AVX2, to the bit Ewa()'s: the footprints and ellipses of four pixels
// in lanes; for each pixel and level, the ellipse's row spans four rows at a
// time and its texels four at a time (r^2, the weight, the weighted texel),
// the texels inside written one after another in Ewa()'s order; then the
// sums of four pixels at once, each pixel's terms added in that order.

namespace {
// EwaWeight's table: entry k is EwaWeight(k / 128), whose index
// floor(k / 128 * 128) is k exactly.
struct WeightTable {
    alignas(32) double Weight[128];
    WeightTable()
    {
        for (int k = 0; k < 128; ++k)
            Weight[k] = EwaWeight(k / 128.0);
    }
};

const WeightTable &Weights()
{
    static const WeightTable table;
    return table;
}

// Filter.cpp's FloorToInt: far-off values and NaN saturate at -1e9 or 1e9.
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

// Ewa()'s level of detail: log2 of the capped minor axis plus the bias;
// infinite for an ellipse that is not finite, which reads the top level; 0
// without a bias for a minor axis of at most 1 (log2 keeps its sign).
double EwaLevel(const EwaEllipse &ellipse, double bias)
{
    if (!ellipse.Finite)
        return std::numeric_limits<double>::infinity();
    if (bias == 0 && !(ellipse.CappedMinor > 1))
        return 0;
    return std::log2(ellipse.CappedMinor) + bias;
}

__attribute__((target("avx2"))) inline Doubles4 Select(__m256d where, Doubles4 yes, Doubles4 no)
{
    return static_cast<Doubles4>(_mm256_blendv_pd(static_cast<__m256d>(no), static_cast<__m256d>(yes), where));
}

__attribute__((target("avx2"))) inline Doubles4 SquareRoot(Doubles4 value)
{
    return static_cast<Doubles4>(_mm256_sqrt_pd(static_cast<__m256d>(value)));
}

__attribute__((target("avx2"))) inline __m256d Finite(Doubles4 value)
{
    const __m256d magnitude = _mm256_andnot_pd(_mm256_set1_pd(-0.0), static_cast<__m256d>(value));
    return _mm256_cmp_pd(magnitude, _mm256_set1_pd(std::numeric_limits<double>::infinity()), _CMP_LT_OQ);
}

__attribute__((target("avx2"))) inline Doubles4 ToDoubles(__m128i value)
{
    return static_cast<Doubles4>(_mm256_cvtepi32_pd(value));
}

// EwaEllipseOf for four footprints, every lane through its operations; the
// branches taken lane by lane. A lane that is not finite is left to the
// caller (it reads the top level alone).
struct EllipseLanes {
    int Finite = 0; // bit `lane` set where the lane's P, Q, R and L1 are finite
    Doubles4 P, Q, R, Major, Minor, CappedMinor;

    __attribute__((target("avx2"))) EwaEllipse Lane(int lane) const
    {
        EwaEllipse e;
        e.Finite = (Finite >> lane) & 1;
        e.P = P[lane];
        e.Q = Q[lane];
        e.R = R[lane];
        e.Major = Major[lane];
        e.Minor = Minor[lane];
        e.CappedMinor = CappedMinor[lane];
        return e;
    }
};

__attribute__((target("avx2"))) inline EllipseLanes EllipseLanesOf(const FootprintVectors<Doubles4> &d, int cap)
{
    const Doubles4 au = d.DuDc, av = d.DvDc, bu = d.DuDr, bv = d.DvDr;
    const Doubles4 P = (au * au + bu * bu) / 3.0;
    const Doubles4 Q = (au * av + bu * bv) / 3.0;
    const Doubles4 R = (av * av + bv * bv) / 3.0;
    const Doubles4 half = (P - R) / 2.0;
    const Doubles4 L1 = (P + R) / 2.0 + SquareRoot(half * half + Q * Q);
    EllipseLanes e;
    e.Finite = _mm256_movemask_pd(_mm256_and_pd(_mm256_and_pd(Finite(P), Finite(Q)), _mm256_and_pd(Finite(R), Finite(L1))));
    e.Major = SquareRoot(L1);
    const __m256d positive = _mm256_cmp_pd(static_cast<__m256d>(e.Major), _mm256_setzero_pd(), _CMP_GT_OQ);
    const Doubles4 cross = au * bv - av * bu;
    const Doubles4 magnitude = static_cast<Doubles4>(_mm256_andnot_pd(_mm256_set1_pd(-0.0), static_cast<__m256d>(cross)));
    e.Minor = Select(positive, magnitude / 3.0 / e.Major, Doubles4{});
    const Doubles4 N = Splat(static_cast<double>(cap));
    const __m256d capped = _mm256_cmp_pd(static_cast<__m256d>(e.Major), static_cast<__m256d>(N * e.Minor), _CMP_GT_OQ);
    const Doubles4 lengthened = e.Major / N;
    const Doubles4 g = (lengthened * lengthened - e.Minor * e.Minor) / (L1 - e.Minor * e.Minor);
    e.CappedMinor = Select(capped, lengthened, e.Minor);
    e.P = Select(capped, P + g * (L1 - P), P);
    e.Q = Select(capped, Q - g * Q, Q);
    e.R = Select(capped, R + g * (L1 - R), R);
    return e;
}

// A run of terms w (blue, green, red, 1) in the buffer, four doubles each.
struct Terms {
    std::size_t First = 0; // the first term's index
    int Count = 0;
};

// The buffer of terms, grown as needed and never shrunk.
struct TermBuffer {
    std::vector<double> &Storage;
    std::size_t Used = 0; // terms

    double *Room(std::size_t terms)
    {
        const std::size_t needed = 4 * (Used + terms);
        if (needed > Storage.size())
            Storage.resize(std::max(needed, 2 * Storage.size()));
        return Storage.data() + 4 * Used;
    }
};

// The texel's bytes blue, green, red as the doubles (blue, green, red, 1).
__attribute__((target("avx2"))) inline __m256d TexelAndOne(const std::uint8_t *texel)
{
    std::uint32_t bytes;
    std::memcpy(&bytes, texel, 4); // a level's last texel too: a spare byte follows the last row
    const __m256d channels = _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(static_cast<int>(bytes))));
    return _mm256_blend_pd(channels, _mm256_set1_pd(1), 0b1000);
}

// EwaOnLevel's texels, as terms in its order: the texels (clamped to the
// edge) of level `level` whose centres lie inside the ellipse `t` around
// (uc, vc), row by row from the top, each row from the left. The row spans
// come from ForEachTexelInEllipse's formulas, four rows at a time.
__attribute__((target("avx2"))) Terms TermsOnLevel(const Bitmap &level, const EwaTerms &t, double uc, double vc,
                                                    TermBuffer &buffer)
{
    Terms terms;
    terms.First = buffer.Used;
    if (level.Width() == 1 && level.Height() == 1) {
        _mm256_storeu_pd(buffer.Room(1), TexelAndOne(level.ScanLine(0))); // its texel, weighed 1
        buffer.Used += 1;
        terms.Count = 1;
        return terms;
    }
    const double *weights = Weights().Weight;
    const int lastRowOfLevel = level.Height() - 1;
    const __m128i lastColumn = _mm_set1_epi32(level.Width() - 1);
    const __m128i steps = _mm_setr_epi32(0, 1, 2, 3);
    const Doubles4 A = Splat(t.A), B = Splat(t.B), C = Splat(t.C), F = Splat(t.F);
    const Doubles4 U = Splat(uc);

    const double reachV = std::sqrt(t.A), reachU = std::sqrt(t.C); // the ellipse's half height and half width
    const double slack = 1e-6 * (1 + reachU + reachV);
    const int firstRow = FloorToInt(vc - reachV - 0.5 - slack), lastRow = FloorToInt(vc + reachV - 0.5 + slack);
    for (int j0 = firstRow; j0 <= lastRow; j0 += 4) {
        // Four rows' spans: A x^2 + B y x + (C y^2 - F) < 0
        const Doubles4 y = (ToDoubles(_mm_add_epi32(_mm_set1_epi32(j0), steps)) + 0.5) - vc;
        const Doubles4 disc = (B * y) * (B * y) - 4.0 * A * (C * y * y - F);
        const Doubles4 mid = -B * y / (2.0 * A);
        const __m256d real = _mm256_cmp_pd(static_cast<__m256d>(disc), _mm256_setzero_pd(), _CMP_GT_OQ);
        const Doubles4 reach = Select(real, SquareRoot(disc) / (2.0 * A), Doubles4{});
        alignas(16) int firsts[4], lasts[4];
        _mm_store_si128(reinterpret_cast<__m128i *>(firsts), FloorLanes(U + mid - reach - 0.5 - slack));
        _mm_store_si128(reinterpret_cast<__m128i *>(lasts), FloorLanes(U + mid + reach - 0.5 + slack));
        const Doubles4 cyy = C * y * y;
        for (int r = 0; r < 4 && j0 + r <= lastRow; ++r) {
            const int first = firsts[r], last = lasts[r];
            if (first > last)
                continue;
            const std::uint8_t *row = level.ScanLine(std::clamp(j0 + r, 0, lastRowOfLevel));
            const Doubles4 Y = Splat(y[r]), CYY = Splat(cyy[r]);
            const __m128i end = _mm_set1_epi32(last);
            for (int i0 = first; i0 <= last; i0 += 4) {
                const __m128i i = _mm_add_epi32(_mm_set1_epi32(i0), steps);
                const Doubles4 x = (ToDoubles(i) + 0.5) - U;
                const Doubles4 r2 = (A * x * x + B * x * Y + CYY) / F;
                // Inside: r^2 < 1, and the column within the row's span.
                const __m128i beyond = _mm_cmpgt_epi32(i, end);
                const __m256d inside =
                    _mm256_andnot_pd(_mm256_castsi256_pd(_mm256_cvtepi32_epi64(beyond)),
                                     _mm256_cmp_pd(static_cast<__m256d>(r2), _mm256_set1_pd(1), _CMP_LT_OQ));
                // EwaWeight: truncation of 128 r^2 (a rounding just below 0 gives entry 0).
                const __m128i index =
                    _mm_max_epi32(_mm256_cvttpd_epi32(static_cast<__m256d>(r2 * 128.0)), _mm_setzero_si128());
                const __m256d w = _mm256_mask_i32gather_pd(_mm256_setzero_pd(), weights, index, inside, 8);
                alignas(16) int columns[4];
                _mm_store_si128(reinterpret_cast<__m128i *>(columns), ClampLanes(i, lastColumn));
                // Every lane is written, each over the one before where that lies outside.
                const int kept = _mm256_movemask_pd(inside);
                double *to = buffer.Room(4);
                int n = 0;
                _mm256_storeu_pd(to, _mm256_mul_pd(_mm256_permute4x64_pd(w, 0x00), TexelAndOne(row + 3 * columns[0])));
                n += kept & 1;
                _mm256_storeu_pd(to + 4 * n,
                                 _mm256_mul_pd(_mm256_permute4x64_pd(w, 0x55), TexelAndOne(row + 3 * columns[1])));
                n += (kept >> 1) & 1;
                _mm256_storeu_pd(to + 4 * n,
                                 _mm256_mul_pd(_mm256_permute4x64_pd(w, 0xaa), TexelAndOne(row + 3 * columns[2])));
                n += (kept >> 2) & 1;
                _mm256_storeu_pd(to + 4 * n,
                                 _mm256_mul_pd(_mm256_permute4x64_pd(w, 0xff), TexelAndOne(row + 3 * columns[3])));
                n += (kept >> 3) & 1;
                buffer.Used += static_cast<std::size_t>(n);
                terms.Count += n;
            }
        }
    }
    return terms;
}

// The sums of runs of terms, each run's terms added in order; four runs at
// once, whose additions do not wait on one another.
__attribute__((target("avx2"))) void SumTerms(const double *buffer, const Terms *runs, int count, __m256d *sums)
{
    static const double Nothing[4] = {};
    int k = 0;
    for (; k + 4 <= count; k += 4) {
        const Terms *run = runs + k;
        const int longest = std::max(std::max(run[0].Count, run[1].Count), std::max(run[2].Count, run[3].Count));
        const double *at[4];
        for (int s = 0; s < 4; ++s)
            at[s] = buffer + 4 * run[s].First;
        __m256d s0 = _mm256_setzero_pd(), s1 = s0, s2 = s0, s3 = s0;
        // A run that has ended adds +0, which leaves a sum of positive terms as it is.
        for (int n = 0; n < longest; ++n) {
            s0 = _mm256_add_pd(s0, _mm256_loadu_pd(n < run[0].Count ? at[0] + 4 * n : Nothing));
            s1 = _mm256_add_pd(s1, _mm256_loadu_pd(n < run[1].Count ? at[1] + 4 * n : Nothing));
            s2 = _mm256_add_pd(s2, _mm256_loadu_pd(n < run[2].Count ? at[2] + 4 * n : Nothing));
            s3 = _mm256_add_pd(s3, _mm256_loadu_pd(n < run[3].Count ? at[3] + 4 * n : Nothing));
        }
        sums[k] = s0;
        sums[k + 1] = s1;
        sums[k + 2] = s2;
        sums[k + 3] = s3;
    }
    for (; k < count; ++k) {
        const double *at = buffer + 4 * runs[k].First;
        __m256d sum = _mm256_setzero_pd();
        for (int n = 0; n < runs[k].Count; ++n)
            sum = _mm256_add_pd(sum, _mm256_loadu_pd(at + 4 * n));
        sums[k] = sum;
    }
}

// Up to four covered pixels of a row, at `columns`.
__attribute__((target("avx2"))) void EwaPixels(FilterLanes &setup, const RowPoints &points, const int *columns,
                                               int count, std::uint8_t *line)
{
    Doubles4 sx = {}, sy = {}, sz = {};
    for (int lane = 0; lane < 4; ++lane) {
        const int at = columns[std::min(lane, count - 1)];
        sx[lane] = points.Sx[at];
        sy[lane] = points.Sy[at];
        sz[lane] = points.Sz[at];
    }
    const EllipseLanes ellipses =
        EllipseLanesOf(FootprintVectorsOf(setup.Line, setup.Scales, sx, sy, sz), setup.Options.MaxAniso);

    // Each pixel's levels, its finer level's terms, then the coarser's where blended.
    const MipPyramid &pyramid = setup.Pyramid;
    TermBuffer buffer{setup.EwaTerms};
    EwaEllipse ellipse[4];
    MipLevels levels[4];
    Terms runs[8];
    int runCount = 0;
    int coarseRun[4] = {};
    for (int lane = 0; lane < count; ++lane) {
        const double u = points.U[columns[lane]], v = points.V[columns[lane]];
        ellipse[lane] = ellipses.Lane(lane);
        levels[lane] = LevelsRead(EwaLevel(ellipse[lane], setup.Options.LodBias), pyramid.TopLevel());
        const double s = levels[lane].FineScale;
        runs[runCount++] = TermsOnLevel(pyramid.At(levels[lane].Fine), EwaTermsOn(ellipse[lane], s), u * s, v * s, buffer);
    }
    for (int lane = 0; lane < count; ++lane) {
        if (levels[lane].Weight == 0)
            continue;
        const double u = points.U[columns[lane]], v = points.V[columns[lane]];
        const double s = levels[lane].CoarseScale;
        coarseRun[lane] = runCount;
        runs[runCount++] = TermsOnLevel(pyramid.At(levels[lane].Coarse), EwaTermsOn(ellipse[lane], s), u * s, v * s, buffer);
    }
    __m256d sums[8];
    SumTerms(setup.EwaTerms.data(), runs, runCount, sums);

    for (int lane = 0; lane < count; ++lane) {
        // sum / weights for blue, green and red
        const __m256d fine = _mm256_div_pd(sums[lane], _mm256_permute4x64_pd(sums[lane], 0xff));
        __m256d colour = fine;
        if (levels[lane].Weight != 0) {
            const __m256d coarseSum = sums[coarseRun[lane]];
            const __m256d coarse = _mm256_div_pd(coarseSum, _mm256_permute4x64_pd(coarseSum, 0xff));
            const Doubles4 f = Splat(levels[lane].Weight);
            colour = static_cast<__m256d>((1 - f) * static_cast<Doubles4>(fine) + f * static_cast<Doubles4>(coarse));
        }
        alignas(32) double channels[4];
        _mm256_store_pd(channels, colour);
        StoreRounded(line + 3 * columns[lane], Colour{channels[0], channels[1], channels[2]});
    }
}
} // namespace

__attribute__((target("avx2"))) void EwaRowAvx2(FilterLanes &setup, const RowPoints &points, int W, std::uint8_t *line)
{
    const PixelLine &lines = setup.Line;
    const int Wt = setup.Wt, Ht = setup.Ht;
    int columns[4];
    int count = 0;
    for (int column = 0; column < W; ++column) {
        if (!InFront(lines, points.Sz[column]) || !Covered(points.U[column], points.V[column], Wt, Ht))
            continue;
        columns[count++] = column;
        if (count == 4) {
            EwaPixels(setup, points, columns, count, line);
            count = 0;
        }
    }
    if (count > 0)
        EwaPixels(setup, points, columns, count, line);
}

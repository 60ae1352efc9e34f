#include "FilterLanes.h"
#include "FilterTexels.h"
#include "LaneSteps.h"
#include "RowBands.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

// EWA on AVX2, to the bit Ewa()'s: four pixels in lanes throughout. Their
// footprints and ellipses; then on each pixel's level, the k-th row of each
// lane's ellipse at once and, along it, the m-th texel of each lane's row at
// once. A lane whose rows or columns have ended adds a weight of +0, which
// leaves its sums as they are (every term is at least +0): each lane adds its
// own texels in Ewa()'s order, row by row from the top, each row from the
// left.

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

__attribute__((target("avx2"))) inline Doubles4 Select(__m256d where, Doubles4 yes, Doubles4 no)
{
    return static_cast<Doubles4>(_mm256_blendv_pd(static_cast<__m256d>(no), static_cast<__m256d>(yes), where));
}

__attribute__((target("avx2"))) inline Doubles4 SquareRoot(Doubles4 value)
{
    return static_cast<Doubles4>(_mm256_sqrt_pd(static_cast<__m256d>(value)));
}

__attribute__((target("avx2"))) inline Doubles4 ToDoubles(__m128i value)
{
    return static_cast<Doubles4>(_mm256_cvtepi32_pd(value));
}

// EwaEllipseOf for four footprints, every lane through its operations
// (EwaEllipseOfVectors). A lane that is not finite is left to the caller (it
// reads the top level alone).
using EllipseLanes = BasicEwaEllipse<Doubles4>;

// The four lanes' largest value.
__attribute__((target("avx2"))) inline int Largest(__m128i value)
{
    const __m128i pairs = _mm_max_epi32(value, _mm_shuffle_epi32(value, 0x4e));
    return _mm_cvtsi128_si32(_mm_max_epi32(pairs, _mm_shuffle_epi32(pairs, 0xb1)));
}

// EwaTermsOn, lane by lane.
struct TermsLanes {
    Doubles4 A, B, C, F;
};

__attribute__((target("avx2"))) inline TermsLanes TermsLanesOn(const EllipseLanes &e, Doubles4 scale)
{
    const Doubles4 s2 = scale * scale;
    TermsLanes t;
    t.A = e.R * s2 + 1.0;
    t.B = -2.0 * (e.Q * s2);
    t.C = e.P * s2 + 1.0;
    t.F = t.A * t.C - t.B * t.B / 4.0;
    return t;
}

// EWA's sums on each lane's level: blue, green, red, each weighted, and the
// weights.
struct SumLanes {
    Doubles4 Blue = {}, Green = {}, Red = {}, Weights = {};
};

// EwaOnLevel's sums for the lanes set in `lanes`, around (uc, vc) of each
// lane's level; the other lanes' sums stay 0. Each lane reads the rows of
// ForEachTexelInEllipse and along each the columns of the ellipse's bounding
// box, widened as it widens its spans, keeping the texels of r^2 < 1 (in
// linear light their light from `decoded`; with `repeat` each index wrapped
// around the level's edges rather than clamped to them): its texels in its
// order, since each row's span lies within the box and r^2 < 1 alone
// decides. A box with no row spans to work out keeps a square root and two
// divisions a row out of the loop, and its trip counts the same from row to
// row.
__attribute__((target("avx2"))) SumLanes SumsOnLevels(const LevelLanes &level, const TermsLanes &t, Doubles4 uc,
                                                      Doubles4 vc, int lanes, const double *decoded, bool repeat)
{
    const double *weights = Weights().Weight;
    const __m128i lastColumn = _mm_load_si128(reinterpret_cast<const __m128i *>(level.LastColumn));
    const __m128i lastRowOfLevel = _mm_load_si128(reinterpret_cast<const __m128i *>(level.LastRow));
    const __m128i none = _mm_set1_epi32(-1);
    const __m128i used = _mm_cmpeq_epi32(_mm_and_si128(_mm_set1_epi32(lanes), _mm_setr_epi32(1, 2, 4, 8)),
                                         _mm_setr_epi32(1, 2, 4, 8));
    const Doubles4 A = t.A, B = t.B, C = t.C, F = t.F;

    const Doubles4 reachV = SquareRoot(A), reachU = SquareRoot(C); // the ellipses' half heights and half widths
    const Doubles4 slack = 1e-6 * (1 + reachU + reachV);
    const __m128i firstRow = FloorLanes(vc - reachV - 0.5 - slack);
    const __m128i lastRow = FloorLanes(vc + reachV - 0.5 + slack);
    // Rows after the first; -1 (none) in lanes not read
    const __m128i rows = _mm_blendv_epi8(none, _mm_sub_epi32(lastRow, firstRow), used);
    // The ellipses' bounding boxes: every texel of a row's span lies within its box.
    const __m128i firstColumn = FloorLanes(uc - reachU - 0.5 - slack);
    const __m128i lastColumnOfBox = FloorLanes(uc + reachU - 0.5 + slack);
    const __m128i columns = _mm_blendv_epi8(none, _mm_sub_epi32(lastColumnOfBox, firstColumn), used);
    const int mostRows = Largest(rows), mostColumns = Largest(columns);
    // What the m-th column of the boxes gives every row: x, A x x, B x, the
    // column clamped to the edge, and whether each lane's box has it.
    struct Column {
        Doubles4 Axx, Bx;
        __m256i Offset; // bytes into a row
        __m256d Read;
    };
    const auto column = [&](int m) __attribute__((target("avx2"))) {
        const __m128i i = _mm_add_epi32(firstColumn, _mm_set1_epi32(m));
        const Doubles4 x = (ToDoubles(i) + 0.5) - uc;
        const __m128i clamped = repeat ? WrapLanes(i, lastColumn) : ClampLanes(i, lastColumn);
        const __m128i read = _mm_cmpgt_epi32(columns, _mm_set1_epi32(m - 1));
        return Column{A * x * x, B * x, _mm256_cvtepi32_epi64(_mm_add_epi32(clamped, _mm_add_epi32(clamped, clamped))),
                      _mm256_castsi256_pd(_mm256_cvtepi32_epi64(read))};
    };
    constexpr int Kept = 32; // columns worked out once for all rows; a wider box works them out row by row
    Column kept[Kept];
    const bool narrow = mostColumns < Kept;
    if (narrow)
        for (int m = 0; m <= mostColumns; ++m)
            kept[m] = column(m);
    SumLanes sum;
    for (int k = 0; k <= mostRows; ++k) {
        const __m128i j = _mm_add_epi32(firstRow, _mm_set1_epi32(k));
        const Doubles4 y = (ToDoubles(j) + 0.5) - vc;
        const __m256d rowRead =
            _mm256_castsi256_pd(_mm256_cvtepi32_epi64(_mm_cmpgt_epi32(rows, _mm_set1_epi32(k - 1))));
        // Each lane's row of its level, clamped to the edge (wrapped on the
        // tiled plane): the address of its first byte.
        const __m256i rowAt =
            RowLanes(level, repeat ? WrapLanes(j, lastRowOfLevel) : ClampLanes(j, lastRowOfLevel));
        const Doubles4 cyy = C * y * y;
        for (int m = 0; m <= mostColumns; ++m) {
            const Column c = narrow ? kept[m] : column(m);
            const Doubles4 r2 = (c.Axx + c.Bx * y + cyy) / F;
            // Inside: r^2 < 1, within the lane's box.
            const __m256d below = _mm256_cmp_pd(static_cast<__m256d>(r2), _mm256_set1_pd(1), _CMP_LT_OQ);
            const __m256d inside = _mm256_and_pd(_mm256_and_pd(rowRead, c.Read), below);
            // No lane inside: every lane would add +0 to sums of at least +0,
            // which leaves them as they are.
            if (_mm256_movemask_pd(inside) == 0)
                continue;
            // EwaWeight: truncation of 128 r^2 (a rounding just below 0 gives entry 0).
            const __m128i index =
                _mm_max_epi32(_mm256_cvttpd_epi32(static_cast<__m256d>(r2 * 128.0)), _mm_setzero_si128());
            alignas(16) int entry[4];
            _mm_store_si128(reinterpret_cast<__m128i *>(entry), _mm_min_epi32(index, _mm_set1_epi32(127)));
            const __m256d table =
                _mm256_setr_pd(weights[entry[0]], weights[entry[1]], weights[entry[2]], weights[entry[3]]);
            const Doubles4 w = static_cast<Doubles4>(_mm256_and_pd(table, inside));
            const __m256i texels = TexelsAt(_mm256_add_epi64(rowAt, c.Offset));
            sum.Blue += w * LightLanes(texels, 0, decoded);
            sum.Green += w * LightLanes(texels, 8, decoded);
            sum.Red += w * LightLanes(texels, 16, decoded);
            sum.Weights += w;
        }
    }
    return sum;
}

// EwaOnLevel for the lanes set in `lanes`, each on its level `of` of scale
// `scale`: the top level, 1 x 1 (the only one), gives its texel, unweighted.
__attribute__((target("avx2"))) ColourLanes ColoursOnLevels(const FilterLanes &setup, __m128i of,
                                                            const EllipseLanes &ellipses, Doubles4 scale, Doubles4 u,
                                                            Doubles4 v, int lanes)
{
    LevelLanes own;
    const LevelLanes &level = LanesOfLevels(setup, of, own);
    const int top = setup.Pyramid.TopLevel();
    const __m256d single = _mm256_castsi256_pd(_mm256_cvtepi32_epi64(_mm_cmpeq_epi32(of, _mm_set1_epi32(top))));
    const int weighed = ~_mm256_movemask_pd(single) & 0xf;
    const SumLanes sum = SumsOnLevels(level, TermsLanesOn(ellipses, scale), u * scale, v * scale, lanes & weighed,
                                       setup.Decoded, setup.Options.Repeat);
    ColourLanes colour = {sum.Blue / sum.Weights, sum.Green / sum.Weights, sum.Red / sum.Weights};
    if (weighed != 0xf) {
        const std::uint8_t *texel = setup.Pyramid.At(top).ScanLine(0);
        const double *decoded = setup.Decoded;
        const auto light = [&](std::uint8_t byte) { return decoded ? decoded[byte] : byte; };
        colour.Blue = Select(single, Splat(light(texel[0])), colour.Blue);
        colour.Green = Select(single, Splat(light(texel[1])), colour.Green);
        colour.Red = Select(single, Splat(light(texel[2])), colour.Red);
    }
    return colour;
}

// Up to four covered pixels of a row, at `columns`.
__attribute__((target("avx2"))) void EwaPixels(const FilterLanes &setup, const RowPoints &points, const int *columns,
                                               int count, std::uint8_t *line)
{
    // Each lane's value in a row of points: four neighbours' as they lie.
    const bool neighbours = count == 4 && columns[3] == columns[0] + 3;
    const auto lanes = [&](const std::vector<double> &values) __attribute__((target("avx2"))) {
        if (neighbours)
            return static_cast<Doubles4>(_mm256_loadu_pd(values.data() + columns[0]));
        Doubles4 value = {};
        for (int lane = 0; lane < 4; ++lane)
            value[lane] = values[static_cast<std::size_t>(columns[std::min(lane, count - 1)])];
        return value;
    };
    const Doubles4 sx = lanes(points.Sx), sy = lanes(points.Sy), sz = lanes(points.Sz);
    Doubles4 u = lanes(points.U), v = lanes(points.V);
    if (setup.Options.Repeat) {
        // FilterAt's point on the tiled plane, reduced to one period.
        u = ReducedLanes(u, setup.Wt, 1.0 / setup.Wt);
        v = ReducedLanes(v, setup.Ht, 1.0 / setup.Ht);
    }
    const EllipseLanes ellipses =
        EwaEllipseOfVectors(FootprintVectorsOf(setup.Line, setup.Scales, sx, sy, sz), setup.Options.MaxAniso);

    // Each lane's levels; its finer level, then the coarser where blended.
    Doubles4 lambda;
    EwaLevelOf(lambda, ellipses, setup.Options.LodBias);
    const LevelsLanes levels = LevelsReadLanes(lambda, setup.Pyramid.TopLevel());
    const int blended =
        _mm256_movemask_pd(_mm256_cmp_pd(static_cast<__m256d>(levels.Weight), _mm256_setzero_pd(), _CMP_NEQ_UQ));
    if (setup.Steps == FilterSteps::Levels) {
        alignas(16) int fine[4];
        _mm_store_si128(reinterpret_cast<__m128i *>(fine), levels.Fine);
        for (int lane = 0; lane < count; ++lane)
            std::memset(line + 3 * columns[lane], fine[lane], 3);
        return;
    }
    ColourLanes colour = ColoursOnLevels(setup, levels.Fine, ellipses, levels.FineScale, u, v, 0xf);
    if (blended != 0) {
        const ColourLanes far = ColoursOnLevels(setup, levels.Coarse, ellipses, levels.CoarseScale, u, v, blended);
        colour.Blue = BetweenLevels(colour.Blue, far.Blue, levels.Weight);
        colour.Green = BetweenLevels(colour.Green, far.Green, levels.Weight);
        colour.Red = BetweenLevels(colour.Red, far.Red, levels.Weight);
    }
    if (setup.Decoded)
        colour = EncodedLanes(colour); // linear light's one encoding a pixel
    alignas(16) int blue[4], green[4], red[4];
    _mm_store_si128(reinterpret_cast<__m128i *>(blue), RoundLanes(colour.Blue));
    _mm_store_si128(reinterpret_cast<__m128i *>(green), RoundLanes(colour.Green));
    _mm_store_si128(reinterpret_cast<__m128i *>(red), RoundLanes(colour.Red));
    for (int lane = 0; lane < count; ++lane) {
        std::uint8_t *pixel = line + 3 * columns[lane];
        pixel[0] = static_cast<std::uint8_t>(blue[lane]);
        pixel[1] = static_cast<std::uint8_t>(green[lane]);
        pixel[2] = static_cast<std::uint8_t>(red[lane]);
    }
}
} // namespace

__attribute__((target("avx2"))) void EwaRowAvx2(const FilterLanes &setup, const RowPoints &points,
                                                ColumnRange range, std::uint8_t *line)
{
    const int end = range.End;
    const PixelLine &lines = setup.Line;
    const int Wt = setup.Wt, Ht = setup.Ht;
    const bool repeat = setup.Options.Repeat;
    int columns[4];
    int count = 0;
    for (int column = range.First; column < end; ++column) {
        const bool fourth = (column - range.First) % 4 == 0 && column + 4 <= end;
        if (fourth && CoveredLanes(lines, points, column, Wt, Ht, repeat) == 0) {
            column += 3; // none of four covered
            continue;
        }
        if (!InFront(lines, points.Sz[column]) || !Covered(points.U[column], points.V[column], Wt, Ht, repeat))
            continue;
        columns[count++] = column;
        if (count == 4) {
            EwaPixels(setup, points, columns, count, line);
            count = 0;
            // Four ellipses may take a millisecond: a stop leaves the row unfinished.
            if (RowBandsStopping())
                return;
        }
    }
    if (count > 0)
        EwaPixels(setup, points, columns, count, line);
}

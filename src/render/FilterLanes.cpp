#include "FilterLanes.h"
#include "LaneSteps.h"
#include "LinearLight.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <immintrin.h>

namespace {
std::atomic<FilterSteps> StepsTaken{FilterSteps::All};
} // namespace

void SetFilterSteps(FilterSteps steps)
{
    StepsTaken.store(steps, std::memory_order_relaxed);
}

FilterSteps ActiveFilterSteps()
{
    return StepsTaken.load(std::memory_order_relaxed);
}

FilterLanes::FilterLanes(const PixelLine &line, const MipPyramid &pyramid, const SamplingOptions &options, int Wt,
                         int Ht)
    : Line(line)
    , Pyramid(pyramid)
    , Options(options)
    , Steps(ActiveFilterSteps())
    , Wt(Wt)
    , Ht(Ht)
    , Scales(line, Wt, Ht)
    , Levels(static_cast<std::size_t>(std::max(pyramid.Levels(), 1)))
    , Decoded(pyramid.LinearLight() ? DecodedBytes() : nullptr)
{
    for (int lane = 0; lane < 4; ++lane)
        for (int l = 0; l < pyramid.Levels(); ++l)
            Levels[static_cast<std::size_t>(l)].Set(lane, pyramid.At(l));
}

namespace {
// Stores lanes [0, count) as pixels from `pixel` on; four at once as their
// twelve bytes, blue, green, red each.
__attribute__((target("avx2"))) inline void StoreLanes(std::uint8_t *pixel, const ColourLanes &colour, int count)
{
    const __m128i blue = RoundLanes(colour.Blue), green = RoundLanes(colour.Green), red = RoundLanes(colour.Red);
    // Every value lies in 0 .. 255: packing saturates nothing.
    const __m128i bytes = _mm_packus_epi16(_mm_packus_epi32(blue, green), _mm_packus_epi32(red, red));
    const __m128i pixels = _mm_shuffle_epi8(bytes, _mm_setr_epi8(0, 4, 8, 1, 5, 9, 2, 6, 10, 3, 7, 11, -1, -1, -1, -1));
    if (count == 4) {
        _mm_storel_epi64(reinterpret_cast<__m128i *>(pixel), pixels);
        const std::uint32_t last = static_cast<std::uint32_t>(_mm_extract_epi32(pixels, 2));
        std::memcpy(pixel + 8, &last, 4);
        return;
    }
    alignas(16) std::uint8_t all[16];
    _mm_store_si128(reinterpret_cast<__m128i *>(all), pixels);
    std::memcpy(pixel, all, static_cast<std::size_t>(3 * count));
}

// Whether any lane blends in its coarser level.
__attribute__((target("avx2"))) inline bool Blended(const LevelsLanes &levels)
{
    const __m256d nonzero = _mm256_cmp_pd(static_cast<__m256d>(levels.Weight), _mm256_setzero_pd(), _CMP_NEQ_UQ);
    return _mm256_movemask_pd(nonzero) != 0;
}

// MipmapLevel's argument of log2, the longer footprint vector's length, for
// four lines S: FootprintVectorsOf's and Length's operations lane by lane,
// and std::max(a, b) as max(b, a) (the instruction returns its second
// operand unless the first is greater).
__attribute__((target("avx2"))) inline Doubles4 LongerFootprintLanes(const FilterLanes &setup, Doubles4 sx,
                                                                     Doubles4 sy, Doubles4 sz)
{
    const FootprintVectors<Doubles4> d = FootprintVectorsOf(setup.Line, setup.Scales, sx, sy, sz);
    const __m256d alongColumn = _mm256_sqrt_pd(static_cast<__m256d>(d.DuDc * d.DuDc + d.DvDc * d.DvDc));
    const __m256d alongRow = _mm256_sqrt_pd(static_cast<__m256d>(d.DuDr * d.DuDr + d.DvDr * d.DvDr));
    return static_cast<Doubles4>(_mm256_max_pd(alongRow, alongColumn));
}

// TrilinearAt lane by lane: each lane's fine level at its scale and, where
// `blended`, its coarse level mixed in by its weight (a lane of weight 0
// keeps its fine colour).
template <bool Repeat, bool Linear>
__attribute__((target("avx2"))) inline ColourLanes TrilinearLanes(const LevelLanes &fine, const LevelLanes &coarse,
                                                                  Doubles4 u, Doubles4 v, Doubles4 fineScale,
                                                                  Doubles4 coarseScale, Doubles4 weight, bool blended,
                                                                  const double *decoded, CellLanes *cells = nullptr)
{
    CellLanes own[2];
    CellLanes *cell = cells ? cells : own;
    const ColourLanes near =
        BilinearLanes<Repeat, Linear>(fine, u * fineScale, v * fineScale, decoded, cell[0], cells != nullptr);
    if (!blended)
        return near;
    const ColourLanes far =
        BilinearLanes<Repeat, Linear>(coarse, u * coarseScale, v * coarseScale, decoded, cell[1], cells != nullptr);
    return {BetweenLevels(near.Blue, far.Blue, weight), BetweenLevels(near.Green, far.Green, weight),
            BetweenLevels(near.Red, far.Red, weight)};
}

// Anisotropic() for four pixels, one in each lane: ProbeAxisOf lane by lane
// (std::max(a, b) as max(b, a), std::min(a, b) as min(b, a): the
// instructions return their second operand unless the first is greater, or
// less), ProbeCountOf's N, each lane's levels at longer / N, then probe after
// probe up to the largest N of the four, each added to its own pixel's sum
// in Anisotropic()'s order while the lane has probes left (a lane whose
// probes are done keeps its last probe's point and adds nothing).
template <bool Repeat, bool Linear>
__attribute__((target("avx2"))) inline bool AnisotropicLanes(const FilterLanes &setup, Doubles4 sx, Doubles4 sy,
                                                             Doubles4 sz, Doubles4 u, Doubles4 v, ColourLanes &colour)
{
    const FootprintVectors<Doubles4> d = FootprintVectorsOf(setup.Line, setup.Scales, sx, sy, sz);
    const __m256d alongColumn = _mm256_sqrt_pd(static_cast<__m256d>(d.DuDc * d.DuDc + d.DvDc * d.DvDc));
    const __m256d alongRow = _mm256_sqrt_pd(static_cast<__m256d>(d.DuDr * d.DuDr + d.DvDr * d.DvDr));
    const __m256d columnLonger = _mm256_cmp_pd(alongColumn, alongRow, _CMP_GE_OQ);
    const Doubles4 du = static_cast<Doubles4>(
        _mm256_blendv_pd(static_cast<__m256d>(d.DuDr), static_cast<__m256d>(d.DuDc), columnLonger));
    const Doubles4 dv = static_cast<Doubles4>(
        _mm256_blendv_pd(static_cast<__m256d>(d.DvDr), static_cast<__m256d>(d.DvDc), columnLonger));
    if constexpr (Repeat) {
        // The probes lie within half the axis of the point, |u| + |du| / 2
        // texels from 0: their floors fit WrapLanes where that is below 2^29
        // (and the point is reduced to one period already).
        const __m256d magnitude = _mm256_set1_pd(-0.0);
        const __m256d reachU = _mm256_add_pd(_mm256_andnot_pd(magnitude, static_cast<__m256d>(u)),
                                             _mm256_andnot_pd(magnitude, static_cast<__m256d>(du)));
        const __m256d reachV = _mm256_add_pd(_mm256_andnot_pd(magnitude, static_cast<__m256d>(v)),
                                             _mm256_andnot_pd(magnitude, static_cast<__m256d>(dv)));
        const __m256d near = _mm256_and_pd(_mm256_cmp_pd(reachU, _mm256_set1_pd(0x1p29), _CMP_LT_OQ),
                                           _mm256_cmp_pd(reachV, _mm256_set1_pd(0x1p29), _CMP_LT_OQ));
        if (_mm256_movemask_pd(near) != 0xf)
            return false;
    }
    const Doubles4 longer = static_cast<Doubles4>(_mm256_max_pd(alongRow, alongColumn));
    const Doubles4 shorter = static_cast<Doubles4>(_mm256_min_pd(alongRow, alongColumn));
    Doubles4 probes;
    ProbeCountOf(probes, longer, shorter, du, dv, setup.Options.MaxAniso);
    const LevelsLanes levels = LevelsOfLengthLanes(longer / probes, setup.Pyramid.TopLevel(), setup.Options.LodBias);
    LevelLanes ownFine, ownCoarse;
    const LevelLanes &fine = LanesOfLevels(setup, levels.Fine, ownFine);
    const LevelLanes &coarse = LanesOfLevels(setup, levels.Coarse, ownCoarse);
    const Doubles4 fineScale = levels.FineScale, coarseScale = levels.CoarseScale, weight = levels.Weight;
    const bool blended = Blended(levels);
    const Doubles4 fineLevel = static_cast<Doubles4>(_mm256_cvtepi32_pd(levels.Fine));
    if (setup.Steps == FilterSteps::Levels) {
        colour = {fineLevel, fineLevel, fineLevel};
        return true;
    }
    const double most = std::max(std::max(probes[0], probes[1]), std::max(probes[2], probes[3]));
    ColourLanes sum = {};
    CellLanes cells[2]; // the fine and coarse texels last read
    Doubles4 pu = u, pv = v;
    for (int k = 0; k < most; ++k) {
        const __m256d left = _mm256_cmp_pd(_mm256_set1_pd(k), static_cast<__m256d>(probes), _CMP_LT_OQ);
        const Doubles4 offset = (k + 0.5) / probes - 0.5;
        const __m256d middle = _mm256_cmp_pd(static_cast<__m256d>(offset), _mm256_setzero_pd(), _CMP_EQ_OQ);
        // ProbeCoordinate: u itself at the offset 0.
        const __m256d alongU = _mm256_blendv_pd(static_cast<__m256d>(u + offset * du), static_cast<__m256d>(u), middle);
        const __m256d alongV = _mm256_blendv_pd(static_cast<__m256d>(v + offset * dv), static_cast<__m256d>(v), middle);
        pu = static_cast<Doubles4>(_mm256_blendv_pd(static_cast<__m256d>(pu), alongU, left));
        pv = static_cast<Doubles4>(_mm256_blendv_pd(static_cast<__m256d>(pv), alongV, left));
        const ColourLanes probe = TrilinearLanes<Repeat, Linear>(fine, coarse, pu, pv, fineScale, coarseScale,
                                                                 weight, blended, setup.Decoded, cells);
        const auto add = [left](Doubles4 total, Doubles4 value) __attribute__((target("avx2"))) {
            return static_cast<Doubles4>(
                _mm256_blendv_pd(static_cast<__m256d>(total), static_cast<__m256d>(total + value), left));
        };
        sum.Blue = add(sum.Blue, probe.Blue);
        sum.Green = add(sum.Green, probe.Green);
        sum.Red = add(sum.Red, probe.Red);
    }
    colour = {sum.Blue / probes, sum.Green / probes, sum.Red / probes};
    return true;
}

// The mipmap's colours of four pixels (or, for the levels' picture, their
// finer levels): the level of each lane's longer footprint vector, the
// trilinear lookup at its point.
template <bool Repeat, bool Linear>
__attribute__((target("avx2"))) inline ColourLanes MipmapLanes(const FilterLanes &setup, Doubles4 sx, Doubles4 sy,
                                                               Doubles4 sz, Doubles4 u, Doubles4 v)
{
    const Doubles4 longer = LongerFootprintLanes(setup, sx, sy, sz);
    const LevelsLanes levels = LevelsOfLengthLanes(longer, setup.Pyramid.TopLevel(), setup.Options.LodBias);
    LevelLanes ownFine, ownCoarse;
    const LevelLanes &fine = LanesOfLevels(setup, levels.Fine, ownFine);
    const LevelLanes &coarse = LanesOfLevels(setup, levels.Coarse, ownCoarse);
    if (setup.Steps == FilterSteps::Levels) {
        const Doubles4 fineLevel = static_cast<Doubles4>(_mm256_cvtepi32_pd(levels.Fine));
        return {fineLevel, fineLevel, fineLevel};
    }
    return TrilinearLanes<Repeat, Linear>(fine, coarse, u, v, levels.FineScale, levels.CoarseScale, levels.Weight,
                                          Blended(levels), setup.Decoded);
}

// The row's covered pixels in columns `range`: on the square, or with
// Repeat on the tiled plane, each lane reading at its point reduced to one
// period as FilterAt does; with Linear averaging the texels' light.
template <bool Repeat, bool Linear>
__attribute__((target("avx2"))) void FilterRow(const FilterLanes &setup, const RowPoints &points, ColumnRange range,
                                               std::uint8_t *line)
{
    const int end = range.End;
    const PixelLine &lines = setup.Line;
    const int Wt = setup.Wt, Ht = setup.Ht;
    const auto covered = [&](int column) {
        return InFront(lines, points.Sz[column]) && Covered(points.U[column], points.V[column], Wt, Ht, Repeat);
    };
    // FilterAt itself, for the pixels the lanes leave.
    const auto single = [&](int column) {
        const Vector S = {points.Sx[column], points.Sy[column], points.Sz[column]};
        const TexelFootprint f = FootprintOf(lines, S, Wt, Ht, points.U[column], points.V[column]);
        StoreFilteredAt(line + 3 * column, setup.Pyramid, f, setup.Options);
    };
    const SamplingMode mode = setup.Options.Mode;
    const LevelLanes &level0 = setup.Levels[0];
    // Each lane's point of `column` on: its value in every row of points.
    const auto lanes = [&](const std::vector<double> &values, int column, int count) __attribute__((target("avx2"))) {
        if (count == 4)
            return static_cast<Doubles4>(_mm256_loadu_pd(values.data() + column));
        Doubles4 value = {};
        for (int lane = 0; lane < 4; ++lane)
            value[lane] = values[static_cast<std::size_t>(column + std::min(lane, count - 1))];
        return value;
    };
    const double periodU = Wt, periodV = Ht, reciprocalU = 1.0 / Wt, reciprocalV = 1.0 / Ht;
    // In linear light each pixel's light encoded once, as the bytes are.
    const bool encode = Linear && setup.Steps == FilterSteps::All;
    const auto store = [&](int column, const ColourLanes &colour, int count) __attribute__((target("avx2"))) {
        if constexpr (Linear)
            StoreLanes(line + 3 * column, encode ? EncodedLanes(colour) : colour, count);
        else
            StoreLanes(line + 3 * column, colour, count);
    };
    for (int column = range.First; column < end;) {
        // Four pixels at once where all four or none are covered.
        const int four = column + 4 <= end ? CoveredLanes(lines, points, column, Wt, Ht, Repeat) : -1;
        if (four == 0) {
            column += 4;
            continue;
        }
        if (four != 0xf && !covered(column)) {
            ++column;
            continue;
        }
        // Up to four covered pixels in a row.
        int count = four == 0xf ? 4 : 1;
        while (count < 4 && column + count < end && covered(column + count))
            ++count;
        Doubles4 u = lanes(points.U, column, count), v = lanes(points.V, column, count);
        if constexpr (Repeat) {
            u = ReducedLanes(u, periodU, reciprocalU);
            v = ReducedLanes(v, periodV, reciprocalV);
        }
        if (mode == SamplingMode::Bilinear) {
            if (setup.Steps != FilterSteps::Levels)
                store(column, BilinearLanes<Repeat, Linear>(level0, u, v, setup.Decoded), count);
            column += count;
            continue;
        }
        const Doubles4 sx = lanes(points.Sx, column, count), sy = lanes(points.Sy, column, count);
        const Doubles4 sz = lanes(points.Sz, column, count);
        if (mode == SamplingMode::Anisotropic) {
            ColourLanes colour;
            if (AnisotropicLanes<Repeat, Linear>(setup, sx, sy, sz, u, v, colour))
                store(column, colour, count);
            else
                for (int k = 0; k < count; ++k)
                    single(column + k);
            column += count;
            continue;
        }
        store(column, MipmapLanes<Repeat, Linear>(setup, sx, sy, sz, u, v), count);
        column += count;
    }
}
} // namespace

__attribute__((target("avx2"))) void FilterRowAvx2(const FilterLanes &setup, const RowPoints &points,
                                                   ColumnRange range, std::uint8_t *line)
{
    const bool linear = setup.Decoded != nullptr;
    if (setup.Options.Mode == SamplingMode::Ewa)
        EwaRowAvx2(setup, points, range, line);
    else if (setup.Options.Repeat && linear)
        FilterRow<true, true>(setup, points, range, line);
    else if (setup.Options.Repeat)
        FilterRow<true, false>(setup, points, range, line);
    else if (linear)
        FilterRow<false, true>(setup, points, range, line);
    else
        FilterRow<false, false>(setup, points, range, line);
}

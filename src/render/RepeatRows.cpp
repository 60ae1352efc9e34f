#include "FastRows.h"
#include "GatherEight.h"
#include "PixelRows.h"

#include <cmath>
#include <cstring>
#include <immintrin.h>

#pragma GCC diagnostic ignored "-Wpsabi"

namespace fastpass {
namespace {
// value mod period, from 0 to period - 1 (period > 0).
std::int64_t Reduced(std::int64_t value, std::int64_t period)
{
    const std::int64_t rest = value % period;
    return rest < 0 ? rest + period : rest;
}
} // namespace

bool RepeatRowExact(const PixelLine &line, const Bitmap &texture, const double *xs, int count, double y,
                    std::uint8_t *out)
{
    ExactCount.fetch_add(count, std::memory_order_relaxed);
    const int Wt = texture.Width(), Ht = texture.Height();
    const IndexWrap wrapColumn(Wt), wrapRow(Ht);
    static thread_local RowPoints points(0);
    if (static_cast<int>(points.U.size()) < count)
        points = RowPoints(count);
    TexelRow(ActiveVectorUnit(), line, y, xs, count, Wt, Ht, points);
    bool drawn = false;
    for (int at = 0; at < count; ++at, out += 3) {
        const double u = points.U[at], v = points.V[at];
        if (InFront(line, points.Sz[at]) && std::isfinite(u) && std::isfinite(v)) {
            std::memcpy(out, texture.ScanLine(wrapRow(v)) + 3 * wrapColumn(u), 3);
            drawn = true;
        } else {
            std::memset(out, 255, 3);
        }
    }
    return drawn;
}

// The stepped rows of the tiled plane. The model (AffineRowModel) steps
// G + tolerance in fixed point, where G is the row's affine model of the
// index; where the fraction is at least twice the tolerance the reference's
// floor(u) is the integer part n, and the tiled plane reads texel n mod Wt.
// The stepped value is kept reduced modulo Wt 2^32 instead: adding or taking
// away whole multiples of Wt 2^32 leaves the fraction's 32 bits as they are
// and the integer part congruent to n modulo Wt, so the integer part of the
// reduced value is n mod Wt itself. The step is reduced once, into
// 0 .. Wt 2^32 - 1, so that after each step one subtraction brings the value
// back into range. Every magnitude stays below 2^62 (|index| < 2^29, Wt <
// 2^30), so the integer arithmetic is exact.
namespace {
// The stepped sweep one pixel at a time, columns first..last; returns the
// last pixel drawn, or null.
std::uint8_t *RepeatSweepBaseline(const AffineRow &model, int first, int last, std::uint8_t *line)
{
    const SweepSetup &s = *model.setup;
    const std::int64_t periodX = std::int64_t{s.frame->Wt} << 32, periodY = std::int64_t{s.frame->Ht} << 32;
    const std::int64_t offset = first - model.First;
    std::int64_t col = Reduced(model.Col.At + offset * model.Col.Step, periodX);
    std::int64_t row = Reduced(model.Row.At + offset * model.Row.Step, periodY);
    const std::int64_t colStep = Reduced(model.Col.Step, periodX), rowStep = Reduced(model.Row.Step, periodY);
    const std::uint32_t guard = model.Guard;
    const std::uint8_t *texels = s.texels;
    const std::ptrdiff_t stride = model.stride;
    std::uint8_t *lastDrawn = nullptr;
    std::uint8_t *pixel = line + 3 * static_cast<std::ptrdiff_t>(first);
    for (int column = first; column <= last; ++column, pixel += 3) {
        if (static_cast<std::uint32_t>(col) < guard || static_cast<std::uint32_t>(row) < guard) [[unlikely]] {
            if (DrawExactRepeat(s, s.columns->X[column], model.y, pixel))
                lastDrawn = pixel;
        } else {
            std::memcpy(pixel, texels + ((row >> 32) * stride + 3 * (col >> 32)), 3);
            lastDrawn = pixel;
        }
        col += colStep;
        col -= col >= periodX ? periodX : 0;
        row += rowStep;
        row -= row >= periodY ? periodY : 0;
    }
    return lastDrawn;
}

// 8 step mod period, added up step by step so that nothing overflows
// (period < 2^62).
std::int64_t EightSteps(std::int64_t step, std::int64_t period)
{
    const std::int64_t one = Reduced(step, period);
    std::int64_t sum = 0;
    for (int i = 0; i < 8; ++i) {
        sum += one;
        sum -= sum >= period ? period : 0;
    }
    return sum;
}

// Reduced stepped values of four pixels k + a, ..., k + d, one to a 64-bit lane.
__attribute__((target("avx2"))) inline __m256i ReducedLanes(const IndexSteps &steps, std::int64_t period,
                                                            std::int64_t k, int a, int b, int c, int d)
{
    const auto at = [&](int lane) { return Reduced(steps.At + (k + lane) * steps.Step, period); };
    return _mm256_setr_epi64x(at(a), at(b), at(c), at(d));
}

// value + step, each lane in 0 .. period - 1, brought back into that range.
__attribute__((target("avx2"))) inline __m256i WrappedStep(__m256i value, __m256i step, __m256i period)
{
    const __m256i sum = _mm256_add_epi64(value, step);
    return _mm256_sub_epi64(sum, _mm256_andnot_si256(_mm256_cmpgt_epi64(period, sum), period));
}

// The same eight pixels at a time, laid out as the square's AVX2 sweep lays
// them out (SteppedRows.cpp): pixels 0, 1, 4, 5 in one register and 2, 3, 6,
// 7 in another, 64-bit lanes, so that the high 32-bit halves of both are the
// eight wrapped texel indices in pixel order and the low halves their
// fractions. Each lane steps by eight columns, that step reduced too.
__attribute__((target("avx2"))) std::uint8_t *RepeatSweepAvx2(const AffineRow &model, int first, int last,
                                                              std::uint8_t *line)
{
    if (last - first + 1 < 8)
        return RepeatSweepBaseline(model, first, last, line);
    const SweepSetup &s = *model.setup;
    const std::int64_t periodX = std::int64_t{s.frame->Wt} << 32, periodY = std::int64_t{s.frame->Ht} << 32;
    const std::int64_t k = first - model.First;
    __m256i colLow = ReducedLanes(model.Col, periodX, k, 0, 1, 4, 5);
    __m256i colHigh = ReducedLanes(model.Col, periodX, k, 2, 3, 6, 7);
    __m256i rowLow = ReducedLanes(model.Row, periodY, k, 0, 1, 4, 5);
    __m256i rowHigh = ReducedLanes(model.Row, periodY, k, 2, 3, 6, 7);
    const __m256i colStep = _mm256_set1_epi64x(EightSteps(model.Col.Step, periodX));
    const __m256i rowStep = _mm256_set1_epi64x(EightSteps(model.Row.Step, periodY));
    const __m256i colPeriod = _mm256_set1_epi64x(periodX), rowPeriod = _mm256_set1_epi64x(periodY);
    const GatherEight gather(model.Guard, model.stride, s.texels);

    std::uint8_t *lastDrawn = nullptr;
    std::uint8_t *pixel = line + 3 * static_cast<std::ptrdiff_t>(first);
    int column = first;
    for (int groups = (last - first + 1) / 8; groups > 0; --groups, column += 8, pixel += 24) {
        if (gather.Store(colLow, colHigh, rowLow, rowHigh, pixel)) [[likely]]
            lastDrawn = pixel + 21;
        else if (std::uint8_t *drawn = RepeatSweepBaseline(model, column, column + 7, line)) {
            lastDrawn = drawn;
        }
        colLow = WrappedStep(colLow, colStep, colPeriod);
        colHigh = WrappedStep(colHigh, colStep, colPeriod);
        rowLow = WrappedStep(rowLow, rowStep, rowPeriod);
        rowHigh = WrappedStep(rowHigh, rowStep, rowPeriod);
    }
    if (column <= last)
        if (std::uint8_t *drawn = RepeatSweepBaseline(model, column, last, line))
            lastDrawn = drawn;
    return lastDrawn;
}
} // namespace

std::uint8_t *StepRowRepeat(const AffineRow &model, Span span, std::uint8_t *line)
{
    if (span.first > span.last)
        return nullptr;
    const auto sweep = ActiveVectorUnit() == VectorUnit::Avx2 ? RepeatSweepAvx2 : RepeatSweepBaseline;
    return sweep(model, span.first, span.last, line);
}

bool DrawExactRepeat(const SweepSetup &s, double x, double y, std::uint8_t *pixel)
{
    ExactCount.fetch_add(1, std::memory_order_relaxed);
    const Frame &f = *s.frame;
    const Vector S = f.Direction(x, y);
    double u = 0, v = 0;
    int column = 0, row = 0;
    if (!TexelPointInFront(f, S, f.Wt, f.Ht, u, v) || !TexelUnderRepeat(u, v, f.Wt, f.Ht, column, row)) {
        std::memset(pixel, 255, 3);
        return false;
    }
    std::memcpy(pixel, s.texels + (row * static_cast<std::ptrdiff_t>(s.texelStride) + 3 * column), 3);
    return true;
}
} // namespace fastpass

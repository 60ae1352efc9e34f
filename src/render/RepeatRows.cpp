#include "FastRows.h"
#include "PixelRows.h"

#include <cmath>
#include <cstring>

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
std::uint8_t *StepRowRepeat(const AffineRow &model, Span span, std::uint8_t *line)
{
    const SweepSetup &s = *model.setup;
    const std::int64_t periodX = std::int64_t{s.frame->Wt} << 32, periodY = std::int64_t{s.frame->Ht} << 32;
    const std::int64_t offset = span.first - model.First;
    std::int64_t col = Reduced(model.Col.At + offset * model.Col.Step, periodX);
    std::int64_t row = Reduced(model.Row.At + offset * model.Row.Step, periodY);
    const std::int64_t colStep = Reduced(model.Col.Step, periodX), rowStep = Reduced(model.Row.Step, periodY);
    const std::uint32_t guard = model.Guard;
    const std::uint8_t *texels = s.texels;
    const std::ptrdiff_t stride = model.stride;
    std::uint8_t *lastDrawn = nullptr;
    std::uint8_t *pixel = line + 3 * static_cast<std::ptrdiff_t>(span.first);
    for (int column = span.first; column <= span.last; ++column, pixel += 3) {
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

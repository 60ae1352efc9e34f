#pragma once

#include "Bitmap.h"
#include "PixelLine.h"
#include "VectorUnit.h"
#include "ViewState.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

// The rows of the fast render pass (RenderFast.h): what the pass and its rows
// share, the sweep with a reciprocal a pixel (SweptRows.cpp) and the stepped
// sweep of affine rows (SteppedRows.cpp), each with the argument that it
// draws the reference's bytes beside its code.
namespace fastpass {
constexpr double Unit = 0x1p-53; // unit roundoff of a double
constexpr double Infinity = std::numeric_limits<double>::infinity();

// What one pass holds constant: the pixel's line and the texture's size.
struct Frame : PixelLine {
    Frame(const ViewState &view, int Wt, int Ht)
        : PixelLine(view)
        , Wt(Wt)
        , Ht(Ht)
    {
    }
    int Wt, Ht;
};

enum class Outcome { Behind, White, Texel };

// One pixel exactly as the reference evaluates it. planeX and planeY are set
// unless the hit lies behind the eye; column and row when a texel is drawn.
inline Outcome EvaluatePixel(const Frame &f, double x, double y, double &planeX, double &planeY, int &column,
                             int &row)
{
    const Vector S = f.Direction(x, y);
    if (!InFront(f, S.z))
        return Outcome::Behind;
    HitPoint(f, S.x, S.y, S.z, planeX, planeY);
    double u = 0, v = 0;
    TexelCoordinates(f, planeX, planeY, f.Wt, f.Ht, u, v);
    return TexelUnder(u, v, f.Wt, f.Ht, column, row) ? Outcome::Texel : Outcome::White;
}

// Per-column values of a pass: x of the column and x times A, padded with
// zeros to whole vectors. XAz carries the sign of E.z (see SweepSetup).
// Columns are usually the window mapping's, x = (c - ShiftX) / ScaleX
// rounded; a pass may give its own x instead (the sample points of a finer
// grid), each within XError of that mapping's exact value and in the same
// order, and the stepped rows widen their bound by as much.
struct Columns {
    std::vector<double> X, XAx, XAy, XAz;
    double XError = 0;
};

// Columns first..last of a row; empty when first > last.
struct Span {
    int first = 0;
    int last = -1;
};

// The most numbers a sweep reads at once: the column arrays are padded by as
// many zeros.
constexpr int MaxLanes = 8;

// What the sweeps of every row share. The fast index of a texel column is
// (E.x - TexX1) * kx - (E.z * kx) * Sx * (1 / Sz), kx = Wt / (TexX2 - TexX1):
// the reference's index from the same S, with one reciprocal for both
// indices. Rows likewise.
struct SweepSetup {
    const Frame *frame;
    const Columns *columns;
    const std::uint8_t *texels; // the texture's first row
    double texelStride;         // bytes from one texture row to the next
    double kx, ky;              // texel columns per world unit, rows likewise
    double baseX, baseY;        // (E.x - TexX1) * kx, likewise for rows
    // The z component of S carries the sign of E.z, and so do these two:
    // negation is exact, so the sweep's indices do not change, and a pixel
    // in front of the eye simply has a positive Sz.
    double Cz;                  // Cz
    double ezkx, ezky;          // E.z * kx, likewise for rows
    double floorX, floorY;      // the error bound's part that does not depend on the row
    double axPerColumn;         // Ax / ScaleX: how Sx grows from one column to the next
    double ayPerColumn;         // likewise Sy
};

// One row of the double-precision sweep.
struct RowJob {
    const SweepSetup *setup;
    double y, Yx, Yy, Yz; // y of the row, y * B as the reference rounds it (Yz signed)
    double halfX, halfY;  // 1/2 less the error bound of the fast indices
};

// Pixels evaluated exactly, as the reference does, because no shortcut could
// settle them; read by the benchmark.
inline std::atomic<long long> ExactCount{0};

// One pixel as the reference evaluates it: its texel or white. Returns
// whether it drew a texel. Both sweeps call it, off their common path.
[[gnu::noinline]] inline bool DrawExact(const SweepSetup &s, double x, double y, std::uint8_t *pixel)
{
    ExactCount.fetch_add(1, std::memory_order_relaxed);
    double planeX, planeY;
    int texelColumn, texelRow;
    if (EvaluatePixel(*s.frame, x, y, planeX, planeY, texelColumn, texelRow) != Outcome::Texel) {
        std::memset(pixel, 255, 3);
        return false;
    }
    const std::ptrdiff_t offset = texelRow * static_cast<std::ptrdiff_t>(s.texelStride) + 3 * texelColumn;
    std::memcpy(pixel, s.texels + offset, 3);
    return true;
}

// Every pixel of columns first..last evaluated as the reference does; returns
// the last pixel drawn, or null.
std::uint8_t *SettleRow(const SweepSetup &s, double y, Span span, std::uint8_t *line);

inline void PaintWhite(std::uint8_t *line, int first, int last)
{
    if (first <= last)
        std::memset(line + 3 * static_cast<std::ptrdiff_t>(first), 255, 3 * static_cast<std::size_t>(last - first + 1));
}

// Columns span.first..span.last of one row, each pixel divided on its own;
// returns the last pixel drawn, or null. One for each vector unit.
using SweepFunction = std::uint8_t *(*)(const RowJob &, Span, std::uint8_t *);
SweepFunction Sweeper(VectorUnit unit);

// The texel indices of a row, stepped column by column in fixed point with
// 32 fraction bits. At column c a stepped value is
// (At + (c - First) * Step) / 2^32, the row's affine model of the index plus
// the tolerance; integer steps add no error of their own.
struct IndexSteps {
    std::int64_t At = 0;
    std::int64_t Step = 0;
};

struct AffineRow {
    const SweepSetup *setup;
    double y;             // y of the row
    int First;            // the column where both steps start
    IndexSteps Col, Row;
    std::uint32_t Guard;  // twice the tolerance, in 2^-32 texels
    int stride;           // bytes from one texture row to the next
};

// The affine model of columns span.first..span.last of one row, or false when
// its error bound is too wide to be of use (SteppedRows.cpp has the bound).
bool AffineRowModel(const SweepSetup &s, const RowJob &job, Span span, double Mx, double My, double Mz,
                    AffineRow &model);

// Columns span.first..span.last of a row whose affine model holds, white
// but for the columns where the stepped indices lie inside the texture, the
// bulk of them by `sweep`; returns the last pixel drawn, or null.
using AffineSweepFunction = std::uint8_t *(*)(const AffineRow &, int, int, std::uint8_t *);
std::uint8_t *StepRow(const AffineRow &model, Span span, AffineSweepFunction sweep, std::uint8_t *line);

// The stepped sweep on the given vector unit (on AVX2 for the columns where
// both indices are at least 0).
AffineSweepFunction AffineSweeper(VectorUnit unit);

// The tiled plane (RepeatPass.h): columns span.first..span.last of a row whose
// affine model holds over them, each pixel the texel (floor(u) mod Wt,
// floor(v) mod Ht) of its exact texel point; the stepped integer part wraps
// in the sweep (RepeatRows.cpp has the argument). Returns the last pixel
// drawn, or null.
std::uint8_t *StepRowRepeat(const AffineRow &model, Span span, std::uint8_t *line);

// One pixel of the tiled plane as RepeatSampler evaluates it: its texel, or
// white off the plane in front of the eye or for a texel point not finite.
// Returns whether it drew a texel.
[[gnu::noinline]] bool DrawExactRepeat(const SweepSetup &s, double x, double y, std::uint8_t *pixel);

// A row of `count` screen points (xs[i], y) of the tiled plane, each
// evaluated on its own as RepeatSampler evaluates it, several at once on the
// active vector unit. Returns whether it drew any texel.
bool RepeatRowExact(const PixelLine &line, const Bitmap &texture, const double *xs, int count, double y,
                    std::uint8_t *out);
} // namespace fastpass

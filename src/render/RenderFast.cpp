#include "RenderFast.h"

#include "FastRows.h"
#include "PixelRows.h"
#include "RowBands.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace fastpass {
namespace {
// What the column bounds of every row share.
struct SpanSetup {
    double Sign;   // sign of Ez: a hit in front has Sz of this sign
    double XMax;   // largest |x| of any column
    double ScaleX; // the window mapping, as SetWindow left it
    double ShiftX;
    int W;
};

// The columns of the row at y (with y * B already rounded to Yx, Yy, Yz as the
// pixels have it) whose pixels can lie in front of the eye and, unless
// frontOnly, can hit the square. Each condition is an
// affine inequality in x for the exact S; the rounding of S, of the hit point
// and of the indices is covered by the slack and the margins, many times over.
Span ColumnSpan(const SpanSetup &p, const Frame &f, double Yx, double Yy, double Yz, bool frontOnly)
{
    // S is within 4 units of the bounds M of exact.
    RowInterval kept(f, {Yx, Yy, Yz}, p.XMax, p.Sign, 64 * Unit);
    kept.Keep(0, 0, 1); // in front of the eye: Ez * Sz > 0
    if (!frontOnly) {
        // The hit point E - Ez * S / Sz within the square, with a margin for
        // the rounding of the hit point and the indices.
        const double mx = 1e-6 + 64 * Unit * (std::fabs(f.E.x) + kept.M.x + 40);
        const double my = 1e-6 + 64 * Unit * (std::fabs(f.E.y) + kept.M.y + 40);
        const double loX = f.TexX1 - mx, hiX = f.TexX2 + mx;
        const double loY = f.TexY1 - my, hiY = f.TexY2 + my;
        kept.Keep(-f.E.z, 0, f.E.x - loX);
        kept.Keep(f.E.z, 0, hiX - f.E.x);
        kept.Keep(0, -f.E.z, f.E.y - loY);
        kept.Keep(0, f.E.z, hiY - f.E.y);
    }
    if (kept.Unsure)
        return {0, p.W - 1};
    if (kept.Empty || kept.Low > kept.High)
        return {};

    // Column c shows x = (c - ShiftX) / ScaleX; back to columns, widened for
    // the rounding of that mapping.
    double a = kept.Low * p.ScaleX + p.ShiftX, b = kept.High * p.ScaleX + p.ShiftX;
    if (a > b)
        std::swap(a, b);
    const double limit = 1e15;
    if (!(b >= -limit) || !(a <= limit))
        return {};
    a = a < -limit ? -limit : a - (2 + 1e-9 * (std::fabs(a) + std::fabs(p.ShiftX)));
    b = b > limit ? limit : b + (2 + 1e-9 * (std::fabs(b) + std::fabs(p.ShiftX)));
    Span span;
    span.first = static_cast<int>(std::clamp<double>(std::ceil(a), 0, p.W));
    span.last = static_cast<int>(std::clamp<double>(std::floor(b), -1, p.W - 1));
    return span;
}

bool &AffineRowsAllowed()
{
    static bool allowed = true;
    return allowed;
}

} // namespace

// The pass's named steps: the setup of what every row shares, a row (the
// columns that can hit the square, swept pixel by pixel or stepped), and
// the fields the reference leaves behind. The setup's parts point at each
// other: a pass stays where it was made.
class FastPass {
public:
    // `width` columns of the view's x mapping, or at the given x (see
    // Columns); rows take their screen y.
    // With `repeat` the texture tiles the plane (RepeatPass.h).
    FastPass(const ViewState &view, const Bitmap &texture, int width, const double *xs = nullptr,
             double xError = 0, bool repeat = false);
    FastPass(const FastPass &) = delete;
    FastPass &operator=(const FastPass &) = delete;

    // The row at screen y into `line`, every pixel written once; returns the
    // last pixel drawn with a texel, or null.
    std::uint8_t *Row(double y, std::uint8_t *line) const;
    // The texel fields and the hit point as the reference leaves them: the
    // last texel drawn (lastOfRow holds each row's) and the hit point of the
    // last pixel in front of the eye.
    void LeaveFields(ViewState &view, const std::vector<std::uint8_t *> &lastOfRow) const;
    const Frame &Line() const { return F; }

private:
    const int W;
    const double Sign; // of E.z
    const Frame F;
    Columns Cols;
    SpanSetup Spans;
    SweepSetup Sweep;
    SweepFunction SweepRow;
    AffineSweepFunction AffineSweep;
    bool AffineRows;
    bool ModerateEye; // magnitudes for which the error bounds hold
    bool Repeat;
    const Bitmap &Texture;
};

FastPass::FastPass(const ViewState &view, const Bitmap &texture, int width, const double *xs, double xError,
                   bool repeat)
    : W(width)
    , Sign(view.Eye.z > 0 ? 1 : -1)
    , F(view, texture.Width(), texture.Height())
    , Repeat(repeat)
    , Texture(texture)
{
    const Frame &f = F;
    // x of every column and x * A, once for the pass.
    const std::size_t padded = static_cast<std::size_t>(W) + MaxLanes;
    Cols.X.assign(padded, 0);
    Cols.XAx.assign(padded, 0);
    Cols.XAy.assign(padded, 0);
    Cols.XAz.assign(padded, 0);
    Cols.XError = xError;
    for (int column = 0; column < W; ++column) {
        const double x = xs != nullptr ? xs[column] : view.PixelToX(column);
        Cols.X[column] = x;
        Cols.XAx[column] = x * f.A.x;
        Cols.XAy[column] = x * f.A.y;
        Cols.XAz[column] = Sign * (x * f.A.z);
    }

    Spans.Sign = Sign;
    Spans.XMax = std::max(std::fabs(Cols.X[0]), std::fabs(Cols.X[W - 1]));
    Spans.ScaleX = f.ScaleX;
    Spans.ShiftX = f.ShiftX;
    Spans.W = W;

    Sweep.frame = &F;
    Sweep.columns = &Cols;
    Sweep.texels = texture.Bits();
    Sweep.texelStride = static_cast<double>(texture.BytesPerLine());
    const double kx = f.Wt / (f.TexX2 - f.TexX1), ky = f.Ht / (f.TexY2 - f.TexY1);
    Sweep.kx = kx;
    Sweep.ky = ky;
    Sweep.baseX = (f.E.x - f.TexX1) * kx;
    Sweep.baseY = (f.E.y - f.TexY1) * ky;
    Sweep.Cz = Sign * f.C.z;
    Sweep.ezkx = Sign * (f.E.z * kx);
    Sweep.ezky = Sign * (f.E.z * ky);
    Sweep.axPerColumn = f.A.x / f.ScaleX;
    Sweep.ayPerColumn = f.A.y / f.ScaleX;
    // The fast index differs from the reference's (plus one half) by less
    // than 16 units of roundoff of |index| + 1 + kx (|E.x| + |TexX1| + |Sx|),
    // for |index| up to Wt + 2 (the sweep draws below Wt + 1); the bound
    // used in Row is 128 units of a larger sum.
    Sweep.floorX = f.Wt + 3 + std::fabs(kx) * (std::fabs(f.E.x) + 2 * std::fabs(f.TexX1) + 1);
    Sweep.floorY = f.Ht + 3 + std::fabs(ky) * (std::fabs(f.E.y) + 2 * std::fabs(f.TexY1) + 1);

    const VectorUnit unit = ActiveVectorUnit();
    SweepRow = Sweeper(unit);
    AffineSweep = AffineSweeper(unit);
    AffineRows = AffineRowsAllowed();
    const auto moderate = [](double value) { return std::fabs(value) < 1e100; };
    const Vector &E = f.E;
    ModerateEye = moderate(E.x) && moderate(E.y) && moderate(E.z) && std::fabs(E.z) > 1e-100
                  && std::fabs(f.TexX2 - f.TexX1) > 1e-100 && std::fabs(f.TexY2 - f.TexY1) > 1e-100
                  && moderate(f.TexX1) && moderate(f.TexY1);
}

std::uint8_t *FastPass::Row(double y, std::uint8_t *line) const
{
    const Frame &f = F;
    RowJob job{&Sweep, y, y * f.B.x, y * f.B.y, Sign * (y * f.B.z), 0, 0};
    // Bounds of |Sx|, |Sy| and |Sz| over the row.
    const double Mx = (Spans.XMax * std::fabs(f.A.x) + std::fabs(job.Yx) + std::fabs(f.C.x)) * (1 + 0x1p-50);
    const double My = (Spans.XMax * std::fabs(f.A.y) + std::fabs(job.Yy) + std::fabs(f.C.y)) * (1 + 0x1p-50);
    const double Mz = (Spans.XMax * std::fabs(f.A.z) + std::fabs(y * f.B.z) + std::fabs(f.C.z)) * (1 + 0x1p-50);
    // The error bounds need moderate magnitudes (no overflow, no underflow
    // of E.z * kx); anything else is evaluated pixel by pixel.
    const double big = 1e100;
    const bool moderateRow = ModerateEye && Mx < big && My < big && Mz < big;

    // Most rows lie wholly in front of the eye with hit points not too far
    // out: the model holds for the whole row.
    AffineRow model;
    const Span whole{0, W - 1};
    const bool stepped = AffineRows && moderateRow && AffineRowModel(Sweep, job, whole, Mx, My, Mz, model);
    if (Repeat) {
        // The tiled plane covers every column in front of the eye: a row is
        // stepped whole, or evaluated point by point (rows at the horizon,
        // where u grows without bound). A row with neither end in front of
        // the eye is sky throughout: Sz = (x Az + y Bz) + Cz, each operation
        // rounded, is monotone in x, the columns' x are in order, and E.z Sz
        // is monotone in Sz. (A row drawn point by point reports its first
        // pixel: the tiled plane's rows are only asked whether they drew.)
        if (stepped)
            return StepRowRepeat(model, whole, line);
        if (!InFront(f, f.Direction(Cols.X[0], y).z) && !InFront(f, f.Direction(Cols.X[W - 1], y).z)) {
            PaintWhite(line, 0, W - 1);
            return nullptr;
        }
        return RepeatRowExact(f, Texture, Cols.X.data(), W, y, line) ? line : nullptr;
    }
    if (stepped)
        return StepRow(model, whole, AffineSweep, line);

    // Otherwise only the columns that can hit the square are visited.
    const Span span = ColumnSpan(Spans, f, job.Yx, job.Yy, y * f.B.z, false);
    if (span.first > span.last) {
        PaintWhite(line, 0, W - 1);
        return nullptr;
    }
    PaintWhite(line, 0, span.first - 1);
    PaintWhite(line, span.last + 1, W - 1);
    if (!moderateRow)
        return SettleRow(Sweep, y, span, line);
    if (AffineRows && AffineRowModel(Sweep, job, span, Mx, My, Mz, model))
        return StepRow(model, span, AffineSweep, line);

    // A reciprocal for every pixel.
    const double tolerance = 0x1p-46;
    const double tolX = tolerance * (Sweep.floorX + std::fabs(Sweep.kx) * Mx);
    const double tolY = tolerance * (Sweep.floorY + std::fabs(Sweep.ky) * My);
    job.halfX = 0.5 - tolX;
    job.halfY = 0.5 - tolY;
    return SweepRow(job, span, line);
}

void FastPass::LeaveFields(ViewState &View, const std::vector<std::uint8_t *> &lastOfRow) const
{
    // The texel fields hold the last texel drawn; its bytes are in the image.
    for (auto drawn = lastOfRow.rbegin(); drawn != lastOfRow.rend(); ++drawn)
        if (const std::uint8_t *lastDrawn = *drawn) {
            View.TexelB = lastDrawn[0];
            View.TexelG = lastDrawn[1];
            View.TexelR = lastDrawn[2];
            break;
        }

    // PlaneX and PlaneY hold the hit point of the last pixel in front of the eye.
    for (int row = View.Image.Height() - 1; row >= 0; --row) {
        const double y = View.PixelToY(row);
        const Span span = ColumnSpan(Spans, F, y * F.B.x, y * F.B.y, y * F.B.z, true);
        for (int column = span.last; column >= span.first; --column) {
            double planeX, planeY;
            int texelColumn, texelRow;
            if (EvaluatePixel(F, Cols.X[column], y, planeX, planeY, texelColumn, texelRow) != Outcome::Behind) {
                View.PlaneX = planeX;
                View.PlaneY = planeY;
                return;
            }
        }
    }
}
} // namespace fastpass

// The render pass lives with its fast body: ViewState's own file has the
// reference pass and the geometry, and calls nothing here.
void ViewState::RenderPlane(const Bitmap *texture)
{
    try {
        PrepareGeometry();
    } catch (...) {
        FillImage(255, 255, 255);
        throw;
    }
    RenderFastPass(*this, texture);
}

void RenderFastPass(ViewState &view, const Bitmap *texture)
{
    const int W = view.Image.Width();
    const int H = view.Image.Height();
    const double Ez = view.Eye.z;
    // Nothing to sample, or nothing lies in front of an eye in the plane.
    if (texture == nullptr || texture->IsEmpty() || !(Ez > 0 || Ez < 0) || W <= 0 || H <= 0) {
        view.FillImage(255, 255, 255);
        return;
    }
    // Texel offsets are kept as 32-bit integers.
    if (texture->BytesPerLine() * texture->Height() > std::numeric_limits<int>::max()) {
        view.RenderPlaneReference(texture);
        return;
    }

    const fastpass::FastPass pass(view, *texture, W);
    // Rows in bands, each band on one core; the rows' own last texels.
    std::vector<std::uint8_t *> lastOfRow(static_cast<std::size_t>(H), nullptr);
    constexpr double NanosecondsPerPixel = 1.0; // a pass over the square on one core, roughly
    ForEachRowBand(H, W * NanosecondsPerPixel, [&](int firstRow, int endRow) {
        for (int row = firstRow; row < endRow; ++row)
            lastOfRow[static_cast<std::size_t>(row)] = pass.Row(view.PixelToY(row), view.Image.ScanLine(row));
    });
    pass.LeaveFields(view, lastOfRow);
}

namespace {
bool FastPassRuns(const ViewState &view, const Bitmap &texture, int width)
{
    return !texture.IsEmpty() && (view.Eye.z > 0 || view.Eye.z < 0) && width > 0
           && texture.BytesPerLine() * texture.Height() <= std::numeric_limits<int>::max();
}
} // namespace

FastRowPass::FastRowPass(const ViewState &view, const Bitmap &texture, int width, std::vector<double> xs,
                         double xError, bool repeat)
    : Width(width)
    , Repeat(repeat)
    , Texture(texture)
    , Line(view, texture.Width(), texture.Height())
    , Xs(std::move(xs))
{
    if (!Xs.empty() && static_cast<int>(Xs.size()) != width)
        Xs.clear();
    if (Repeat && Xs.empty())
        Xs = PixelColumns(Line, width);
    // The column bounds of a row allow for x two columns off the mapping;
    // given x stay far closer.
    const bool closeToMapping = Xs.empty() || xError * std::fabs(view.ScaleX) <= 0.5;
    if (FastPassRuns(view, texture, width) && closeToMapping)
        Pass = std::make_unique<fastpass::FastPass>(view, texture, width, Xs.empty() ? nullptr : Xs.data(),
                                                    Xs.empty() ? 0.0 : xError, repeat);
}

FastRowPass::~FastRowPass() = default;

bool FastRowPass::Row(double y, std::uint8_t *line) const
{
    if (Pass)
        return Pass->Row(y, line) != nullptr;
    if (Repeat && !Texture.IsEmpty())
        return fastpass::RepeatRowExact(Line, Texture, Xs.data(), Width, y, line);
    bool drawn = false;
    for (int column = 0; column < Width; ++column)
        drawn |= Point(Xs.empty() ? Line.ToX(column) : Xs[static_cast<std::size_t>(column)], y, line + 3 * column);
    return drawn;
}

bool FastRowPass::Point(double x, double y, std::uint8_t *pixel) const
{
    if (Repeat) {
        const Vector S = Line.Direction(x, y);
        double u = 0, v = 0;
        int column = 0, row = 0;
        if (Texture.IsEmpty() || !TexelPointInFront(Line, S, Line.Wt, Line.Ht, u, v)
            || !TexelUnderRepeat(u, v, Line.Wt, Line.Ht, column, row)) {
            std::memset(pixel, 255, 3);
            return false;
        }
        std::memcpy(pixel, Texture.ScanLine(row) + 3 * column, 3);
        return true;
    }
    double planeX, planeY;
    int column, row;
    if (fastpass::EvaluatePixel(Line, x, y, planeX, planeY, column, row) != fastpass::Outcome::Texel) {
        std::memset(pixel, 255, 3);
        return false;
    }
    std::memcpy(pixel, Texture.ScanLine(row) + 3 * column, 3);
    return true;
}

void UseAffineRows(bool allowed)
{
    fastpass::AffineRowsAllowed() = allowed;
}

#include "PixelMapping.h"

#include <algorithm>
#include <cmath>

namespace {
// True when trunc(value) fits a 32-bit signed integer; false for NaN.
bool TruncatesToInt32(double value)
{
    return value > -2147483649.0 && value < 2147483648.0;
}
} // namespace

PixelMapping MapPixel(const ViewState &view, const Bitmap *texture, int column, int row)
{
    // The same operations in the same order as the render pass, so that every
    // figure here is the pass's own to the last bit.
    PixelMapping m;
    m.Column = column;
    m.Row = row;

    const double z0 = 0; // height of the textured plane
    const Vector u = view.AxisU, v = view.AxisV, n = view.ViewDir, E = view.Eye;

    const double x = view.PixelToX(column);
    const double y = view.PixelToY(row);
    m.X = x;
    m.Y = y;

    // The pixel's line through the eye: S = x (v x n) + y (n x u) + (u x v).
    const double Sx = x * (v.y * n.z - v.z * n.y) + y * (u.z * n.y - u.y * n.z) + (u.y * v.z - u.z * v.y);
    const double Sy = x * (v.z * n.x - v.x * n.z) + y * (u.x * n.z - u.z * n.x) + (u.z * v.x - u.x * v.z);
    const double Sz = x * (v.x * n.y - v.y * n.x) + y * (u.y * n.x - u.x * n.y) + (u.x * v.y - u.y * v.x);
    m.S = {Sx, Sy, Sz};

    if (Sz == 0) {
        m.Status = PixelStatus::ParallelToPlane;
        return m;
    }
    m.T = -E.z / Sz; // not used by the pass: its sign is the test below
    if (!(E.z * Sz > 0)) {
        m.Status = PixelStatus::BehindEye;
        return m;
    }

    m.HasHit = true;
    m.PlaneX = ((E.z - Sz) * Sx + (E.x - Sx) * (z0 - Sz)) / (z0 - Sz);
    m.PlaneY = ((E.z - Sz) * Sy + (E.y - Sy) * (z0 - Sz)) / (z0 - Sz);

    if (texture == nullptr || texture->IsEmpty()) {
        m.Status = PixelStatus::NoTexture;
        return m;
    }
    const int Wt = texture->Width();
    const int Ht = texture->Height();

    // Both indices are worked out before either is tested; a point less than a
    // texel below the low edge still truncates to index 0.
    m.Status = PixelStatus::OutsideSquare;
    const double columnIndex = (m.PlaneX - view.TexX1) * Wt / (view.TexX2 - view.TexX1);
    const double rowIndex = (m.PlaneY - view.TexY1) * Ht / (view.TexY2 - view.TexY1);
    m.ColumnIndex = columnIndex;
    m.RowIndex = rowIndex;
    m.HasIndices = std::isfinite(columnIndex) && std::isfinite(rowIndex);
    if (!TruncatesToInt32(columnIndex) || !TruncatesToInt32(rowIndex))
        return m;
    const int c = static_cast<int>(columnIndex);
    const int r = static_cast<int>(rowIndex);
    if (c < 0 || c >= Wt || r < 0 || r >= Ht)
        return m;

    m.Status = PixelStatus::Drawn;
    m.TexelColumn = c;
    m.TexelRow = r;
    GetTexel(*texture, c, r, m.Red, m.Green, m.Blue);
    return m;
}

std::vector<TexturePoint> ViewFootprint(const ViewState &view, const Bitmap *texture)
{
    std::vector<TexturePoint> polygon;
    const int W = view.Image.Width();
    const int H = view.Image.Height();
    if (W <= 0 || H <= 0 || texture == nullptr || texture->IsEmpty())
        return polygon;

    // The border pixels in a ring, clockwise on screen from the top-left one:
    // top row, right column, bottom row, left column, each corner once.
    struct BorderPixel {
        int column, row;
        bool corner;
    };
    std::vector<BorderPixel> ring;
    const auto corner = [&](int column, int row) {
        return (column == 0 || column == W - 1) && (row == 0 || row == H - 1);
    };
    const auto walk = [&](int column, int row, int stepColumn, int stepRow, int pixels) {
        for (int i = 0; i < pixels; ++i) {
            const int c = column + i * stepColumn, r = row + i * stepRow;
            ring.push_back({c, r, corner(c, r)});
        }
    };
    if (W == 1 || H == 1) {
        walk(0, 0, W > 1 ? 1 : 0, H > 1 ? 1 : 0, std::max(W, H));
    } else {
        walk(0, 0, 1, 0, W - 1);
        walk(W - 1, 0, 0, 1, H - 1);
        walk(W - 1, H - 1, -1, 0, W - 1);
        walk(0, H - 1, 0, -1, H - 1);
    }

    std::vector<PixelMapping> mapped;
    mapped.reserve(ring.size());
    for (const BorderPixel &pixel : ring)
        mapped.push_back(MapPixel(view, texture, pixel.column, pixel.row));

    // A border pixel counts when its hit is finite and in front of the eye. Of
    // those, the corners and the ends of each run (where the border crosses
    // the horizon) are the polygon's vertices; straight edges stay straight
    // under the projection, so nothing between them is needed.
    const auto inFront = [&](std::size_t i) { return mapped[i].HasHit && mapped[i].HasIndices; };
    const std::size_t N = ring.size();
    for (std::size_t i = 0; i < N; ++i) {
        if (!inFront(i))
            continue;
        const bool runEnds = !inFront((i + N - 1) % N) || !inFront((i + 1) % N);
        if (!ring[i].corner && !runEnds)
            continue;
        const TexturePoint point{mapped[i].ColumnIndex, mapped[i].RowIndex};
        if (polygon.empty() || polygon.back().Column != point.Column || polygon.back().Row != point.Row)
            polygon.push_back(point);
    }
    if (polygon.size() > 1 && polygon.front().Column == polygon.back().Column &&
        polygon.front().Row == polygon.back().Row)
        polygon.pop_back();
    return polygon;
}

std::vector<TexturePoint> ClipToBox(const std::vector<TexturePoint> &polygon, TexturePoint low,
                                    TexturePoint high)
{
    // One half-plane at a time: keep what lies inside, add the crossings.
    const auto clip = [](const std::vector<TexturePoint> &points, auto inside, auto cross) {
        std::vector<TexturePoint> result;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const TexturePoint current = points[i];
            const TexturePoint previous = points[(i + points.size() - 1) % points.size()];
            if (inside(current)) {
                if (!inside(previous))
                    result.push_back(cross(previous, current));
                result.push_back(current);
            } else if (inside(previous)) {
                result.push_back(cross(previous, current));
            }
        }
        return result;
    };
    const auto atColumn = [](double column) {
        return [column](TexturePoint a, TexturePoint b) {
            const double f = (column - a.Column) / (b.Column - a.Column);
            return TexturePoint{column, a.Row + f * (b.Row - a.Row)};
        };
    };
    const auto atRow = [](double row) {
        return [row](TexturePoint a, TexturePoint b) {
            const double f = (row - a.Row) / (b.Row - a.Row);
            return TexturePoint{a.Column + f * (b.Column - a.Column), row};
        };
    };

    std::vector<TexturePoint> result = polygon;
    result = clip(result, [&](TexturePoint p) { return p.Column >= low.Column; }, atColumn(low.Column));
    result = clip(result, [&](TexturePoint p) { return p.Column <= high.Column; }, atColumn(high.Column));
    result = clip(result, [&](TexturePoint p) { return p.Row >= low.Row; }, atRow(low.Row));
    result = clip(result, [&](TexturePoint p) { return p.Row <= high.Row; }, atRow(high.Row));
    return result;
}

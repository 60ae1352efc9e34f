#include "PixelMapping.h"

#include "Footprint.h"
#include "PixelLine.h"

#include <algorithm>
#include <cmath>

PixelMapping MapPixel(const ViewState &view, const Bitmap *texture, int column, int row)
{
    // The same operations in the same order as the render pass, so that every
    // figure here is the pass's own to the last bit.
    PixelMapping m;
    m.Column = column;
    m.Row = row;

    const PixelLine line(view);
    const double x = view.PixelToX(column);
    const double y = view.PixelToY(row);
    m.X = x;
    m.Y = y;
    m.S = line.Direction(x, y);
    const double Sz = m.S.z;

    if (Sz == 0) {
        m.Status = PixelStatus::ParallelToPlane;
        return m;
    }
    m.T = -line.E.z / Sz; // not used by the pass: its sign is the test below
    if (!InFront(line, Sz)) {
        m.Status = PixelStatus::BehindEye;
        return m;
    }

    m.HasHit = true;
    HitPoint(line, m.S.x, m.S.y, Sz, m.PlaneX, m.PlaneY);

    if (texture == nullptr || texture->IsEmpty()) {
        m.Status = PixelStatus::NoTexture;
        return m;
    }
    const int Wt = texture->Width();
    const int Ht = texture->Height();

    m.Status = PixelStatus::OutsideSquare;
    TexelCoordinates(line, m.PlaneX, m.PlaneY, Wt, Ht, m.ColumnIndex, m.RowIndex);
    m.HasIndices = std::isfinite(m.ColumnIndex) && std::isfinite(m.RowIndex);
    int c = 0, r = 0;
    if (!TexelUnder(m.ColumnIndex, m.RowIndex, Wt, Ht, c, r))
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

std::vector<TexturePoint> PixelPreimage(const ViewState &view, int Wt, int Ht, int column, int row,
                                        double reach)
{
    std::vector<TexturePoint> polygon;
    if (Wt <= 0 || Ht <= 0)
        return polygon;
    const PixelLine line(view);
    struct Corner {
        double column, row;
        Vector S;
        bool inFront;
    };
    Corner corners[4];
    const double dc[4] = {-0.5, 0.5, 0.5, -0.5}, dr[4] = {-0.5, -0.5, 0.5, 0.5};
    for (int i = 0; i < 4; ++i) {
        Corner &c = corners[i];
        c.column = column + dc[i];
        c.row = row + dr[i];
        c.S = line.Direction(line.ToX(c.column), line.ToY(c.row));
        c.inFront = InFront(line, c.S.z);
    }
    const double perWorldU = Wt / (line.TexX2 - line.TexX1), perWorldV = Ht / (line.TexY2 - line.TexY1);
    // The image of the corner, which lies in front of the eye.
    const auto image = [&](const Corner &c) {
        TexturePoint p;
        TexelPoint(line, c.S.x, c.S.y, c.S.z, double(Wt), double(Ht), p.Column, p.Row);
        return p;
    };
    // The far point of the ray from `from` (in front) toward `to` (not): S is
    // affine along the edge, so the horizon lies where Sz is 0; there the hit
    // E - E.z S / Sz leaves along -(Sx, Sy), as E.z / Sz grows without bound.
    const auto farPoint = [&](const Corner &from, const Corner &to, const TexturePoint &start) {
        const double t = from.S.z / (from.S.z - to.S.z);
        const double hx = from.S.x + t * (to.S.x - from.S.x), hy = from.S.y + t * (to.S.y - from.S.y);
        const double du = -hx * perWorldU, dv = -hy * perWorldV;
        const double length = std::hypot(du, dv);
        return TexturePoint{start.Column + reach * du / length, start.Row + reach * dv / length};
    };
    for (int i = 0; i < 4; ++i) {
        const Corner &c = corners[i], &previous = corners[(i + 3) % 4], &next = corners[(i + 1) % 4];
        if (!c.inFront)
            continue;
        const TexturePoint p = image(c);
        if (!previous.inFront)
            polygon.push_back(farPoint(c, previous, p));
        polygon.push_back(p);
        if (!next.inFront)
            polygon.push_back(farPoint(c, next, p));
    }
    return polygon;
}

std::vector<TexturePoint> FootprintParallelogram(const TexelFootprint &f)
{
    if (!f.InFront)
        return {};
    const double au = f.DuDc / 2, av = f.DvDc / 2, bu = f.DuDr / 2, bv = f.DvDr / 2;
    return {{f.U - au - bu, f.V - av - bv},
            {f.U + au - bu, f.V + av - bv},
            {f.U + au + bu, f.V + av + bv},
            {f.U - au + bu, f.V - av + bv}};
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

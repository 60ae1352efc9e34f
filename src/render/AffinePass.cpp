/*
 * Draws the textured square by interpolating texel coordinates linearly across the screen, with no
 * division by depth, so a square seen at a slant shows a bend along its diagonal. The constructor
 * projects the four corners once; RenderAffine then asks At() for each pixel and copies the texel
 * found there. Across() solves the same equations for one chosen triangle without the inside test,
 * which gives values beyond its edges too.
 */
#include "AffinePass.h"

#include "PixelLine.h"
#include "RowBands.h"
#include "SamplingPasses.h"

// The corners go round the square: (TexX1, TexY1), (TexX2, TexY1), (TexX2, TexY2), (TexX1, TexY2).
// The texel arrays below follow the same order, and the triangles index into it.
AffineOutline::AffineOutline(const ViewState &view, int Wt, int Ht, double tileX, double tileY)
{
    double planeX[4] = {view.TexX1, view.TexX2, view.TexX2, view.TexX1};
    double planeY[4] = {view.TexY1, view.TexY1, view.TexY2, view.TexY2};
    if (tileX != 0 || tileY != 0) {
        // With TexX1 = -5 and TexX2 = 5, tile 1 is moved by 10 and spans 5 to 15, so neighbouring
        // tiles share an edge.
        const double shiftX = tileX * (view.TexX2 - view.TexX1), shiftY = tileY * (view.TexY2 - view.TexY1);
        for (int i = 0; i < 4; ++i) {
            planeX[i] += shiftX;
            planeY[i] += shiftY;
        }
    }
    // These are the texture's outer edges, not texel centres: for a width of 256, u runs from 0 to
    // 256 and texel c covers c up to c + 1.
    const double texelU[4] = {0, static_cast<double>(Wt), static_cast<double>(Wt), 0};
    const double texelV[4] = {0, 0, static_cast<double>(Ht), static_cast<double>(Ht)};
    for (int i = 0; i < 4; ++i) {
        Corners[i].InFront = ProjectToPixel(view, planeX[i], planeY[i], Corners[i].Column, Corners[i].Row);
        Corners[i].U = texelU[i];
        Corners[i].V = texelV[i];
    }
}

bool AffineOutline::At(double column, double row, double &u, double &v) const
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
        // Twice the signed area. Its sign cancels in the divisions, so either winding works. For
        // corners (0, 0), (10, 0), (10, 10) and the point (6, 2) it is 100, w1 = (60 - 20) / 100 =
        // 0.4, w2 = 20 / 100 = 0.2 and w0 = 0.4; a 100 x 100 texture then gives u = 60, v = 20.
        const double area = e1c * e2r - e1r * e2c;
        if (area == 0)
            continue;
        // Barycentric weights from the ratios of areas.
        const double w1 = (qc * e2r - qr * e2c) / area;
        const double w2 = (e1c * qr - e1r * qc) / area;
        const double w0 = 1 - w1 - w2;
        // A weight of exactly 0 counts as inside, so points on an edge belong to the triangle and
        // the diagonal leaves no gap.
        if (w0 < 0 || w1 < 0 || w2 < 0)
            continue;
        u = w0 * p0.U + w1 * p1.U + w2 * p2.U;
        v = w0 * p0.V + w1 * p1.V + w2 * p2.V;
        return true;
    }
    return false;
}

// `triangle` must be 0 or 1, as it indexes the table unchecked. Outside the triangle some weights
// are negative and u, v continue its plane.
bool AffineOutline::Across(int triangle, double column, double row, double &u, double &v) const
{
    static constexpr int Triangles[2][3] = {{0, 1, 2}, {0, 2, 3}};
    const Corner &p0 = Corners[Triangles[triangle][0]];
    const Corner &p1 = Corners[Triangles[triangle][1]];
    const Corner &p2 = Corners[Triangles[triangle][2]];
    if (!p0.InFront || !p1.InFront || !p2.InFront)
        return false;
    const double e1c = p1.Column - p0.Column, e1r = p1.Row - p0.Row;
    const double e2c = p2.Column - p0.Column, e2r = p2.Row - p0.Row;
    const double qc = column - p0.Column, qr = row - p0.Row;
    const double area = e1c * e2r - e1r * e2c;
    if (area == 0)
        return false;
    const double w1 = (qc * e2r - qr * e2c) / area;
    const double w2 = (e1c * qr - e1r * qc) / area;
    const double w0 = 1 - w1 - w2;
    u = w0 * p0.U + w1 * p1.U + w2 * p2.U;
    v = w0 * p0.V + w1 * p1.V + w2 * p2.V;
    // A very small area can push the quotients out of range. u and v have been written by then, so
    // they count only when the result is true.
    return std::isfinite(u) && std::isfinite(v);
}

// The affine mode: the texel under the interpolated (u, v), clamped to the texture.
void RenderAffine(ViewState &view, const Bitmap &texture)
{
    const int Wt = texture.Width();
    const int Ht = texture.Height();
    const AffineOutline outline(view, Wt, Ht);
    const int W = view.Image.Width();
    // A band writes only rows firstRow to endRow - 1 and just reads the outline and the texture,
    // so the bands do not depend on each other's order.
    ForEachRowBand(view.Image.Height(), RowCost({}, W), [&](int firstRow, int endRow) {
        for (int row = firstRow; row < endRow; ++row) {
            std::uint8_t *line = view.Image.ScanLine(row);
            for (int column = 0; column < W; ++column) {
                double u = 0, v = 0;
                // Pixels outside the outline keep what the image already holds.
                if (!outline.At(column, row, u, v))
                    continue;
                int c = 0, r = 0;
                // The clamp matters on the far edges: u = 256 in a texture 256 wide floors to 256
                // and is brought back to 255.
                AffineTexel(u, v, Wt, Ht, c, r);
                const std::uint8_t *texel = texture.ScanLine(r) + 3 * c;
                std::uint8_t *pixel = line + 3 * column;
                pixel[0] = texel[0];
                pixel[1] = texel[1];
                pixel[2] = texel[2];
            }
        }
    });
}

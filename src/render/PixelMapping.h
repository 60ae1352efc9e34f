#pragma once

#include "Bitmap.h"
#include "Footprint.h"
#include "Vector.h"
#include "ViewState.h"

#include <cstdint>
#include <vector>

// What became of one pixel in a render pass.
enum class PixelStatus {
    Drawn,           // the pixel shows texel (TexelColumn, TexelRow)
    OutsideSquare,   // the hit point lies in front of the eye but off the texture
    BehindEye,       // the line meets the plane behind the eye (above the horizon)
    ParallelToPlane, // the line never meets the plane (Sz = 0)
    NoTexture,       // no texture to sample: the pass draws nothing
};

// One pixel's way from the screen to the texture, with the render pass's own
// figures. Fields that its status leaves unreached keep their initial values.
struct PixelMapping {
    PixelStatus Status = PixelStatus::NoTexture;
    int Column = 0, Row = 0;
    double X = 0, Y = 0; // the pixel's point on the screen plane (PixelToX, PixelToY)
    Vector S;            // direction of the pixel's line through the eye
    double T = 0;        // line parameter of the hit, Eye + T * S; negative in front of the eye
    bool HasHit = false; // PlaneX, PlaneY hold the hit point (a hit in front of the eye)
    double PlaneX = 0, PlaneY = 0;
    // Texel indices before the floor: a point on the texture in texel units,
    // texel c covering c to c + 1; HasIndices when both were computed.
    bool HasIndices = false;
    double ColumnIndex = 0, RowIndex = 0;
    int TexelColumn = 0, TexelRow = 0; // Drawn only
    std::uint8_t Red = 0, Green = 0, Blue = 0; // the texel's colour, Drawn only
};

// Maps one pixel the way RenderPlane does, from the view state as the last pass
// left it (its window mapping, Eye and axes); reads and writes nothing else.
// `texture` may be null or empty. The default view (angles 30 and 25, distance
// 50, window -0.1 to 0.1, 600 x 600) with a 256 x 256 texture maps column 0,
// row 599 to the hit point (6.354, 8.425) and texel (209, 235).
PixelMapping MapPixel(const ViewState &view, const Bitmap *texture, int column, int row);

// A point on the texture in texel units (texel c covers c to c + 1 across).
struct TexturePoint {
    double Column = 0;
    double Row = 0;
};

// The part of the plane that the view image shows, on the texture: the image's
// border pixels mapped through MapPixel, as a closed polygon in texel units.
// The border runs clockwise on screen from the top-left pixel. Straight edges
// stay straight under the projection, so each border edge gives only its ends;
// where an edge crosses the horizon it is cut at its last pixel in front of the
// eye and the polygon goes straight on to the next such pixel. Empty when no
// border pixel has a finite hit in front of the eye, or without a texture.
std::vector<TexturePoint> ViewFootprint(const ViewState &view, const Bitmap *texture);

// The exact preimage on a texture of Wt x Ht texels of pixel (column, row)'s
// area, the unit square centred on its sample point (corners at column ± 1/2,
// row ± 1/2, whole pixel positions being sample points), from the view state
// as a pass left it. The square's corners are taken clockwise on screen from
// the top-left one; straight edges stay straight under the projection, so the
// preimage is the quadrilateral of the corners' hit points. Where an edge
// crosses the horizon, only its part in front of the eye counts: its image is
// a ray from the last corner in front, along the direction in which the hit
// point leaves as the edge nears the horizon; the ray is cut `reach` texels
// from that corner, and the two cuts are joined. So a pixel astride the horizon
// gives the corners in front and two far points (a convex polygon of 3 to 5
// points); one wholly above it gives none.
std::vector<TexturePoint> PixelPreimage(const ViewState &view, int Wt, int Ht, int column, int row,
                                        double reach);

// The parallelogram of a footprint's two vectors a = (DuDc, DvDc) and
// b = (DuDr, DvDr), centred on its point: (U, V) - a/2 - b/2, + a/2 - b/2,
// + a/2 + b/2, - a/2 + b/2, the preimage's first-order approximation with its
// corners in the same order. Empty when the footprint is not in front.
std::vector<TexturePoint> FootprintParallelogram(const TexelFootprint &footprint);

// The polygon cut to the box low..high on both axes (Sutherland-Hodgman), so
// that points far beyond the horizon can be drawn.
std::vector<TexturePoint> ClipToBox(const std::vector<TexturePoint> &polygon, TexturePoint low,
                                    TexturePoint high);

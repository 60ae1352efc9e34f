#pragma once

#include "Bitmap.h"
#include "Filter.h"
#include "Footprint.h"
#include "MipPyramid.h"
#include "PixelMapping.h"
#include "SampleSites.h"
#include "SamplingOptions.h"
#include "ViewState.h"

#include <optional>
#include <vector>

// What the pixel inspector tells of one pixel in one mode: its footprint,
// its level of detail and the levels read, the probes' axis or EWA's ellipse
// where the mode has them, and the places it reads, in texel units. On the
// tiled plane the shapes are moved by whole periods onto the texture, with
// the tile that the pixel's point lies on.
struct PixelInspection {
    bool Tiled = false;           // on the tiled plane, with a finite point in front of the eye
    double TileU = 0, TileV = 0;  // the tile: (0, 0) is the square itself
    TexelFootprint Footprint;     // moved onto the texture when Tiled
    double Lambda = 0;            // the mode's level of detail, bias included
    MipLevels Read;               // the levels that lambda reads
    bool ReadsPyramid = false;    // the mode reads those levels (else level 0)
    std::optional<ProbeAxis> Axis;     // the anisotropic mode's: along the longer vector
    int Probes = 0;                    // with Axis: the pixel's number of probes, ProbeCount under the cap
    std::optional<EwaEllipse> Ellipse; // EWA's, finite or not
    std::vector<TexturePoint> Preimage;      // the exact preimage of the pixel's area; empty above the horizon
    std::vector<TexturePoint> Parallelogram; // the footprint vectors' parallelogram; empty behind the eye
    std::vector<SampleSite> Samples;         // the places the mode reads (SamplesOf)
};

// The inspection of pixel (column, row) of `view` in the mode of `options`;
// `pyramid` is built from `texture` in the picture's light. The preimage's
// far points, where the horizon cuts it, lie `reach` texels out along its rays.
PixelInspection InspectPixel(const ViewState &view, const Bitmap &texture, const MipPyramid &pyramid,
                             const SamplingOptions &options, int column, int row, double reach);

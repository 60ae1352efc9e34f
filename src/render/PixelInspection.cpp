/*
 * Gathers what one pixel reads in one mode: the footprint comes first, the level of detail and
 * filter shapes derive from it when it lies in front of the eye, and the preimage follows by the
 * footprint's tile shift.
 */
#include "PixelInspection.h"

#include <cmath>

PixelInspection InspectPixel(const ViewState &view, const Bitmap &texture, const MipPyramid &pyramid,
                             const SamplingOptions &options, int column, int row, double reach)
{
    PixelInspection inspection;
    const int Wt = texture.Width(), Ht = texture.Height();
    // A reference, so the shift below also moves the footprint that is returned.
    TexelFootprint &f = inspection.Footprint;
    f = FootprintAt(view, Wt, Ht, column, row);
    double shiftU = 0, shiftV = 0;
    // An infinite coordinate would become NaN in the subtraction, inf - inf.
    if (options.Repeat && f.InFront && std::isfinite(f.U) && std::isfinite(f.V)) {
        // Floor, not truncation, keeps negative points on the texture: U = -0.25 with Wt = 256
        // gives shift -256, U = 255.75, tile -1.
        shiftU = std::floor(f.U / Wt) * Wt;
        shiftV = std::floor(f.V / Ht) * Ht;
        f.U -= shiftU;
        f.V -= shiftV;
        inspection.Tiled = true;
        inspection.TileU = shiftU / Wt;
        inspection.TileV = shiftV / Ht;
    }
    if (f.InFront) {
        inspection.Lambda = LevelOfDetail(f, options);
        inspection.Read = LevelsRead(inspection.Lambda, pyramid.TopLevel());
        inspection.ReadsPyramid = ModeRow(options.Mode).ReadsPyramid;
        // The cap limits the probes of a mode that has them, otherwise the
        // footprint ellipse's axes.
        if (ModeRow(options.Mode).TakesProbes) {
            inspection.Axis = ProbeAxisOf(f);
            inspection.Probes = ProbeCount(*inspection.Axis, options.MaxAniso);
        } else if (ModeRow(options.Mode).TakesCap) {
            inspection.Ellipse = EwaEllipseOf(f, options.MaxAniso);
        }
        inspection.Parallelogram = FootprintParallelogram(f);
    }
    // A pixel astride the horizon has a preimage though its sample point is above it.
    inspection.Preimage = PixelPreimage(view, Wt, Ht, column, row, reach);
    // Both shifts are still 0 off the tiled plane, leaving the points unmoved.
    for (TexturePoint &point : inspection.Preimage) {
        point.Column -= shiftU;
        point.Row -= shiftV;
    }
    inspection.Samples = SamplesOf(view, texture, pyramid, options, column, row);
    return inspection;
}

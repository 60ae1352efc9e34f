#include "Footprint.h"

TexelFootprint FootprintAt(const ViewState &view, int Wt, int Ht, double column, double row)
{
    const PixelLine line(view);
    const Vector S = line.Direction(line.ToX(column), line.ToY(row));
    double u = 0, v = 0;
    if (!TexelPointInFront(line, S, Wt, Ht, u, v))
        return {};
    return FootprintOf(line, S, Wt, Ht, u, v);
}

double MipmapLevel(const TexelFootprint &footprint)
{
    return std::log2(ProbeAxisOf(footprint).Longer);
}

double AnisotropicLevel(const TexelFootprint &footprint, int cap)
{
    const ProbeAxis axis = ProbeAxisOf(footprint);
    return std::log2(axis.Longer / ProbeCount(axis, cap));
}

#include "LinearLight.h"

#include <cmath>

double SrgbToLinear(double encoded)
{
    if (encoded <= 0.04045)
        return encoded / 12.92;
    return std::pow((encoded + 0.055) / 1.055, 2.4);
}

double LinearToSrgb(double light)
{
    if (light <= 0.0031308)
        return 12.92 * light;
    return 1.055 * std::pow(light, 1 / 2.4) - 0.055;
}

namespace {
struct DecodedTable {
    double Light[256];
    DecodedTable()
    {
        for (int x = 0; x < 256; ++x)
            Light[x] = SrgbToLinear(x / 255.0);
    }
};
} // namespace

const double *DecodedBytes()
{
    static const DecodedTable table;
    return table.Light;
}

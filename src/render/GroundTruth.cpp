#include "GroundTruth.h"

std::string_view GroundTruthName(GroundTruth truth)
{
    return truth == GroundTruth::Squares ? "squares" : "blended";
}

std::optional<GroundTruth> GroundTruthNamed(std::string_view name)
{
    for (const GroundTruth truth : AllGroundTruths)
        if (GroundTruthName(truth) == name)
            return truth;
    return std::nullopt;
}

std::string_view GroundTruthTitle(GroundTruth truth)
{
    return truth == GroundTruth::Squares ? "texels as squares" : "texels blended";
}

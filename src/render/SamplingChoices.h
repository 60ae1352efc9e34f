#pragma once

#include "GroundTruth.h"
#include "SamplingOptions.h"

#include <optional>

// What the sampling lab's menus have checked, and what a saved view, a
// path's keyframe and the command line give: the mode with its options,
// the comparison and the two pictures, as one value. The menus, the view and
// path files, the tool and the program's picture all make and take it; the
// names in files live only in the file readers and writers and the tool's
// parser.
struct SamplingChoices : SamplingOptions {
    std::optional<SamplingMode> Compare{}; // the mode right of the comparison divider; none for no split
    bool MipLevels = false;                // the picture "Mip levels"
    bool Error = false;                    // the picture "Error against ground truth"
    GroundTruth Truth = GroundTruth::Blended; // that picture's ground truth

    friend bool operator==(const SamplingChoices &, const SamplingChoices &) = default;
};

#pragma once

#include "Bitmap.h"
#include "GroundTruth.h"
#include "MipPyramid.h"
#include "SamplingOptions.h"
#include "ViewState.h"

#include <string>
#include <vector>

// The error table of a view: every sampling mode's error against the ground
// truth, as the heat map works it out (RenderErrorPicture), each mode with
// the options given (its samples, caps, bias, light and plane).
struct ErrorTableRow {
    SamplingOptions Options;
    double MeanError = 0; // of the largest channel difference, over the covered pixels
    int LargestError = 0;
    long long CoveredPixels = 0;
};

// The rows of every mode of AllSamplingModes, in that order, for `view` (its
// image sized, its figures set; not changed). Each mode is a stage of a
// watched pass (BeginRowBandStage), its bands on all cores.
std::vector<ErrorTableRow> ErrorTableOf(const ViewState &view, const Bitmap *texture, const SamplingOptions &options,
                                        GroundTruth truth, MipPyramid &pyramid);

// A mode as the table and the command line name it: "anisotropic:16" (the
// cap), "supersampled:4" (the samples), "bilinear".
std::string ErrorTableModeName(const SamplingOptions &options);

// The table as Markdown (a header row, a rule, a row a mode) or as CSV
// (mode,mean_error,largest_error,covered_pixels), the mean with 2 decimals.
std::string ErrorTableMarkdown(const std::vector<ErrorTableRow> &rows);
std::string ErrorTableCsv(const std::vector<ErrorTableRow> &rows);

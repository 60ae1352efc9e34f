#pragma once

#include "Bitmap.h"
#include "SamplingPictures.h"
#include "ViewState.h"

// The GPU's picture set beside the definition's picture of the same mode
// (RenderSampled's): how many pixels agree, and the heat map of their
// differences. Plain C++ over the core's pictures; no OpenGL here.
struct GpuAgreement {
    LabPictureFacts Facts;  // the heat map's mean, largest and covered pixels (ErrorHeatMap)
    long long Same = 0;     // covered pixels whose three bytes are the definition's
    long long Differing = 0; // covered pixels that differ in any channel
};

// The pixels that count: those the definition's pass covers (CoverageOf of
// `options` over `view`, prepared as a pass is, with a Wt x Ht texture), and
// any pixel where the two pictures differ (a pixel the GPU draws and the
// definition leaves white). One flag a pixel, row by row.
std::vector<std::uint8_t> GpuCoverage(const ViewState &view, int Wt, int Ht, const SamplingOptions &options,
                                      const Bitmap &gpu, const Bitmap &definition);

// Counts the covered pixels that agree, and with `heat` replaces `heat`
// (a copy of the GPU's picture) by the heat map of its error against the
// definition, HeatOutsideColour where not covered.
GpuAgreement CompareWithDefinition(const Bitmap &gpu, const Bitmap &definition,
                                   const std::vector<std::uint8_t> &covered, Bitmap *heat = nullptr);

// The split: columns [0, divider) of `left`, the rest of `right` (same size),
// into `left`.
void JoinAtDivider(Bitmap &left, const Bitmap &right, int divider);

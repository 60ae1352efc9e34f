#pragma once

#include "Bitmap.h"
#include "GroundTruth.h"
#include "MipPyramid.h"
#include "SamplingOptions.h"
#include "ViewState.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// The rows of a lab picture a few at a time, each mode through its own row
// source (the render pass and the filters a row at a time, supersampling
// through its finer rows, on the tiled plane too; the affine and forward
// passes rendered whole once and their rows copied), with the pixels the
// square covers in it (CoverageOf's rule): the heat map's bands and the
// coverage draw through here, and their ground truth.
class PictureRows {
public:
    // The mode `left` in columns [0, divider) and, when given, `right` (in
    // the left one's light) from the divider on, over `view` prepared as a
    // pass is; `pyramid` is the texture's pyramid cache, `black` a black
    // texture of the texture's size with a pyramid cache of its own, for the
    // coverage passes. All of them outlive the rows.
    PictureRows(const ViewState &view, const Bitmap &texture, const SamplingOptions &left,
                const std::optional<SamplingOptions> &right, int divider, MipPyramid &pyramid, const Bitmap &black,
                MipPyramid &blackPyramid);
    // The ground truth `truth` in the light and on the plane of `options`,
    // at the samples of GroundTruthOf(options), with that mode's coverage: a
    // pixel is covered when one of its samples meets the square (or the
    // tiled plane), whichever the truth reads there.
    PictureRows(const ViewState &view, const Bitmap &texture, GroundTruth truth, const SamplingOptions &options,
                MipPyramid &pyramid, const Bitmap &black, MipPyramid &blackPyramid);
    ~PictureRows();
    PictureRows(const PictureRows &) = delete;
    PictureRows &operator=(const PictureRows &) = delete;

    // Rows [firstRow, endRow) into `band` (endRow - firstRow rows of the
    // view's width) and the flags of their covered pixels ORed into
    // `covered`, W a row; `scratch` (the band's size) and `flags` (W) are
    // room to work in. From any thread at once.
    void Draw(int firstRow, int endRow, Bitmap &band, std::uint8_t *covered, Bitmap &scratch,
              std::vector<std::uint8_t> &flags) const;

    int Divider() const;    // the first column of the right side; the width without one
    double RowCost() const; // a row's work, ns, as the row bands weigh it

private:
    struct Parts;
    std::unique_ptr<Parts> P;
};

// The supersampled mode at the ground truth's samples in the light and on
// the plane of `options`: GroundTruthSamples x GroundTruthSamples, the
// squares truth itself and the samples of both truths.
SamplingOptions GroundTruthOf(const SamplingOptions &options);

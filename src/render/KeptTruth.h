#pragma once

#include "Bitmap.h"
#include "GroundTruth.h"
#include "SamplingOptions.h"
#include "ViewState.h"

#include <cstdint>
#include <memory>
#include <vector>

// The ground truth of the last heat map, kept whole where its picture is at
// most KeptTruthMostPixels, so that the next heat map of the same view (its
// size, window, angles and distance), the same texture (byte for byte), the
// same truth, light and plane, reads its rows instead of drawing them again:
// what the heat map is while only the mode (or its comparison) changes. The
// truth depends on nothing else, so its rows are the ones it would draw.
struct KeptTruth {
    struct Key {
        int Width = 0, Height = 0;
        double X1 = 0, X2 = 0, Y1 = 0, Y2 = 0, Alfa = 0, Beta = 0, Distance = 0;
        GroundTruth Truth = GroundTruth::Blended;
        bool LinearLight = false, Repeat = false;
    };
    Key Of;
    Bitmap Texture;                    // the texture it was drawn from
    Bitmap Rows;                       // the truth's picture
    std::vector<std::uint8_t> Covered; // the truth's own coverage, a flag a pixel, row by row
};

// The truth's picture is kept up to this size: 2048 x 2048, 16 MB with its
// coverage. Larger heat maps (the tool's) hold no picture beside their bands.
constexpr long long KeptTruthMostPixels = 2048LL * 2048;

// The kept truth of `view` (its figures, not its image), `texture`, `truth`
// and `options`' light and plane, or null.
std::shared_ptr<const KeptTruth> FindKeptTruth(const ViewState &view, const Bitmap &texture, GroundTruth truth,
                                               const SamplingOptions &options);

// Room for that truth to be kept, its rows and coverage to be filled in by
// the heat map's bands; null for a picture larger than KeptTruthMostPixels.
std::shared_ptr<KeptTruth> NewKeptTruth(const ViewState &view, const Bitmap &texture, GroundTruth truth,
                                        const SamplingOptions &options);

// Keeps `truth`, filled in whole, in place of the truth kept before.
void KeepTruth(std::shared_ptr<const KeptTruth> truth);

// Forgets the kept truth: the next heat map draws its own.
void ForgetKeptTruth();

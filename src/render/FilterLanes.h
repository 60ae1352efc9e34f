#pragma once

#include "Filter.h"
#include "MipPyramid.h"
#include "PixelRows.h"
#include "SamplingOptions.h"

#include <cstdint>
#include <vector>

// The filtered passes' rows on AVX2: bilinear and mipmap four pixels at a
// time where four neighbours are covered, anisotropic and EWA four pixels at
// a time; on the square and on the tiled plane, in either light.
// Each lane goes through the steps of Filter.h (LevelsOfLength, ProbeAxisOf,
// ProbeCount, ProbeOffset, ProbeCoordinate, the bilinear blend, the trilinear blend, RoundHalfUp) with
// the very operations in the same order (no fused multiply-add), so that
// every lane's bits are those of FilterAt.

// How far the filtered passes go: every step, or, for the benchmark that
// breaks their cost down, only as far as the texel points, or on AVX2 as far
// as each pixel's footprint and levels (the pixel then holds its finer
// level's number in each byte rather than a colour; bilinear, which has no
// levels, stores nothing). Each pass reads it once, as it begins.
enum class FilterSteps { All, TexelPoints, Levels };
void SetFilterSteps(FilterSteps steps);
FilterSteps ActiveFilterSteps();

// Where one pyramid level lies, for each of four lanes.
struct LevelLanes {
    alignas(32) long long Base[4] = {};   // address of the level's first byte
    alignas(32) long long Stride[4] = {}; // bytes a row
    alignas(16) int LastColumn[4] = {};
    alignas(16) int LastRow[4] = {};

    void Set(int lane, const Bitmap &level)
    {
        Base[lane] = static_cast<long long>(reinterpret_cast<std::uintptr_t>(level.Bits()));
        Stride[lane] = level.BytesPerLine();
        LastColumn[lane] = level.Width() - 1;
        LastRow[lane] = level.Height() - 1;
    }
};

// What the rows of one filtered pass share.
struct FilterLanes {
    FilterLanes(const PixelLine &line, const MipPyramid &pyramid, const SamplingOptions &options, int Wt, int Ht);

    const PixelLine &Line;
    const MipPyramid &Pyramid;
    SamplingOptions Options;
    FilterSteps Steps;
    int Wt, Ht;
    FootprintScales Scales;
    std::vector<LevelLanes> Levels;      // each pyramid level in all four lanes
    const double *Decoded;               // in linear light the bytes' light (DecodedBytes), otherwise null
};

// The covered pixels among columns `range` of one row whose lines and
// texel points are `points` (only those of `range` are read).
void FilterRowAvx2(const FilterLanes &lanes, const RowPoints &points, ColumnRange range, std::uint8_t *line);

// FilterRowAvx2 for EWA.
void EwaRowAvx2(const FilterLanes &lanes, const RowPoints &points, ColumnRange range, std::uint8_t *line);

#pragma once

#include "Bitmap.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The test patterns a texture can be made of instead of read from a file,
// black (0, 0, 0) and white (255, 255, 255) texels, each defined texel by
// texel; texel (i, j) is column i from the left, row j from the top.
enum class TestPatternKind {
    Checker1, // checkerboards of square cells 1, 2, 4 and 8 texels wide
    Checker2,
    Checker4,
    Checker8,
    Star,    // a Siemens star of StarSpokes black spokes around the centre
    Grid,    // black one-texel lines every GridSpacing texels across and down
    Stripes, // vertical stripes from wide at the left to one texel at the right
};

struct TestPattern {
    TestPatternKind Kind = TestPatternKind::Checker1;
    int Size = 256; // texels a side: a power of two from MinPatternSize to MaxPatternSize

    friend bool operator==(const TestPattern &, const TestPattern &) = default;
};

inline constexpr int MinPatternSize = 64;
inline constexpr int MaxPatternSize = 4096;
inline constexpr int DefaultPatternSize = 256;
inline constexpr int StarSpokes = 30; // each spoke and each gap 6 degrees wide
inline constexpr int GridSpacing = 16;

// The kinds in the order menus list them.
std::vector<TestPatternKind> TestPatternKinds();

// The pattern's name on the command line and in view files: "checker-1",
// "checker-2", "checker-4", "checker-8", "star", "grid", "stripes".
std::string_view TestPatternName(TestPatternKind kind);

// A power of two from MinPatternSize to MaxPatternSize.
bool IsTestPatternSize(int size);

// "NAME" or "NAME:SIZE" as TestPatternName and IsTestPatternSize allow them,
// the size written in decimal digits ("star", "checker-1:1024"); a name alone
// takes DefaultPatternSize. Nothing otherwise.
std::optional<TestPattern> ParseTestPattern(std::string_view text);

// The text that ParseTestPattern reads back, always with the size: "star:256".
std::string TestPatternText(const TestPattern &pattern);

// The colour of texel (i, j) of a pattern of `size` texels a side, 0 black or
// 255 white, as docs/definitions.md defines it. Example: the star at 256,
// texel (200, 100): its centre lies 72.5 right of and 27.5 above the picture's
// centre, at 20.77 degrees, in sector 3: black.
int TestPatternTexel(TestPatternKind kind, int size, int i, int j);

// The pattern's texels as a texture. Throws std::bad_alloc when there is no
// room for it. `pattern` must have a valid size.
Bitmap MakeTestPattern(const TestPattern &pattern);

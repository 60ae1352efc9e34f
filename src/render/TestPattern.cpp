#include "TestPattern.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>

namespace {
constexpr std::array Names{std::pair{TestPatternKind::Checker1, std::string_view("checker-1")},
                           std::pair{TestPatternKind::Checker2, std::string_view("checker-2")},
                           std::pair{TestPatternKind::Checker4, std::string_view("checker-4")},
                           std::pair{TestPatternKind::Checker8, std::string_view("checker-8")},
                           std::pair{TestPatternKind::Star, std::string_view("star")},
                           std::pair{TestPatternKind::Grid, std::string_view("grid")},
                           std::pair{TestPatternKind::Stripes, std::string_view("stripes")}};

int CheckerCell(TestPatternKind kind)
{
    switch (kind) {
    case TestPatternKind::Checker2:
        return 2;
    case TestPatternKind::Checker4:
        return 4;
    case TestPatternKind::Checker8:
        return 8;
    default:
        return 1;
    }
}

constexpr int Black = 0;
constexpr int White = 255;
} // namespace

std::vector<TestPatternKind> TestPatternKinds()
{
    std::vector<TestPatternKind> kinds;
    for (const auto &[kind, name] : Names)
        kinds.push_back(kind);
    return kinds;
}

std::string_view TestPatternName(TestPatternKind kind)
{
    for (const auto &[each, name] : Names)
        if (each == kind)
            return name;
    assert(false);
    return {};
}

bool IsTestPatternSize(int size)
{
    return size >= MinPatternSize && size <= MaxPatternSize && (size & (size - 1)) == 0;
}

std::optional<TestPattern> ParseTestPattern(std::string_view text)
{
    const std::size_t colon = text.find(':');
    const std::string_view name = text.substr(0, colon);
    TestPattern pattern;
    const auto named = std::find_if(Names.begin(), Names.end(), [&](const auto &entry) { return entry.second == name; });
    if (named == Names.end())
        return std::nullopt;
    pattern.Kind = named->first;
    pattern.Size = DefaultPatternSize;
    if (colon != std::string_view::npos) {
        const std::string_view digits = text.substr(colon + 1);
        if (digits.empty() || digits.size() > 4 || digits.find_first_not_of("0123456789") != std::string_view::npos)
            return std::nullopt;
        std::from_chars(digits.data(), digits.data() + digits.size(), pattern.Size);
        if (!IsTestPatternSize(pattern.Size))
            return std::nullopt;
    }
    return pattern;
}

std::string TestPatternText(const TestPattern &pattern)
{
    return std::string(TestPatternName(pattern.Kind)) + ":" + std::to_string(pattern.Size);
}

int TestPatternTexel(TestPatternKind kind, int size, int i, int j)
{
    switch (kind) {
    case TestPatternKind::Checker1:
    case TestPatternKind::Checker2:
    case TestPatternKind::Checker4:
    case TestPatternKind::Checker8: {
        const int cell = CheckerCell(kind);
        return (i / cell + j / cell) % 2 == 0 ? White : Black;
    }
    case TestPatternKind::Star: {
        // The texel's centre from the picture's centre, y up. With an even
        // size neither is ever 0, and with 30 spokes no centre lies on a
        // sector's edge: the angle decides every texel by a wide margin.
        const double dx = i + 0.5 - size / 2.0;
        const double dy = size / 2.0 - (j + 0.5);
        double theta = std::atan2(dy, dx); // radians, -pi to pi
        if (theta < 0)
            theta += 2 * std::numbers::pi;
        const int sector = static_cast<int>(std::floor(2 * StarSpokes * theta / (2 * std::numbers::pi)));
        return sector % 2 == 0 ? White : Black;
    }
    case TestPatternKind::Grid:
        return i % GridSpacing == 0 || j % GridSpacing == 0 ? Black : White;
    case TestPatternKind::Stripes: {
        // Stripe k holds the centres x = i + 1/2 with k <= x^2 / (2 size) < k + 1:
        // the stripes' frequency rises linearly, from 0 at the left edge to half
        // a cycle a texel at the right. In whole numbers: (2i + 1)^2 / (8 size).
        const std::int64_t twice = 2 * std::int64_t(i) + 1;
        const std::int64_t stripe = twice * twice / (8 * std::int64_t(size));
        return stripe % 2 == 0 ? White : Black;
    }
    }
    assert(false);
    return White;
}

namespace {
// The rows repeat every so many, except the star's: row j is row j - period.
int RowPeriod(TestPatternKind kind)
{
    switch (kind) {
    case TestPatternKind::Grid:
        return GridSpacing;
    case TestPatternKind::Stripes:
        return 1;
    default:
        return 2 * CheckerCell(kind);
    }
}

// The star from its top-right quarter, where the texel's centre lies at
// dx = a + 1/2, dy = b + 1/2: the same doubles as TestPatternTexel's. A half
// turn adds 30 sectors and keeps the colour; a mirror image across either
// axis takes sector k to 29 - k or 59 - k and swaps black and white; and one
// across the diagonal takes k to 14 - k within the quarter, same colour.
// No centre lies near a sector's edge (see TestPatternTexel), so the
// mirrored angles fall in the same sectors as their own atan2 would.
void FillStar(Bitmap &texture)
{
    const int size = texture.Width();
    const int half = size / 2;
    std::vector<std::uint8_t> quarter(std::size_t(half) * half); // [b * half + a]
    for (int b = 0; b < half; ++b)
        for (int a = b; a < half; ++a)
            quarter[std::size_t(b) * half + a] = quarter[std::size_t(a) * half + b] =
                static_cast<std::uint8_t>(TestPatternTexel(TestPatternKind::Star, size, half + a, half - 1 - b));
    for (int j = 0; j < size; ++j) {
        const bool up = j < half;
        const int b = up ? half - 1 - j : j - half;
        std::uint8_t *texel = texture.ScanLine(j);
        for (int i = 0; i < size; ++i, texel += 3) {
            const bool right = i >= half;
            const int a = right ? i - half : half - 1 - i;
            const std::uint8_t value = quarter[std::size_t(b) * half + a];
            texel[0] = texel[1] = texel[2] = right == up ? value : static_cast<std::uint8_t>(255 - value);
        }
    }
}
} // namespace

Bitmap MakeTestPattern(const TestPattern &pattern)
{
    assert(IsTestPatternSize(pattern.Size));
    const int size = pattern.Size;
    Bitmap texture;
    texture.ResizeForOverwrite(size, size);
    if (pattern.Kind == TestPatternKind::Star) {
        FillStar(texture);
        return texture;
    }
    const int period = RowPeriod(pattern.Kind);
    for (int j = 0; j < size; ++j) {
        std::uint8_t *texel = texture.ScanLine(j);
        if (j >= period) {
            std::memcpy(texel, texture.ScanLine(j - period), 3 * std::size_t(size));
            continue;
        }
        for (int i = 0; i < size; ++i, texel += 3)
            texel[0] = texel[1] = texel[2] = static_cast<std::uint8_t>(TestPatternTexel(pattern.Kind, size, i, j));
    }
    return texture;
}

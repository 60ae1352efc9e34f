// Feeds arbitrary text to ParseNumber and arbitrary doubles to FormatFixed.
// ParseNumber must give a finite number or throw "Floating point overflow";
// FormatFixed's two-decimal text must read back within half a hundredth.
#include "Errors.h"
#include "Numbers.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
[[noreturn]] void Fault(const char *what, const std::string &input)
{
    std::fprintf(stderr, "%s: \"%s\"\n", what, input.c_str());
    std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    try {
        if (!std::isfinite(ParseNumber(text)))
            Fault("ParseNumber gave a value that is not finite", text);
    } catch (const TexelError &error) {
        if (std::string(error.what()) != Messages::Overflow)
            Fault(error.what(), text);
    }

    if (size >= sizeof(double)) {
        double x;
        std::memcpy(&x, data, sizeof x);
        if (std::isfinite(x) && std::fabs(x) < 1e15) {
            const std::string fixed = FormatFixed(x, 0, 2);
            const double back = ParseNumber(fixed);
            // Rounding moves x by at most half a hundredth, and reading the
            // text back adds at most half an ulp of the result.
            const double slack = 0.005 + std::fabs(back) * 0x1p-52;
            if (std::fabs(back - x) > slack || std::signbit(back) != std::signbit(x))
                Fault("FormatFixed did not read back", fixed);
        }
    }
    return 0;
}

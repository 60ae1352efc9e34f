#include "Numbers.h"

#include "Errors.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {
bool IsDigit(char ch)
{
    return ch >= '0' && ch <= '9';
}

// The decimal value of `digits` (only '0'..'9', possibly empty), correctly
// rounded; empty gives 0.
double DigitsValue(const std::string &digits)
{
    if (digits.empty())
        return 0;
    double value = 0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (result.ec == std::errc::result_out_of_range)
        throw TexelError(Messages::Overflow);
    return value;
}

// The text read by the grammar of a well-formed number: blanks, an optional
// sign, digits with at most one point, an optional exponent, and the end.
struct ScannedNumber {
    bool wellFormed = false;
    bool negative = false;
    std::string digits;           // every mantissa digit, the point left out
    long long pointPosition = -1; // digits before the point, -1 without one
    long long exponent = 0;       // saturated far beyond any double's range
};

ScannedNumber Scan(const std::string &text)
{
    ScannedNumber number;
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && text[i] == ' ')
        ++i;

    if (i < n && (text[i] == '+' || text[i] == '-')) {
        number.negative = text[i] == '-';
        ++i;
    }
    const std::size_t mantissaStart = i;

    // The mantissa: digits with at most one point among them.
    while (i < n && (IsDigit(text[i]) || (text[i] == '.' && number.pointPosition < 0))) {
        if (text[i] == '.')
            number.pointPosition = static_cast<long long>(number.digits.size());
        else
            number.digits += text[i];
        ++i;
    }
    const bool hasMantissa = i > mantissaStart;

    // An optional exponent, kept apart so that a malformed one is ignored.
    bool wellFormed = hasMantissa;
    if (wellFormed && i < n && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        bool exponentNegative = false;
        if (j < n && (text[j] == '+' || text[j] == '-')) {
            exponentNegative = text[j] == '-';
            ++j;
        }
        const std::size_t exponentDigits = j;
        long long exponent = 0;
        while (j < n && IsDigit(text[j])) {
            // Saturate: far beyond any double's range either way.
            if (exponent < 100000000)
                exponent = exponent * 10 + (text[j] - '0');
            ++j;
        }
        if (j == exponentDigits)
            wellFormed = false;
        number.exponent = exponentNegative ? -exponent : exponent;
        i = j;
    }
    if (i != n)
        wellFormed = false;
    number.wellFormed = wellFormed;
    return number;
}
} // namespace

bool IsWellFormedNumber(const std::string &text)
{
    return Scan(text).wellFormed;
}

double ParseNumber(const std::string &text)
{
    const ScannedNumber scanned = Scan(text);
    const std::string &digits = scanned.digits;
    const bool negative = scanned.negative;
    const long long pointPosition = scanned.pointPosition;
    const long long exponent = scanned.exponent;

    if (!scanned.wellFormed)
        return DigitsValue(digits);

    // Well formed: the value of digits * 10^(exponent - digits after the point).
    const std::size_t firstNonZero = digits.find_first_not_of('0');
    if (firstNonZero == std::string::npos)
        return negative ? -0.0 : 0.0;
    const long long integerDigits = pointPosition < 0 ? static_cast<long long>(digits.size()) : pointPosition;
    const long long scale = exponent - (static_cast<long long>(digits.size()) - integerDigits);
    // Decimal magnitude of the leading digit, to tell overflow from underflow.
    const long long magnitude = scale + static_cast<long long>(digits.size() - firstNonZero) - 1;
    if (magnitude > 400)
        throw TexelError(Messages::Overflow);
    if (magnitude < -400)
        return negative ? -0.0 : 0.0;

    const std::string normal = digits.substr(firstNonZero) + "e" + std::to_string(scale);
    double value = 0;
    const auto result = std::from_chars(normal.data(), normal.data() + normal.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        if (magnitude > 0)
            throw TexelError(Messages::Overflow);
        value = 0;
    }
    return negative ? -value : value;
}

std::string FormatFixed(double x, int width, int decimals)
{
    const bool negative = std::signbit(x);
    std::string text;
    if (std::isnan(x)) {
        text = "NAN";
    } else if (std::isinf(x)) {
        text = negative ? "-INF" : "INF";
    } else {
        if (decimals < 0)
            decimals = 0;
        // The magnitude's exact decimal expansion (every double has one of at
        // most 1074 fractional digits), then rounded by hand: up exactly when
        // the first dropped digit is 5 or more, which rounds halves away from 0.
        const int exact = decimals + 1080;
        std::vector<char> buffer(static_cast<std::size_t>(exact) + 330);
        // to_chars writes the point whatever the C library's locale (printf
        // would write a comma under a German LC_NUMERIC).
        const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(x),
                                           std::chars_format::fixed, exact);
        std::string full(buffer.data(), written.ptr);
        const std::size_t point = full.find('.');
        std::string kept = full.substr(0, point) + full.substr(point + 1, static_cast<std::size_t>(decimals));
        if (full[point + 1 + static_cast<std::size_t>(decimals)] >= '5') {
            std::size_t k = kept.size();
            while (k > 0 && kept[k - 1] == '9')
                kept[--k] = '0';
            if (k == 0)
                kept.insert(kept.begin(), '1');
            else
                ++kept[k - 1];
        }
        const std::size_t integerDigits = kept.size() - static_cast<std::size_t>(decimals);
        const std::size_t firstNonZero = kept.find_first_not_of('0');
        const std::size_t integerStart = std::min(firstNonZero, integerDigits - 1); // at least one digit
        if (negative)
            text.push_back('-');
        text.append(kept, integerStart, integerDigits - integerStart);
        if (decimals > 0) {
            text.push_back('.');
            text.append(kept, integerDigits, std::string::npos);
        }
    }
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    return text;
}

#pragma once

#include <string>

// Text of an edit field to a number, leniently. Well-formed text (blanks, an
// optional sign, digits with at most one point, an optional exponent) gives its
// value: "-0.1" gives -0.1, "1E-2" gives 0.01. Other text gives the whole number
// made of the mantissa digits read before the first character that does not
// fit, without sign or exponent: "2,5" gives 2, "12.5x" gives 125, "abc" gives 0.
// Only a value beyond the range of a double fails: "Floating point overflow".
double ParseNumber(const std::string &text);

// Whether the text is a well-formed number in ParseNumber's sense, the only
// kind whose value ParseNumber gives as written: " -0.1", "1E-2", ".5", "5."
// and "." are; "", "2,5", "-0.1 " (a trailing blank), "1e" and "+" are not.
bool IsWellFormedNumber(const std::string &text);

// A number as fixed-point text: the magnitude rounded to `decimals` places,
// halves away from zero, a "-" for a negative number or negative zero, padded
// with blanks in front to `width` characters and never cut.
// FormatFixed(30, 3, 0) gives " 30"; FormatFixed(-0.1, 4, 2) gives "-0.10".
std::string FormatFixed(double x, int width, int decimals);

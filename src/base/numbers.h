#pragma once
// The two number conversions shared by the screen and every file field.

#include <string>
#include <string_view>

namespace larder {

// Decimal digits with a leading blank for n >= 0 and "-" for negative n.
std::string formatNumber(long n);

// The value of a text as a real: blanks, tabs and line feeds are skipped
// anywhere; an optional sign, digits, a decimal point with digits and an
// exponent introduced by E or D; it stops at the first other character.
// A text without digits gives 0.
double parseReal(std::string_view text);

// parseReal rounded to the nearest whole number, halves away from zero.
// Throws BasicError(6, Overflow) outside -32768..32767.
int parseNumber(std::string_view text);

// Rounds a real as parseNumber does (error 6 outside the 16-bit range).
int roundToWhole(double value);

}  // namespace larder

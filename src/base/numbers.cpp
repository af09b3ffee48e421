/*
 * Converts between numbers and their text. parseNumber chains two steps: parseReal cleans the text
 * and reads it as a double, then roundToWhole rounds it and refuses what 16 bits cannot hold. So
 * "1 2.5D1" is copied as 12.5e1 and gives 125.
 */
#include "base/numbers.h"

#include <cmath>
#include <cstdlib>

#include "base/error.h"

namespace larder {

std::string formatNumber(long n) {
  std::string digits = std::to_string(n < 0 ? -n : n);
  return (n < 0 ? "-" : " ") + digits;
}

double parseReal(std::string_view text) {
  // Collect the number's characters without the skipped white space, then let
  // strtod do the decimal conversion so that rounding is the library's.
  std::string number;
  std::size_t i = 0;
  auto skip = [&] {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
  };
  auto isDigit = [&] { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
  skip();
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) number += text[i++];
  bool anyDigit = false;
  for (skip(); isDigit(); skip()) {
    number += text[i++];
    anyDigit = true;
  }
  if (i < text.size() && text[i] == '.') {
    number += text[i++];
    for (skip(); isDigit(); skip()) {
      number += text[i++];
      anyDigit = true;
    }
  }
  // Tested before the exponent, so a lone sign, a lone point or E5 gives 0.
  if (!anyDigit) return 0.0;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    std::string exponent = "e";
    ++i;
    skip();
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) exponent += text[i++];
    bool expDigit = false;
    for (skip(); isDigit(); skip()) {
      exponent += text[i++];
      expDigit = true;
    }
    // A marker with no digits after it is dropped: 12E reads as 12.
    if (expDigit) number += exponent;
  }
  return std::strtod(number.c_str(), nullptr);
}

int roundToWhole(double value) {
  // 1E999 arrives here as infinity.
  if (!std::isfinite(value)) throw BasicError(kOverflow);
  double rounded = std::round(value);  // halves away from zero
  // Checked after rounding: 32767.4 becomes 32767 and passes, 32767.5 becomes 32768 and overflows.
  if (rounded < -32768.0 || rounded > 32767.0) throw BasicError(kOverflow);
  return static_cast<int>(rounded);
}

int parseNumber(std::string_view text) {
  return roundToWhole(parseReal(text));
}

}  // namespace larder

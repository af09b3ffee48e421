/*
 * Pins how numbers are written and read as text: the sign column on output, and on input the
 * lenient parsing, the rounding to whole numbers and the 16-bit limits.
 */
#include "base/numbers.h"

#include <gtest/gtest.h>

#include "base/error.h"
#include "support/test_helpers.h"

namespace larder {
namespace {

using testing::errorOf;

TEST(FormatNumber, LeadsWithABlankOrAMinus) {
  EXPECT_EQ(formatNumber(0), " 0");
  EXPECT_EQ(formatNumber(57), " 57");
  EXPECT_EQ(formatNumber(-57), "-57");
  EXPECT_EQ(formatNumber(32767), " 32767");
}

// Blanks, tabs and line ends are skipped even between digits, and parsing stops at the first
// character that does not fit. Halves round away from zero: 2.5 gives 3, -2.5 gives -3, and 25E-1
// is 2.5 and so 3.
TEST(ParseNumber, ReadsTheFieldsOfABook) {
  struct Case {
    const char* text;
    int value;
  };
  const Case cases[] = {
      {"   12", 12},      {"     ", 0},     {"", 0},
      {"abc", 0},         {"12abc", 12},    {" - 5", -5},
      {"+7", 7},          {"1 2", 12},      {"1\t2\n3", 123},
      {"2.5", 3},         {"-2.5", -3},     {"2.49", 2},
      {"1E2", 100},       {"1d2", 100},     {"1.5E+1", 15},
      {"25E-1", 3},       {"32767", 32767}, {"-32768", -32768},
      {"32767.4", 32767}, {".5", 1},        {"7,5", 7},
      {"  57 \r\n", 57},  {"1E", 1},        {"-", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(parseNumber(c.text), c.value) << '"' << c.text << '"';
}

// The limit applies after rounding: 32767.4 above still fits as 32767, but 32767.5 becomes 32768
// and fails. 1E400, too large even for a double, has to give the same error.
TEST(ParseNumber, OutsideSixteenBitsIsAnOverflow) {
  for (const char* text : {"32768", "-32769", "32767.5", "1E10", "1E400"}) {
    EXPECT_EQ(errorOf([&] { parseNumber(text); }), 6) << text;
  }
}

}  // namespace
}  // namespace larder

#pragma once
// Pictures of the screen for the tests: its characters as UTF-8 glyphs and
// its colours as the letters of a key, one line a row, so that a test shows
// the screen it expects; and a comparison that, when they differ, prints the
// expected and the actual picture row by row with the rows that differ marked.
//
//   EXPECT_PICTURE(screenPicture(screen), R"(
//   A  First choice
//   ...
//   )");
//
// The newline right after R"( only starts the picture on a line of its own:
// it is not part of the picture.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen.h"

namespace larder::testing {

// Row r of the screen as UTF-8 glyphs (code 0 as a blank), columns from..to.
std::string screenRow(const Screen& screen, int r, int from = 1, int to = Screen::kColumns);
// The colour bytes of row r, two hex digits a cell, columns from..to.
std::string screenColours(const Screen& screen, int r, int from = 1, int to = Screen::kColumns);

// Rows from..to of the screen as glyphs, each ended by a newline, trailing
// blanks removed.
std::string screenPicture(const Screen& screen, int fromRow = 1, int toRow = Screen::kRows);

// The picture of a blank screen, as EXPECT_PICTURE expects it.
inline const std::string kBlankScreen = std::string(Screen::kRows + 1, '\n');

// The letter that stands for a colour byte in a picture of colours.
struct ColourLetter {
  char letter;
  std::uint8_t colour;
};
// A test's key to its picture of colours, e.g. {{' ', 0x07}, {'Y', 0x1E}}.
using ColourKey = std::vector<ColourLetter>;

// Rows from..to of the screen with each cell's colour byte shown as its
// letter in the key, and as '?' when the key has none (screenColours gives
// the byte); each row ended by a newline, trailing blanks removed, so the
// key's blank is best given to the colour most cells have.
std::string colourPicture(const Screen& screen, const ColourKey& key, int fromRow = 1,
                          int toRow = Screen::kRows);

// Whether the actual picture is the expected one, expected written as a raw
// string that begins with a newline (see above). For EXPECT_PICTURE.
::testing::AssertionResult samePicture(const char* actualExpression, const char* expectedExpression,
                                       std::string_view actual, std::string_view expected);

}  // namespace larder::testing

// Expects the picture (a string) to be the expected one, written as a raw
// string that begins with a newline.
#define EXPECT_PICTURE(actual, expected) \
  EXPECT_PRED_FORMAT2(::larder::testing::samePicture, actual, expected)

/*
 * Checks the model of an 80 by 25 text screen, where each cell holds a character and a colour
 * byte. The tests place the cursor, set colours and print, then read back the cells and the
 * cursor; rows and columns count from 1. Row 25 stands apart: text can run on into it, but
 * scrolling leaves it alone. Table cases each use a new screen, so no cursor or colour carries
 * over.
 */
#include "console/screen.h"

#include <gtest/gtest.h>

#include <string>

#include "base/error.h"
#include "support/test_helpers.h"

namespace larder {
namespace {

using testing::errorOf;

// Reads the characters from one column to another, both included, and ignores their colours.
std::string rowText(const Screen& s, int row, int from = 1, int to = 80) {
  std::string out;
  for (int c = from; c <= to; ++c) out += static_cast<char>(s.cellChar(row, c));
  return out;
}

TEST(Screen, ColourByteHoldsForegroundBackgroundAndBlink) {
  struct Case {
    int fg, bg;
    std::uint8_t colour;
  };
  // The foreground's low four bits go in the low half, the background's three bits above them, and
  // a foreground of 16 or more sets the top bit. For 28 on 4: 28 - 16 = 12 gives 0x0C, 4 gives
  // 0x40 and blink adds 0x80, making 0xCC.
  const Case cases[] = {
      {7, 0, 0x07},  {15, 1, 0x1F}, {14, 4, 0x4E}, {28, 4, 0xCC},
      {31, 7, 0xFF}, {7, 12, 0x47},  // a background of 8-15 is taken as its low three bits
      {0, 15, 0x70},
  };
  for (const Case& c : cases) {
    Screen s;
    s.setColour(c.fg, c.bg);
    s.printText("x");
    EXPECT_EQ(s.cellColour(1, 1), c.colour) << c.fg << " on " << c.bg;
  }
}

TEST(Screen, ColoursOutOfRangeAreIllegalAndKeepTheOldValues) {
  struct Case {
    int fg, bg, border;
  };
  // Each case has one value just out of range. In the last, foreground and background are valid
  // and only the border is wrong, yet the old colours must stay: nothing is set until all three
  // have passed.
  const Case cases[] = {{32, 0, 0}, {-1, 0, 0}, {7, 16, 0}, {7, -1, 0}, {7, 0, 16}};
  for (const Case& c : cases) {
    Screen s;
    s.setColour(14, 1, 1);
    EXPECT_EQ(errorOf([&] { s.setColour(c.fg, c.bg, c.border); }), 5)
        << c.fg << "," << c.bg << "," << c.border;
    EXPECT_EQ(s.foreground(), 14);
    EXPECT_EQ(s.background(), 1);
  }
}

TEST(Screen, OmittedArgumentsKeepTheirValues) {
  Screen s;
  s.setColour(14, 1, 3);
  s.setColour(std::nullopt, 2);
  EXPECT_EQ(s.foreground(), 14);
  EXPECT_EQ(s.background(), 2);
  EXPECT_EQ(s.border(), 3);
  s.moveCursor(5, 9);
  s.moveCursor(std::nullopt, 20);
  EXPECT_EQ(s.cursorRow(), 5);
  EXPECT_EQ(s.cursorColumn(), 20);
  // Leaving the column out keeps it too; the cursor does not go back to column 1.
  s.moveCursor(7);
  EXPECT_EQ(s.cursorColumn(), 20);
  EXPECT_THROW(s.moveCursor(26, 1), BasicError);
  EXPECT_THROW(s.moveCursor(1, 81), BasicError);
}

TEST(Screen, ClearScreenBlanksInTheCurrentBackgroundAndHomesTheCursor) {
  Screen s;
  s.moveCursor(10, 10);
  s.printText("abc");
  s.setColour(15, 1);
  s.clearScreen();
  EXPECT_EQ(s.cellChar(10, 10), ' ');
  // The mask picks out the background bits, and blue, 1, stands there as 0x10. The last cell shows
  // that clearing reaches row 25.
  EXPECT_EQ(s.cellColour(25, 80) & 0x70, 0x10);
  EXPECT_EQ(s.cursorRow(), 1);
  EXPECT_EQ(s.cursorColumn(), 1);
}

TEST(Screen, TextWrapsAfterColumnEighty) {
  Screen s;
  s.moveCursor(3, 78);
  s.printText("abcde");
  EXPECT_EQ(rowText(s, 3, 78, 80), "abc");
  EXPECT_EQ(rowText(s, 4, 1, 2), "de");
  EXPECT_EQ(s.cursorRow(), 4);
  EXPECT_EQ(s.cursorColumn(), 3);
}

TEST(Screen, TextPastRowTwentyFourGoesOnInRowTwentyFiveWithoutScrolling) {
  Screen s;
  s.moveCursor(1, 1);
  s.printText("top");
  s.moveCursor(24, 1);
  // Fills row 24 to its last column, so the next character has to go to row 25. Row 1 keeping its
  // text shows that nothing scrolled.
  s.printText(std::string(80, '='));
  s.printText("x");
  EXPECT_EQ(rowText(s, 1, 1, 3), "top");
  EXPECT_EQ(rowText(s, 24, 1, 3), "===");
  EXPECT_EQ(s.cellChar(25, 1), 'x');
  EXPECT_EQ(s.cursorRow(), 25);
  EXPECT_EQ(s.cursorColumn(), 2);
}

TEST(Screen, ControlCodesActInsteadOfShowing) {
  struct Case {
    const char* name;
    std::string text;
    int row, column;   // where the cursor ends
    std::string row2;  // columns 1-6 of row 2
    // The number of bell codes in the text, which printText returns.
    int bells;
  };
  // Line feed and carriage return both start a new line, so "cd" ends at row 3, column 3. The
  // cursor codes move without erasing: after "abc" two steps left reach column 2, where X replaces
  // the b. The literal in "right" is split because b would otherwise be read as another hex digit
  // of the escape.
  const Case cases[] = {
      {"line feed", "ab\ncd", 3, 3, "ab    ", 0},
      {"carriage return", "ab\rcd", 3, 3, "ab    ", 0},
      {"right",
       "a\x1c"
       "b",
       2, 4, "a b   ", 0},
      {"left", "abc\x1d\x1dX", 2, 3, "aXc   ", 0},
      {"bell", "a\ab", 2, 3, "ab    ", 1},
  };
  for (const Case& c : cases) {
    Screen s;
    s.moveCursor(2, 1);
    int bells = s.printText(c.text);
    EXPECT_EQ(s.cursorRow(), c.row) << c.name;
    EXPECT_EQ(s.cursorColumn(), c.column) << c.name;
    EXPECT_EQ(rowText(s, 2, 1, 6), c.row2) << c.name;
    EXPECT_EQ(bells, c.bells) << c.name;
  }
  Screen s;
  s.moveCursor(5, 5);
  // Code 12 clears the screen and homes the cursor, so "new" lands in row 1 and "old" is gone.
  s.printText("old\x0cnew");
  EXPECT_EQ(rowText(s, 1, 1, 3), "new");
  EXPECT_EQ(rowText(s, 5, 5, 7), "   ");
}

TEST(Screen, CursorMovesCrossRowEnds) {
  Screen s;
  s.moveCursor(2, 80);
  s.printText("\x1c");
  EXPECT_EQ(s.cursorRow(), 3);
  EXPECT_EQ(s.cursorColumn(), 1);
  s.printText("\x1d");
  EXPECT_EQ(s.cursorRow(), 2);
  EXPECT_EQ(s.cursorColumn(), 80);
  // At the top left corner there is no cell before, so a step left stays put.
  s.moveCursor(1, 1);
  s.printText("\x1d");
  EXPECT_EQ(s.cursorRow(), 1);
  EXPECT_EQ(s.cursorColumn(), 1);
}

TEST(Screen, PrintLineScrollsRowsOneToTwentyFourOnly) {
  Screen s;
  s.moveCursor(1, 1);
  s.printText("first");
  s.moveCursor(25, 1);
  s.printText("keys");
  s.moveCursor(24, 1);
  s.printLine("last");
  EXPECT_EQ(s.cursorRow(), 24);
  EXPECT_EQ(s.cursorColumn(), 1);
  // The line was written on row 24 and moved up by its own line end, which also pushed row 1 off
  // the top.
  EXPECT_EQ(rowText(s, 23, 1, 4), "last");
  EXPECT_EQ(rowText(s, 24, 1, 4), "    ");
  EXPECT_EQ(rowText(s, 25, 1, 4), "keys");
  EXPECT_NE(rowText(s, 1, 1, 5), "first");
  // A new line on row 25 stays on row 25 and scrolls nothing.
  s.moveCursor(25, 10);
  s.printLine("");
  EXPECT_EQ(s.cursorRow(), 25);
  EXPECT_EQ(rowText(s, 25, 1, 4), "keys");
}

TEST(Screen, PrintLineAfterAFullRowStartsOneNewLine) {
  Screen s;
  s.moveCursor(3, 1);
  // Eighty characters already fill the row, so the line end must not add a second new line: the
  // cursor belongs on row 4, not row 5.
  s.printLine(std::string(80, '-'));
  EXPECT_EQ(s.cursorRow(), 4);
  EXPECT_EQ(s.cursorColumn(), 1);
}

TEST(Screen, CellsReadBackWhatIsShown) {
  Screen s;
  s.setColour(30, 4);
  s.moveCursor(12, 40);
  s.printText("\xcd");
  EXPECT_EQ(s.cellChar(12, 40), 0xCD);
  // 30 is 16 + 14, so blink gives 0x80, background 4 gives 0x40 and 14 gives 0x0E: 0xCE in all.
  EXPECT_EQ(s.cellColour(12, 40), 0xCE);
}

}  // namespace
}  // namespace larder

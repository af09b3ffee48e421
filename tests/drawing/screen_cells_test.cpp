/*
 * Checks three routines that work on the screen's cells and leave the cursor where it was:
 * writeCells draws a byte string with colour and run codes, scrollRect moves rows inside a
 * rectangle, and blankRect clears one. Each test fills the whole screen with known characters,
 * runs one case and compares a few cells, so that both the change and its untouched surroundings
 * show. writeCells counts column and row from 0, while the rectangles and the checks count from 1.
 */
#include "drawing/screen_cells.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scenario.h"

namespace larder {
namespace {

using testing::Scenario;

// The codes in text are FF and a colour byte, 7F with a count and a character, and 1F for the end.
// Drawing starts in colour 07, whatever the console's colour is.
struct CellsCase {
  const char* name;
  // Literals are split where a hex escape comes before a character that is also a hex digit:
  // "\x1E" "AB" written as one would be read as a single escape.
  std::string text;
  // 0 changes the colours for a monochrome display: 4E and CE both become 70, 19 becomes 1F, 99
  // becomes 9F, and 07 stays.
  int colourDisplay = 1;
  // Column 75 and row 4 mean column 76 of row 5: of ten characters, five fit there and five go on
  // at the start of row 6.
  int column = 0, row = 0;  // where the text starts, counted from 0
  int checkRow;             // the cells checked, counted from 1
  int checkFrom, checkTo;
  std::string shown;
  std::string colours;
};

// Bytes that belong to a code are taken as they are: in FF 1F a 7F 02 1F b 1F the first 1F is a
// colour, the second the character to repeat, and only the last ends the text. A code cut off by
// the end of the text draws nothing. What runs past column 80 of row 25 is dropped and does not
// wrap to row 1.
TEST(WriteCells, DrawsCharactersColoursAndRuns) {
  const std::vector<CellsCase> cases = {
      {.name = "only the end byte",
       .text = "\x1F",
       .checkRow = 1,
       .checkFrom = 1,
       .checkTo = 3,
       .shown = "...",
       .colours = "020202"},
      {.name = "colour applies to what follows",
       .text = "\xFF\x1E"
               "AB\xFF\x07"
               "C\x1F",
       .checkRow = 1,
       .checkFrom = 1,
       .checkTo = 4,
       .shown = "ABC.",
       .colours = "1E1E0702"},
      {.name = "a run of 40",
       .text = "\x7F\x28\xC4x\x1F",
       .checkRow = 1,
       .checkFrom = 39,
       .checkTo = 42,
       .shown = "──x.",
       .colours = "07070702"},
      {.name = "wraps to the next row",
       .text = "0123456789\x1F",
       .column = 75,
       .row = 4,
       .checkRow = 5,
       .checkFrom = 76,
       .checkTo = 80,
       .shown = "01234",
       .colours = "0707070707"},
      {.name = "the wrapped part",
       .text = "0123456789\x1F",
       .column = 75,
       .row = 4,
       .checkRow = 6,
       .checkFrom = 1,
       .checkTo = 6,
       .shown = "56789.",
       .colours = "070707070702"},
      {.name = "a run past the right edge",
       .text = "\x7F\x0A=\x1F",
       .column = 75,
       .checkRow = 2,
       .checkFrom = 1,
       .checkTo = 6,
       .shown = "=====.",
       .colours = "070707070702"},
      {.name = "operands may be the end byte",
       .text = "\xFF\x1F"
               "a\x7F\x02\x1F"
               "b\x1F",
       .checkRow = 1,
       .checkFrom = 1,
       .checkTo = 5,
       .shown = "a▼▼b.",
       .colours = "1F1F1F1F02"},
      {.name = "text ends inside a code",
       .text = "a\xFF",
       .checkRow = 1,
       .checkFrom = 1,
       .checkTo = 2,
       .shown = "a.",
       .colours = "0702"},
      {.name = "text ends inside a run",
       .text = "a\x7F\x05",
       .checkRow = 1,
       .checkFrom = 1,
       .checkTo = 2,
       .shown = "a.",
       .colours = "0702"},
      {.name = "nothing past the last cell",
       .text = "abc\x1F",
       .column = 78,
       .row = 24,
       .checkRow = 25,
       .checkFrom = 79,
       .checkTo = 80,
       .shown = "ab",
       .colours = "0707"},
      {.name = "nothing past the last cell, first row kept",
       .text = "abc\x1F",
       .column = 78,
       .row = 24,
       .checkRow = 1,
       .checkFrom = 1,
       .checkTo = 1,
       .shown = ".",
       .colours = "02"},
      {.name = "monochrome",
       .text = "\xFF\x4E"
               "a\xFF\x19"
               "b\xFF\x07"
               "c\xFF\xCE"
               "d\xFF\x99"
               "e\x1F",
       .colourDisplay = 0,
       .checkRow = 1,
       .checkFrom = 1,
       .checkTo = 5,
       .shown = "abcde",
       .colours = "701F07709F"},
      {.name = "colour display keeps colours",
       .text = "\xFF\x4E"
               "a\xFF\x19"
               "b\x1F",
       .checkRow = 1,
       .checkFrom = 1,
       .checkTo = 2,
       .shown = "ab",
       .colours = "4E19"},
  };
  for (const CellsCase& c : cases) {
    SCOPED_TRACE(c.name);
    Scenario s;
    s.console.setColour(2, 0);
    for (int r = 1; r <= 25; ++r) {
      // A cell that writeCells leaves alone reads back as a dot in 02.
      for (int col = 1; col <= 80; ++col) s.console.screen().putCell(r, col, Cell{'.', 2});
    }
    // This colour and the cursor below must come through unchanged; 5 on 3 reads back as 0x35.
    s.console.setColour(5, 3);
    s.console.moveCursor(12, 34);
    writeCells(s.console.screen(), c.text, c.colourDisplay, c.column, c.row);
    EXPECT_EQ(s.row(c.checkRow, c.checkFrom, c.checkTo), c.shown);
    EXPECT_EQ(s.colours(c.checkRow, c.checkFrom, c.checkTo), c.colours);
    EXPECT_EQ(s.console.cursorRow(), 12);
    EXPECT_EQ(s.console.cursorColumn(), 34);
    EXPECT_EQ(s.console.screen().currentColour(), 0x35);
  }
}

struct ScrollCase {
  const char* name;
  int top, left, bottom, right, mode, lines, fill;
  // Column 40 (inside every rectangle) row by row: the row's letter, or '_'
  // for a blank.
  std::string column40;
  // This is fill with its two halves swapped: 4 gives 0x40 and 0x14 gives 0x41.
  std::uint8_t blankColour;
};

// Up 3 in rows 18 to 23 drops R, S and T, moves U, V and W to rows 18 to 20 and blanks 21 to 23. A
// count of 0, or one that reaches the height (2 lines in rows 24 and 25), blanks the whole
// rectangle.
TEST(ScreenRect, ScrollsOrBlanksOnlyTheRectangle) {
  // Row r is filled with rows[r - 1], A in row 1 to Y in row 25, so a letter tells which row it
  // came from.
  const std::string rows = "ABCDEFGHIJKLMNOPQRSTUVWXY";
  // What a case does to its rectangle: blank it, or scroll it up or down.
  constexpr int kBlank = 0, kUp = 1, kDown = 2;
  const std::vector<ScrollCase> cases = {
      {.name = "up one line",
       .top = 3,
       .left = 1,
       .bottom = 22,
       .right = 80,
       .mode = kUp,
       .lines = 1,
       .fill = 0,
       .column40 = "ABDEFGHIJKLMNOPQRSTUV_WXY",
       .blankColour = 0x00},
      {.name = "down two lines",
       .top = 3,
       .left = 21,
       .bottom = 22,
       .right = 80,
       .mode = kDown,
       .lines = 2,
       .fill = 0,
       .column40 = "AB__CDEFGHIJKLMNOPQRSTWXY",
       .blankColour = 0x00},
      {.name = "up three lines",
       .top = 18,
       .left = 20,
       .bottom = 23,
       .right = 80,
       .mode = kUp,
       .lines = 3,
       .fill = 0,
       .column40 = "ABCDEFGHIJKLMNOPQUVW___XY",
       .blankColour = 0x00},
      {.name = "blank mode ignores lines",
       .top = 1,
       .left = 1,
       .bottom = 23,
       .right = 80,
       .mode = kBlank,
       .lines = 5,
       .fill = 0,
       .column40 = "_______________________XY",
       .blankColour = 0x00},
      {.name = "lines 0 blanks",
       .top = 3,
       .left = 1,
       .bottom = 22,
       .right = 80,
       .mode = kUp,
       .lines = 0,
       .fill = 4,
       .column40 = "AB____________________WXY",
       .blankColour = 0x40},
      {.name = "lines not less than the height",
       .top = 24,
       .left = 1,
       .bottom = 25,
       .right = 80,
       .mode = kDown,
       .lines = 2,
       .fill = 4,
       .column40 = "ABCDEFGHIJKLMNOPQRSTUVW__",
       .blankColour = 0x40},
      {.name = "unknown mode blanks",
       .top = 1,
       .left = 1,
       .bottom = 1,
       .right = 80,
       .mode = 7,
       .lines = 1,
       .fill = 4,
       .column40 = "_BCDEFGHIJKLMNOPQRSTUVWXY",
       .blankColour = 0x40},
      {.name = "fill halves swapped",
       .top = 10,
       .left = 1,
       .bottom = 10,
       .right = 80,
       .mode = kBlank,
       .lines = 0,
       .fill = 0x14,
       .column40 = "ABCDEFGHI_KLMNOPQRSTUVWXY",
       .blankColour = 0x41},
  };
  for (const ScrollCase& c : cases) {
    SCOPED_TRACE(c.name);
    Scenario s;
    for (int r = 1; r <= 25; ++r) {
      for (int col = 1; col <= 80; ++col) {
        // 0x1E differs from every blankColour, so a blank that kept the old colour is caught.
        s.console.screen().putCell(r, col, Cell{static_cast<std::uint8_t>(rows[r - 1]), 0x1E});
      }
    }
    s.console.moveCursor(7, 7);
    const Rect rect{c.top, c.left, c.bottom, c.right};
    // The test picks the function: modes 1 and 2 scroll, while 0 and 7 go to blankRect, which
    // takes no line count.
    if (c.mode == 1 || c.mode == 2) {
      scrollRect(s.console.screen(), rect,
                 c.mode == 1 ? ScrollDirection::kUp : ScrollDirection::kDown, c.lines, c.fill);
    } else {
      blankRect(s.console.screen(), rect, c.fill);
    }
    std::string column40;
    for (int r = 1; r <= 25; ++r) {
      std::uint8_t ch = s.console.cellChar(r, 40);
      column40 += ch == ' ' ? '_' : static_cast<char>(ch);
      if (ch == ' ') {
        EXPECT_EQ(s.console.cellColour(r, 40), c.blankColour) << "row " << r;
      }
      // Outside the rectangle nothing changes.
      if (c.left > 1) {
        // A rectangle from column 1 has no cell to its left, and all of them reach column 80, so
        // there is none to check on the right.
        EXPECT_EQ(s.console.cellChar(r, c.left - 1), rows[r - 1]) << "row " << r;
      }
    }
    EXPECT_EQ(column40, c.column40);
    EXPECT_EQ(s.console.cursorRow(), 7);
    EXPECT_EQ(s.console.cursorColumn(), 7);
  }
}

}  // namespace
}  // namespace larder

#include "drawing/screen_cells.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scenario.h"

namespace larder {
namespace {

using testing::Scenario;

struct CellsCase {
  const char* name;
  std::string text;
  int colourDisplay;
  int column, row;  // counted from 0
  int checkRow;     // counted from 1
  int checkFrom, checkTo;
  std::string shown;
  std::string colours;
};

TEST(WriteCells, DrawsCharactersColoursAndRuns) {
  const std::vector<CellsCase> cases = {
      {"only the end byte", "\x1F", 1, 0, 0, 1, 1, 3, "...", "020202"},
      {"colour applies to what follows",
       "\xFF\x1E"
       "AB\xFF\x07"
       "C\x1F",
       1, 0, 0, 1, 1, 4, "ABC.", "1E1E0702"},
      {"a run of 40", "\x7F\x28\xC4x\x1F", 1, 0, 0, 1, 39, 42, "──x.", "07070702"},
      {"wraps to the next row", "0123456789\x1F", 1, 75, 4, 5, 76, 80, "01234", "0707070707"},
      {"the wrapped part", "0123456789\x1F", 1, 75, 4, 6, 1, 6, "56789.", "070707070702"},
      {"a run past the right edge", "\x7F\x0A=\x1F", 1, 75, 0, 2, 1, 6, "=====.", "070707070702"},
      {"operands may be the end byte",
       "\xFF\x1F"
       "a\x7F\x02\x1F"
       "b\x1F",
       1, 0, 0, 1, 1, 5, "a▼▼b.", "1F1F1F1F02"},
      {"text ends inside a code", "a\xFF", 1, 0, 0, 1, 1, 2, "a.", "0702"},
      {"text ends inside a run", "a\x7F\x05", 1, 0, 0, 1, 1, 2, "a.", "0702"},
      {"nothing past the last cell", "abc\x1F", 1, 78, 24, 25, 79, 80, "ab", "0707"},
      {"nothing past the last cell, first row kept", "abc\x1F", 1, 78, 24, 1, 1, 1, ".", "02"},
      {"monochrome",
       "\xFF\x4E"
       "a\xFF\x19"
       "b\xFF\x07"
       "c\xFF\xCE"
       "d\xFF\x99"
       "e\x1F",
       0, 0, 0, 1, 1, 5, "abcde", "701F07709F"},
      {"colour display keeps colours",
       "\xFF\x4E"
       "a\xFF\x19"
       "b\x1F",
       1, 0, 0, 1, 1, 2, "ab", "4E19"},
  };
  for (const CellsCase& c : cases) {
    SCOPED_TRACE(c.name);
    Scenario s;
    s.console.setColour(2, 0);
    for (int r = 1; r <= 25; ++r) {
      for (int col = 1; col <= 80; ++col) s.console.screen().putCell(r, col, Cell{'.', 2});
    }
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
  std::uint8_t blankColour;
};

TEST(ScrollWindow, ScrollsOrBlanksOnlyTheRectangle) {
  const std::string rows = "ABCDEFGHIJKLMNOPQRSTUVWXY";
  const std::vector<ScrollCase> cases = {
      {"up one line", 3, 1, 22, 80, 1, 1, 0, "ABDEFGHIJKLMNOPQRSTUV_WXY", 0x00},
      {"down two lines", 3, 21, 22, 80, 2, 2, 0, "AB__CDEFGHIJKLMNOPQRSTWXY", 0x00},
      {"up three lines", 18, 20, 23, 80, 1, 3, 0, "ABCDEFGHIJKLMNOPQUVW___XY", 0x00},
      {"blank mode ignores lines", 1, 1, 23, 80, 0, 5, 0, "_______________________XY", 0x00},
      {"lines 0 blanks", 3, 1, 22, 80, 1, 0, 4, "AB____________________WXY", 0x40},
      {"lines not less than the height", 24, 1, 25, 80, 2, 2, 4, "ABCDEFGHIJKLMNOPQRSTUVW__", 0x40},
      {"unknown mode blanks", 1, 1, 1, 80, 7, 1, 4, "_BCDEFGHIJKLMNOPQRSTUVWXY", 0x40},
      {"fill halves swapped", 10, 1, 10, 80, 0, 0, 0x14, "ABCDEFGHI_KLMNOPQRSTUVWXY", 0x41},
  };
  for (const ScrollCase& c : cases) {
    SCOPED_TRACE(c.name);
    Scenario s;
    for (int r = 1; r <= 25; ++r) {
      for (int col = 1; col <= 80; ++col) {
        s.console.screen().putCell(r, col, Cell{static_cast<std::uint8_t>(rows[r - 1]), 0x1E});
      }
    }
    s.console.moveCursor(7, 7);
    const Rect rect{c.top, c.left, c.bottom, c.right};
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

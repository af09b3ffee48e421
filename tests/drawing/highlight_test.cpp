/*
 * Prints marked text through printHighlighted and reads the screen back to check where it lands
 * and in what colours. A caret is not shown: each one flips the foreground between 7 and 15 on
 * background 4. The text is centred on the cursor's row by its visible length, starting in column
 * 41 minus half of it, rounded down.
 */
#include "drawing/highlight.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scenario.h"

namespace larder {
namespace {

using testing::Scenario;

struct HighlightCase {
  const char* markup;
  int startColumn;
  std::string shown;    // the cells from startColumn on
  std::string colours;  // their colour bytes
  int colourAfter;      // the foreground left current
};

// "^PgUp^-Back" shows 9 characters and so starts in column 41 - 4 = 37, with four cells in 4F and
// five in 47. An unpaired caret leaves 15 current.
TEST(Highlight, CentresByVisibleLengthAndFlipsAtEveryCaret) {
  const std::vector<HighlightCase> cases = {
      {"plain", 39, "plain", "4747474747", 7},
      {"even", 39, "even", "47474747", 7},
      {"^PgUp^-Back", 37, "PgUp-Back", "4F4F4F4F4747474747", 7},
      {"a^bc", 40, "abc", "474F4F", 15},  // unpaired: the tail stays bright
      {"^key", 40, "key", "4F4F4F", 15},  // a caret first
      {"ab^", 40, "ab", "4747", 15},      // a caret last flips after printing
      {"x^^y", 40, "xy", "4747", 7},      // two carets together change nothing shown
      {"^", 41, "", "", 15},              // only carets: nothing shown
      {"", 41, "", "", 7},
  };
  for (const HighlightCase& c : cases) {
    SCOPED_TRACE(c.markup);
    Scenario s;
    s.console.setColour(2, 0);
    s.console.moveCursor(24, 1);
    s.console.printText(std::string(80, '.'));
    // Column 70 shows that only the cursor's row counts: the text still starts at its centred
    // column.
    s.console.moveCursor(24, 70);
    printHighlighted(s.console, c.markup);
    int visible = static_cast<int>(c.shown.size());
    int end = c.startColumn + visible;
    // With nothing shown the range would end before it starts.
    if (visible > 0) {
      EXPECT_EQ(s.row(24, c.startColumn, end - 1), c.shown);
      EXPECT_EQ(s.colours(24, c.startColumn, end - 1), c.colours);
    }
    EXPECT_EQ(s.row(24, 1, c.startColumn - 1), std::string(c.startColumn - 1, '.'));
    EXPECT_EQ(s.colours(24, c.startColumn - 1, c.startColumn - 1), "02");
    if (end <= 80) {
      EXPECT_EQ(s.row(24, end, 80), std::string(81 - end, '.'));
    }
    EXPECT_EQ(s.console.cursorRow(), 24);
    EXPECT_EQ(s.console.cursorColumn(), end);
    EXPECT_EQ(s.console.screen().foreground(), c.colourAfter);
    EXPECT_EQ(s.console.screen().background(), 4);
  }
}

TEST(Highlight, StartingColumnsForLongTexts) {
  for (auto [visible, column] :
       std::vector<std::pair<int, int>>{{16, 33}, {41, 21}, {44, 19}, {63, 10}, {79, 2}, {80, 1}}) {
    Scenario s;
    s.console.moveCursor(10, 5);
    // The two carets do not count: 16 visible characters start in column 41 - 8 = 33.
    printHighlighted(s.console, "^" + std::string(visible, 'w') + "^");
    EXPECT_EQ(s.console.cellChar(10, column), 'w') << visible;
    if (column > 1) {
      EXPECT_EQ(s.console.cellChar(10, column - 1), ' ') << visible;
    }
  }
}

TEST(Highlight, EightyOneCharactersWrapTheLastIntoTheNextRow) {
  Scenario s;
  s.console.moveCursor(10, 1);
  // 81 characters also start in column 1, as 41 - 40 = 1.
  printHighlighted(s.console, std::string(80, 'a') + "z");
  EXPECT_EQ(s.row(10), std::string(80, 'a'));
  EXPECT_EQ(s.text(11), "z");
}

}  // namespace
}  // namespace larder

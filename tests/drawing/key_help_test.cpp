/*
 * Checks the key-help line in both directions: the reader's state chooses the pieces, which are
 * drawn as marked text on row 25, and a click on that row is turned back into the key of the piece
 * under it. The tests set the reader's page, menu and search fields by hand, draw, and compare
 * cells and colours. For clicks, keyPieceAt looks a column up on the screen, and waitKeyOrClick
 * does the same for clicks that arrive as input.
 */
#include "drawing/key_help.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/highlight.h"
#include "state/screen_layout.h"
#include "support/scenario.h"

namespace larder {
namespace {

using testing::Scenario;

// The key help's pieces for the page the scenario's reader shows.
KeyHelpPieces piecesOf(const Reader& reader) {
  return pageKeyHelp(reader.nav.currentPage, reader.nav.contentsPage, reader.page.menuPage,
                     reader.search.searchHasHit);
}

// The pieces in their drawn order, carets included. The print piece is absent, as it is whenever
// find, contents and menu are all there.
constexpr const char* kAllPieces =
    "^+^-Find  ^Home^-Contents  ^Esc^-menu  ^PgUp^-Back  ^PgDn^-Next  ^End^-Quit";
// Each arrow is one byte and one cell, so a click can tell the two keys apart.
constexpr const char* kViewerPieces =
    "^PgUp^-Back  ^PgDn^-Forward  ^\x18\x19^-scroll up/down  ^ESC^-Return  ^*^-print";
constexpr const char* kShelfPieces = "^\x11\xC4\xD9^ or ^/^-Search  ^End^-Quit";

// column is 41 minus half the length of shown: 39 characters give 41 - 19 = 22.
struct KeyHelpCase {
  const char* name;
  int currentPage;
  int menuPage;
  bool searchHasHit;
  std::string shown;  // the visible text
  int column;         // where it starts
};

// Home-Contents appears off page 2, Esc-menu when menuPage is not 0, and +-Find after a hit. Only
// when all three are there does *-Print drop out, as on page 9 with menu 5 and a hit.
TEST(KeyHelp, PiecesFollowThePageAndTheLineIsCentred) {
  // The contents page is page 2 throughout.
  const std::vector<KeyHelpCase> cases = {
      {"contents page", 2, 0, false, "PgUp-Back  PgDn-Next  End-Quit  *-Print", 22},
      {"every piece but print", 9, 5, true,
       "+-Find  Home-Contents  Esc-menu  PgUp-Back  PgDn-Next  End-Quit", 10},
      {"menu away from contents", 9, 5, false,
       "Home-Contents  Esc-menu  PgUp-Back  PgDn-Next  End-Quit  *-Print", 9},
      {"away from contents", 9, 0, false, "Home-Contents  PgUp-Back  PgDn-Next  End-Quit  *-Print",
       14},
      {"a hit on the contents page", 2, 0, true, "+-Find  PgUp-Back  PgDn-Next  End-Quit  *-Print",
       18},
      {"a hit away from contents", 9, 0, true,
       "+-Find  Home-Contents  PgUp-Back  PgDn-Next  End-Quit  *-Print", 10},
      {"a hit and a menu on the contents page", 2, 5, true,
       "+-Find  Esc-menu  PgUp-Back  PgDn-Next  End-Quit  *-Print", 13},
  };
  for (const KeyHelpCase& c : cases) {
    SCOPED_TRACE(c.name);
    Scenario s;
    s.reader.nav.contentsPage = 2;
    s.reader.nav.currentPage = c.currentPage;
    s.reader.page.menuPage = c.menuPage;
    s.reader.search.searchHasHit = c.searchHasHit;
    // Old marks on both rows show that drawing clears the whole of each, not just the cells under
    // the text.
    for (int r : {24, 25}) {
      s.console.moveCursor(r, 1);
      s.console.printText(std::string(80, '#'));
    }
    drawKeyHelp(s.console, piecesOf(s.reader));
    int width = static_cast<int>(c.shown.size());
    // Column 22 and width 39 leave 21 blanks before the text and 81 - 22 - 39 = 20 after it.
    EXPECT_EQ(s.row(25),
              std::string(c.column - 1, ' ') + c.shown + std::string(81 - c.column - width, ' '));
    EXPECT_EQ(s.text(24), "");
    std::string red;
    for (int i = 0; i < 80; ++i) red += "40";
    EXPECT_EQ(s.colours(24), red);
    // The bar's red does not stay current: what is printed next comes out in 7 on 0.
    EXPECT_EQ(s.console.screen().foreground(), 7);
    EXPECT_EQ(s.console.screen().background(), 0);
  }
}

TEST(KeyHelp, KeyNamesAreBrightWhiteOnRed) {
  Scenario s;
  s.reader.nav.contentsPage = 2;
  s.reader.nav.currentPage = 2;
  drawKeyHelp(s.console, piecesOf(s.reader));
  // 'PgUp-Back  PgDn-Next  End-Quit  *-Print' from column 22; B marks bright.
  const std::string mask = "BBBB-----  BBBB-----  BBB-----  B------";
  std::string expected;
  for (int c = 1; c <= 80; ++c) {
    // i is the place in mask, so column 22 gives i = 0 and 4F. Blanks between the pieces belong to
    // the text and are 47, while the bar beside it is 40.
    int i = c - 22;
    bool inText = i >= 0 && i < static_cast<int>(mask.size());
    expected += !inText ? "40" : mask[i] == 'B' ? "4F" : "47";
  }
  EXPECT_EQ(s.colours(25), expected);
  EXPECT_EQ(s.text(25), std::string(21, ' ') + "PgUp-Back  PgDn-Next  End-Quit  *-Print");
}

TEST(KeyHelp, TextHoldsTheMarks) {
  Scenario s;
  s.reader.nav.contentsPage = 2;
  s.reader.nav.currentPage = 3;
  s.reader.page.menuPage = 7;
  s.reader.search.searchHasHit = true;
  EXPECT_EQ(keyHelpText(piecesOf(s.reader)),
            "^+^-Find  ^Home^-Contents  ^Esc^-menu  ^PgUp^-Back  ^PgDn^-Next  ^End^-Quit");
}

// The column where the text first stands on the key-help row, 0 for none.
int columnOf(const Screen& screen, std::string_view text) {
  // Raw cell bytes, one for each column, keep the index found one less than the column even where
  // the row holds arrow glyphs.
  std::string row;
  for (int c = 1; c <= Screen::kColumns; ++c) row += static_cast<char>(screen.cellChar(25, c));
  std::size_t at = row.find(text);
  return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

struct PieceCase {
  const char* markup;  // the key-help row
  std::string at;      // a text on it: the click goes to its first cell
  int offset;          // cells after that
  std::optional<Key> key;
};

// kAllPieces shows 63 characters from column 10, so End-Quit fills columns 65 to 72: offset 7 is
// its last cell and presses End, offset 8 is on the bar and presses nothing.
TEST(KeyHelp, AClickOnAPiecesNameOrLabelPressesItsKey) {
  const Key up = extendedKey(scan::kUp), down = extendedKey(scan::kDown);
  const PieceCase cases[] = {
      {.markup = kAllPieces, .at = "+-Find", .offset = 0, .key = ordinaryKey('+')},
      {.markup = kAllPieces, .at = "-Find", .offset = 3, .key = ordinaryKey('+')},
      {.markup = kAllPieces, .at = "Home", .offset = 2, .key = extendedKey(scan::kHome)},
      {.markup = kAllPieces, .at = "Contents", .offset = 7, .key = extendedKey(scan::kHome)},
      {.markup = kAllPieces, .at = "Esc", .offset = 0, .key = ordinaryKey(ascii::kEsc)},
      {.markup = kAllPieces, .at = "PgUp", .offset = 5, .key = extendedKey(scan::kPgUp)},
      {.markup = kAllPieces, .at = "PgDn", .offset = 3, .key = extendedKey(scan::kPgDn)},
      {.markup = kAllPieces, .at = "End-Quit", .offset = 7, .key = extendedKey(scan::kEnd)},
      // The blanks between pieces, and the bar beside them, press nothing.
      {.markup = kAllPieces, .at = "Find  Home", .offset = 4, .key = std::nullopt},
      {.markup = kAllPieces, .at = "Find  Home", .offset = 5, .key = std::nullopt},
      {.markup = kAllPieces, .at = "+-Find", .offset = -1, .key = std::nullopt},
      {.markup = kAllPieces, .at = "End-Quit", .offset = 8, .key = std::nullopt},
      // The viewer's arrows: each glyph its own key, their label none.
      {.markup = kViewerPieces, .at = "\x18\x19", .offset = 0, .key = up},
      {.markup = kViewerPieces, .at = "\x18\x19", .offset = 1, .key = down},
      {.markup = kViewerPieces, .at = "scroll", .offset = 0, .key = std::nullopt},
      {.markup = kViewerPieces, .at = "ESC-Return", .offset = 4, .key = ordinaryKey(ascii::kEsc)},
      {.markup = kViewerPieces, .at = "*-print", .offset = 2, .key = ordinaryKey('*')},
      // The shelf's: Enter's glyph, "or", then "/".
      {.markup = kShelfPieces, .at = "\x11\xC4\xD9", .offset = 1, .key = ordinaryKey(13)},
      {.markup = kShelfPieces, .at = " or", .offset = 2, .key = ordinaryKey(13)},
      {.markup = kShelfPieces, .at = "/-Search", .offset = 4, .key = ordinaryKey('/')},
      // A highlighted word that names no key.
      {.markup = "^Q^-Nothing", .at = "Q", .offset = 0, .key = std::nullopt},
  };
  for (const PieceCase& c : cases) {
    Scenario s;
    s.console.moveCursor(25, 1);
    // keyPieceAt gets no list of pieces, only the screen and a column, so the row has to be drawn
    // first, here in the bar's colours.
    s.console.setColour(kBarForeground, kBarBackground);
    printHighlighted(s.console, c.markup);
    int column = columnOf(s.console.screen(), c.at);
    // A text missing from the row would give column 0, and the offset would then point at an
    // unrelated cell.
    ASSERT_NE(column, 0) << c.at;
    EXPECT_EQ(keyPieceAt(s.console.screen(), column + c.offset), c.key)
        << c.markup << " at " << c.at << " + " << c.offset;
  }
}

TEST(KeyHelp, WaitKeyOrClickGivesAPiecesKeyAndOtherMouseEventsAsTheyAre) {
  Scenario s;
  drawKeyHelp(s.console, KeyHelpPieces{.find = false, .contents = true, .menu = false});
  int home = columnOf(s.console.screen(), "Home");
  // The same column as Home but on row 10: only the row keeps this click from becoming a key.
  const Key elsewhere = mouseKey({MouseAction::kClick, 10, home});
  const Key wheel = mouseKey({MouseAction::kWheelDown, 25, home});
  // All four events are queued before the first wait; each waitKeyOrClick takes one, in this
  // order.
  s.backend.key(mouseKey({MouseAction::kClick, 25, home})).key(elsewhere).key(wheel);
  s.backend.key(ordinaryKey('x'));
  EXPECT_EQ(waitKeyOrClick(s.console), extendedKey(scan::kHome));
  EXPECT_EQ(waitKeyOrClick(s.console), elsewhere);
  EXPECT_EQ(waitKeyOrClick(s.console), wheel);
  EXPECT_EQ(waitKeyOrClick(s.console), ordinaryKey('x'));

  // The waits for keys alone pass over every mouse event.
  s.backend.key(elsewhere).key(wheel).key(ordinaryKey('y'));
  // This one wait uses up both mouse events before it returns the y.
  EXPECT_EQ(s.console.waitKey(), ordinaryKey('y'));
}

}  // namespace
}  // namespace larder

#include "drawing/key_help.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scenario.h"

namespace larder {
namespace {

using testing::Scenario;

// The key help's pieces for the page the scenario's reader shows.
KeyHelpPieces piecesOf(const Reader& reader) {
  return pageKeyHelp(reader.nav.currentPage, reader.nav.contentsPage, reader.page.menuPage,
                     reader.search.searchHasHit);
}

struct KeyHelpCase {
  const char* name;
  int currentPage;
  int menuPage;
  bool searchHasHit;
  std::string shown;  // the visible text
  int column;         // where it starts
};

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
    for (int r : {24, 25}) {
      s.console.moveCursor(r, 1);
      s.console.printText(std::string(80, '#'));
    }
    drawKeyHelp(s.console, piecesOf(s.reader));
    int width = static_cast<int>(c.shown.size());
    EXPECT_EQ(s.row(25),
              std::string(c.column - 1, ' ') + c.shown + std::string(81 - c.column - width, ' '));
    EXPECT_EQ(s.text(24), "");
    std::string red;
    for (int i = 0; i < 80; ++i) red += "40";
    EXPECT_EQ(s.colours(24), red);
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

}  // namespace
}  // namespace larder

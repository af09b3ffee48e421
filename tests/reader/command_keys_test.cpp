// readCommandKey on its own: the page description is set by hand, so these
// cases need no book.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/keys.h"
#include "reader/page_loop.h"
#include "support/scenario.h"

namespace larder {
namespace {

using testing::Scenario;

constexpr int kContents = 4;
constexpr int kShown = 10;

// A text page 10 of a book whose contents page is 4.
void showTextPage(Scenario& s, int previous, int next, int menu) {
  s.reader.page.pageType = "T";
  s.reader.nav.currentPage = kShown;
  s.reader.nav.contentsPage = kContents;
  s.reader.page.previousPage = previous;
  s.reader.page.nextPage = next;
  s.reader.page.menuPage = menu;
}

struct MoveCase {
  const char* name;
  Key key;
  int previous, next, menu;
  int expectedPage;
  int expectedOutcome;
};

class PageMoves : public ::testing::TestWithParam<MoveCase> {};

TEST_P(PageMoves, KeyMovesToItsLinkOrTheContentsPage) {
  const MoveCase& c = GetParam();
  Scenario s;
  showTextPage(s, c.previous, c.next, c.menu);
  s.backend.key(c.key);
  CommandKey got = readCommandKey(s.reader);
  EXPECT_EQ(s.reader.nav.currentPage, c.expectedPage);
  EXPECT_EQ(static_cast<int>(got.keyOutcome), c.expectedOutcome);
}

const Key kSpace = ordinaryKey(' ');
const Key kBackspace = ordinaryKey(ascii::kBackspace);
const Key kEsc = ordinaryKey(ascii::kEsc);

INSTANTIATE_TEST_SUITE_P(
    Moves, PageMoves,
    ::testing::Values(
        MoveCase{"Space", kSpace, 9, 12, 3, 12, 1},
        MoveCase{"PgDn", extendedKey(scan::kPgDn), 9, 12, 3, 12, 1},
        MoveCase{"Down", extendedKey(scan::kDown), 9, 12, 3, 12, 1},
        MoveCase{"F2", extendedKey(scan::kF2), 9, 12, 3, 12, 1},
        MoveCase{"PgUp", extendedKey(scan::kPgUp), 9, 12, 3, 9, 1},
        MoveCase{"Up", extendedKey(scan::kUp), 9, 12, 3, 9, 1},
        MoveCase{"F1", extendedKey(scan::kF1), 9, 12, 3, 9, 1},
        MoveCase{"Backspace", kBackspace, 9, 12, 3, 3, 1}, MoveCase{"Esc", kEsc, 9, 12, 3, 3, 1},
        MoveCase{"Left", extendedKey(scan::kLeft), 9, 12, 3, 3, 1},
        MoveCase{"F3", extendedKey(scan::kF3), 9, 12, 3, 3, 1},
        MoveCase{"Home", extendedKey(scan::kHome), 9, 12, 3, kContents, 1},
        MoveCase{"F4", extendedKey(scan::kF4), 9, 12, 3, kContents, 1},
        // No link (0 or below): the contents page instead.
        MoveCase{"SpaceWithoutNext", kSpace, 9, 0, 3, kContents, 1},
        MoveCase{"PgUpWithoutPrevious", extendedKey(scan::kPgUp), 0, 12, 3, kContents, 1},
        MoveCase{"EscWithoutMenu", kEsc, 9, 12, 0, kContents, 1},
        MoveCase{"DownWithNegativeNext", extendedKey(scan::kDown), 9, -5, 3, kContents, 1},
        // A move to the page already shown draws nothing.
        MoveCase{"SpaceToItself", kSpace, 9, kShown, 3, kShown, -1},
        MoveCase{"F3ToItself", extendedKey(scan::kF3), 9, 12, kShown, kShown, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandKeys, MovesFromTheContentsPageWithoutLinksDrawNothing) {
  for (const Key& key : {kSpace, extendedKey(scan::kHome), extendedKey(scan::kPgUp), kEsc}) {
    Scenario s;
    showTextPage(s, 0, 0, 0);
    s.reader.nav.currentPage = kContents;
    s.backend.key(key);
    CommandKey got = readCommandKey(s.reader);
    EXPECT_EQ(s.reader.nav.currentPage, kContents);
    EXPECT_EQ(got.keyOutcome, KeyOutcome::kNothingToDraw);
  }
}

struct NonCommandCase {
  const char* name;
  Key key;
  int expectedOutcome;  // 0 no command, -1 a command that does nothing
};

class NonCommands : public ::testing::TestWithParam<NonCommandCase> {};

TEST_P(NonCommands, LeaveThePageAsItIs) {
  const NonCommandCase& c = GetParam();
  Scenario s;
  showTextPage(s, 9, 12, 3);
  s.reader.search.hitJustFound = true;
  s.backend.key(c.key);
  CommandKey got = readCommandKey(s.reader);
  EXPECT_EQ(static_cast<int>(got.keyOutcome), c.expectedOutcome);
  EXPECT_EQ(s.reader.nav.currentPage, kShown);
  EXPECT_EQ(got.keyText, c.key);
  // Any command clears the find-next message; a key that is none leaves it.
  EXPECT_EQ(s.reader.search.hitJustFound, c.expectedOutcome == 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, NonCommands,
                         ::testing::Values(NonCommandCase{"LetterX", ordinaryKey('x'), 0},
                                           NonCommandCase{"Digit", ordinaryKey('1'), 0},
                                           NonCommandCase{"Tab", ordinaryKey(ascii::kTab), 0},
                                           NonCommandCase{"Minus", ordinaryKey('-'), 0},
                                           // "+" before any search has found a page is no command.
                                           NonCommandCase{"PlusWithoutHit", ordinaryKey('+'), 0},
                                           NonCommandCase{"Right", extendedKey(scan::kRight), -1},
                                           NonCommandCase{"Ins", extendedKey(scan::kIns), -1},
                                           NonCommandCase{"Del", extendedKey(scan::kDel), -1},
                                           NonCommandCase{"F5", extendedKey(scan::kF5), -1},
                                           NonCommandCase{"F10", extendedKey(scan::kF10), -1},
                                           NonCommandCase{"Centre", extendedKey(scan::kCentre),
                                                          -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CommandKeys, SetsKindAndCodeOfTheKey) {
  Scenario s;
  showTextPage(s, 9, 12, 3);
  s.backend.key(extendedKey(scan::kPgDn));
  CommandKey got = readCommandKey(s.reader);
  EXPECT_TRUE(isExtended(got.keyText));
  EXPECT_EQ(keyCode(got.keyText), scan::kPgDn);

  s.backend.key(ordinaryKey('q'));
  got = readCommandKey(s.reader);
  EXPECT_FALSE(isExtended(got.keyText));
  EXPECT_EQ(keyCode(got.keyText), 'q');
}

TEST(CommandKeys, EnterOnAPageWithoutTargetWaitsForTheNextKey) {
  for (const char* type : {"T", "S"}) {
    Scenario s;
    showTextPage(s, 9, 12, 3);
    s.reader.page.pageType = type;
    s.reader.page.pageTarget = "NOTES.DOC";
    s.backend.key(ordinaryKey(ascii::kEnter)).key(extendedKey(scan::kF1));
    CommandKey got = readCommandKey(s.reader);
    EXPECT_EQ(keyCode(got.keyText), scan::kF1) << type;
    EXPECT_EQ(s.reader.nav.currentPage, 9) << type;
    EXPECT_TRUE(s.backend.scriptDone());
  }
}

TEST(CommandKeys, PutsTheCursorBackHidden) {
  Scenario s;
  showTextPage(s, 9, 12, 3);
  s.console.moveCursor(7, 33);
  s.console.showCursor(true);
  s.backend.key(ordinaryKey('x'));
  readCommandKey(s.reader);
  EXPECT_EQ(s.console.cursorRow(), 7);
  EXPECT_EQ(s.console.cursorColumn(), 33);
  EXPECT_FALSE(s.console.screen().cursorVisible());
}

}  // namespace
}  // namespace larder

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

// The contents page, the page shown and the default links 9, 12 and 3 are all different numbers,
// so the page a key arrives at tells which link it followed.
constexpr int kContents = 4;
constexpr int kShown = 10;

// A text page 10 of a book whose contents page is 4.
void showTextPage(Scenario& s, int previous, int next, int menu) {
  // Callers that need another type or current page must set it after this call, which overwrites
  // both.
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
  // Each case names only the link it changes; the others keep these values.
  int previous = 9, next = 12, menu = 3;  // the page's links
  int expectedPage;
  KeyOutcome expectedOutcome = KeyOutcome::kPageChanged;
};

class PageMoves : public ::testing::TestWithParam<MoveCase> {};

// Only the navigation state and the returned outcome are checked. readCommandKey sets the new page
// number, and drawing that page is left to its caller.
TEST_P(PageMoves, KeyMovesToItsLinkOrTheContentsPage) {
  const MoveCase& c = GetParam();
  Scenario s;
  showTextPage(s, c.previous, c.next, c.menu);
  s.backend.key(c.key);
  CommandKey got = readCommandKey(s.reader);
  EXPECT_EQ(s.reader.nav.currentPage, c.expectedPage);
  EXPECT_EQ(got.keyOutcome, c.expectedOutcome);
}

const Key kSpace = ordinaryKey(' ');
const Key kBackspace = ordinaryKey(ascii::kBackspace);
const Key kEsc = ordinaryKey(ascii::kEsc);

// The outcome depends on where the move ends, not on the key. With next = -5 there is no link, so
// Down goes to the contents page 4; that differs from 10 and counts as a change. With next = 10
// Space follows a valid link but stays on the page shown, so nothing needs drawing.
INSTANTIATE_TEST_SUITE_P(
    Moves, PageMoves,
    ::testing::Values(
        MoveCase{.name = "Space", .key = kSpace, .expectedPage = 12},
        MoveCase{.name = "PgDn", .key = extendedKey(scan::kPgDn), .expectedPage = 12},
        MoveCase{.name = "Down", .key = extendedKey(scan::kDown), .expectedPage = 12},
        MoveCase{.name = "F2", .key = extendedKey(scan::kF2), .expectedPage = 12},
        MoveCase{.name = "PgUp", .key = extendedKey(scan::kPgUp), .expectedPage = 9},
        MoveCase{.name = "Up", .key = extendedKey(scan::kUp), .expectedPage = 9},
        MoveCase{.name = "F1", .key = extendedKey(scan::kF1), .expectedPage = 9},
        MoveCase{.name = "Backspace", .key = kBackspace, .expectedPage = 3},
        MoveCase{.name = "Esc", .key = kEsc, .expectedPage = 3},
        MoveCase{.name = "Left", .key = extendedKey(scan::kLeft), .expectedPage = 3},
        MoveCase{.name = "F3", .key = extendedKey(scan::kF3), .expectedPage = 3},
        MoveCase{.name = "Home", .key = extendedKey(scan::kHome), .expectedPage = kContents},
        MoveCase{.name = "F4", .key = extendedKey(scan::kF4), .expectedPage = kContents},
        // No link (0 or below): the contents page instead.
        MoveCase{.name = "SpaceWithoutNext", .key = kSpace, .next = 0, .expectedPage = kContents},
        MoveCase{.name = "PgUpWithoutPrevious",
                 .key = extendedKey(scan::kPgUp),
                 .previous = 0,
                 .expectedPage = kContents},
        MoveCase{.name = "EscWithoutMenu", .key = kEsc, .menu = 0, .expectedPage = kContents},
        MoveCase{.name = "DownWithNegativeNext",
                 .key = extendedKey(scan::kDown),
                 .next = -5,
                 .expectedPage = kContents},
        // A move to the page already shown draws nothing.
        MoveCase{.name = "SpaceToItself",
                 .key = kSpace,
                 .next = kShown,
                 .expectedPage = kShown,
                 .expectedOutcome = KeyOutcome::kNothingToDraw},
        MoveCase{.name = "F3ToItself",
                 .key = extendedKey(scan::kF3),
                 .menu = kShown,
                 .expectedPage = kShown,
                 .expectedOutcome = KeyOutcome::kNothingToDraw}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandKeys, MovesFromTheContentsPageWithoutLinksDrawNothing) {
  for (const Key& key : {kSpace, extendedKey(scan::kHome), extendedKey(scan::kPgUp), kEsc}) {
    Scenario s;
    showTextPage(s, 0, 0, 0);
    // This must come after showTextPage, which sets page 10. With every link 0 the keys fall back
    // to the contents page, which is already shown, so 4 leads to 4 and no redraw is asked for.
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
  // The two outcomes both leave the page alone but differ in their effect on the find-next
  // message.
  KeyOutcome expectedOutcome;  // no command, or a command that does nothing
};

class NonCommands : public ::testing::TestWithParam<NonCommandCase> {};

TEST_P(NonCommands, LeaveThePageAsItIs) {
  const NonCommandCase& c = GetParam();
  Scenario s;
  showTextPage(s, 9, 12, 3);
  // Set before the key is read, so that the last check can tell a cleared flag from one that was
  // never set.
  s.reader.search.hitJustFound = true;
  s.backend.key(c.key);
  CommandKey got = readCommandKey(s.reader);
  EXPECT_EQ(got.keyOutcome, c.expectedOutcome);
  EXPECT_EQ(s.reader.nav.currentPage, kShown);
  // The key is handed back even when it is no command, so the caller can still look at it.
  EXPECT_EQ(got.keyText, c.key);
  // Any command clears the find-next message; a key that is none leaves it.
  EXPECT_EQ(s.reader.search.hitJustFound, c.expectedOutcome == KeyOutcome::kNoCommand);
}

// Extended keys without a function here count as commands that do nothing, so they clear the
// find-next message; the ordinary keys listed leave it. For "+" hitJustFound is true, yet the key
// is still no command: that flag alone does not enable the search for the next page.
INSTANTIATE_TEST_SUITE_P(
    Keys, NonCommands,
    ::testing::Values(
        NonCommandCase{
            .name = "LetterX", .key = ordinaryKey('x'), .expectedOutcome = KeyOutcome::kNoCommand},
        NonCommandCase{
            .name = "Digit", .key = ordinaryKey('1'), .expectedOutcome = KeyOutcome::kNoCommand},
        NonCommandCase{.name = "Tab",
                       .key = ordinaryKey(ascii::kTab),
                       .expectedOutcome = KeyOutcome::kNoCommand},
        NonCommandCase{
            .name = "Minus", .key = ordinaryKey('-'), .expectedOutcome = KeyOutcome::kNoCommand},
        // "+" before any search has found a page is no command.
        NonCommandCase{.name = "PlusWithoutHit",
                       .key = ordinaryKey('+'),
                       .expectedOutcome = KeyOutcome::kNoCommand},
        NonCommandCase{.name = "Right",
                       .key = extendedKey(scan::kRight),
                       .expectedOutcome = KeyOutcome::kNothingToDraw},
        NonCommandCase{.name = "Ins",
                       .key = extendedKey(scan::kIns),
                       .expectedOutcome = KeyOutcome::kNothingToDraw},
        NonCommandCase{.name = "Del",
                       .key = extendedKey(scan::kDel),
                       .expectedOutcome = KeyOutcome::kNothingToDraw},
        NonCommandCase{.name = "F5",
                       .key = extendedKey(scan::kF5),
                       .expectedOutcome = KeyOutcome::kNothingToDraw},
        NonCommandCase{.name = "F10",
                       .key = extendedKey(scan::kF10),
                       .expectedOutcome = KeyOutcome::kNothingToDraw},
        NonCommandCase{.name = "Centre",
                       .key = extendedKey(scan::kCentre),
                       .expectedOutcome = KeyOutcome::kNothingToDraw}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandKeys, SetsKindAndCodeOfTheKey) {
  Scenario s;
  showTextPage(s, 9, 12, 3);
  s.backend.key(extendedKey(scan::kPgDn));
  CommandKey got = readCommandKey(s.reader);
  EXPECT_TRUE(isExtended(got.keyText));
  // The code is a scan code for an extended key and a character code for an ordinary one. The two
  // ranges can overlap, so isExtended has to be asked before the number is interpreted.
  EXPECT_EQ(keyCode(got.keyText), scan::kPgDn);

  // PgDn has already moved to page 12, but the page record still holds the links of page 10,
  // because reading a key does not load a page.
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
    // A target alone is not enough: with type "T" or "S" Enter is ignored even though a file is
    // named.
    s.reader.page.pageTarget = "NOTES.DOC";
    s.backend.key(ordinaryKey(ascii::kEnter)).key(extendedKey(scan::kF1));
    // One call takes both keys. Enter is swallowed inside it without an outcome, and F1 then
    // follows the previous link to page 9.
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
  // The position from before the call is restored, but the visibility is not: the cursor was shown
  // and ends up hidden.
  EXPECT_EQ(s.console.cursorRow(), 7);
  EXPECT_EQ(s.console.cursorColumn(), 33);
  EXPECT_FALSE(s.console.screen().cursorVisible());
}

}  // namespace
}  // namespace larder

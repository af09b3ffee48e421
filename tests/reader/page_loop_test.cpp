// The page loop over small books: the text-page and menu-page key loops,
// drawing only when the page changed, Enter on recipe pages, and the stop on
// an unknown page type.

#include "reader/page_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/error.h"
#include "console/keys.h"
#include "state/program_end.h"
#include "support/book_fixture.h"
#include "support/scenario.h"

namespace larder {
namespace {

using bookwriter::BookBuilder;
using testing::loadBook;
using testing::Scenario;

const std::string kNoCommand = "Please select from the key choices below.";

// contents (T) -> soup (T) -> menu (S: A soup, B stew, 1 soup) -> stew (I).
BookBuilder smallBook(const std::string& stewTarget = "") {
  BookBuilder book;
  book.title("Small Book").contents("contents");
  book.page("contents").type("T").message("Contents").line("CONTENTS").links(0, "soup", 0);
  book.page("soup")
      .type("T")
      .message("Soup of the day")
      .line("SOUP")
      .links("contents", "menu", "menu");
  auto& menu = book.page("menu").type("S").message("Choose a dish").line("MENU");
  menu.links("soup", 0, 0).choice('A', "soup").choice('B', "stew").choice('1', "soup");
  book.page("stew")
      .type("I")
      .message("Stew")
      .target(stewTarget)
      .line("STEW")
      .links("menu", 0, "menu");
  return book;
}

// How often a page was drawn: every draw ends with a 300 Hz click.
int draws(const Scenario& s) {
  const auto& tones = s.backend.tones();
  return static_cast<int>(std::count_if(tones.begin(), tones.end(),
                                        [](const ToneRecord& t) { return t.hertz == 300; }));
}

// How many alerts were sounded: each starts with a 45 Hz tone.
int alerts(const Scenario& s) {
  const auto& tones = s.backend.tones();
  return static_cast<int>(
      std::count_if(tones.begin(), tones.end(), [](const ToneRecord& t) { return t.hertz == 45; }));
}

// Runs the loop until the key script is used up.
void runUntilScriptEnds(Scenario& s) {
  EXPECT_THROW(runPageLoop(s.reader), ScriptEnded);
}

TEST(TextPage, KeyThatIsNoCommandAlertsAndShowsTheMessageAgain) {
  Scenario s;
  BookBuilder book = smallBook();
  loadBook(s, book, "soup");
  s.backend.key(ordinaryKey('x'));
  runUntilScriptEnds(s);
  EXPECT_EQ(alerts(s), 1);
  EXPECT_EQ(draws(s), 1);
  EXPECT_NE(s.text(24).find("Soup of the day"), std::string::npos);
  EXPECT_EQ(s.text(1), "SOUP");
}

TEST(TextPage, MovesDrawOnlyWhenThePageChanges) {
  Scenario s;
  BookBuilder book = smallBook();
  loadBook(s, book, "contents");
  // Home and PgUp on the contents page stay there; Space goes on to soup,
  // F1 back to the contents page.
  s.backend.key(extendedKey(scan::kHome))
      .key(extendedKey(scan::kPgUp))
      .key(ordinaryKey(' '))
      .key(extendedKey(scan::kF1))
      .key(extendedKey(scan::kRight));
  runUntilScriptEnds(s);
  EXPECT_EQ(draws(s), 3);
  EXPECT_EQ(alerts(s), 0);
  EXPECT_EQ(s.reader.nav.currentPage, book.pageNumber("contents"));
  EXPECT_EQ(s.text(1), "CONTENTS");
}

TEST(TextPage, KeysTypedWhileThePageIsDrawnAreLost) {
  Scenario s;
  BookBuilder book = smallBook();
  loadBook(s, book, "contents");
  s.backend.typeAhead(ordinaryKey(' '));
  s.backend.key(ordinaryKey('x'));
  runUntilScriptEnds(s);
  EXPECT_EQ(s.reader.nav.currentPage, book.pageNumber("contents"));
  EXPECT_EQ(alerts(s), 1);
}

struct ChoiceCase {
  const char* name;
  Key key;
  const char* expectedLabel;
  int expectedAlerts;
  int expectedDraws;
};

class MenuPage : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(MenuPage, LettersChooseEntriesAndCommandsStayCommands) {
  const ChoiceCase& c = GetParam();
  Scenario s;
  BookBuilder book = smallBook();
  loadBook(s, book, "menu");
  s.backend.key(c.key);
  runUntilScriptEnds(s);
  EXPECT_EQ(s.reader.nav.currentPage, book.pageNumber(c.expectedLabel));
  EXPECT_EQ(alerts(s), c.expectedAlerts);
  EXPECT_EQ(draws(s), c.expectedDraws);
  if (c.expectedAlerts == 1) {
    EXPECT_NE(s.text(24).find("Choose a dish"), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, MenuPage,
    ::testing::Values(ChoiceCase{"SmallB", ordinaryKey('b'), "stew", 0, 2},
                      ChoiceCase{"CapitalA", ordinaryKey('A'), "soup", 0, 2},
                      ChoiceCase{"LetterNotInTable", ordinaryKey('d'), "menu", 1, 1},
                      // A digit turns into a control code and never matches.
                      ChoiceCase{"DigitInTable", ordinaryKey('1'), "menu", 1, 1},
                      ChoiceCase{"PlusWithoutSearch", ordinaryKey('+'), "menu", 1, 1},
                      // Commands on a menu page, never choices.
                      ChoiceCase{"SpaceGoesToContents", ordinaryKey(' '), "contents", 0, 2},
                      ChoiceCase{"EscGoesToContents", ordinaryKey(ascii::kEsc), "contents", 0, 2},
                      ChoiceCase{"BackspaceGoesToContents", ordinaryKey(ascii::kBackspace),
                                 "contents", 0, 2},
                      ChoiceCase{"PgUpGoesToSoup", extendedKey(scan::kPgUp), "soup", 0, 2},
                      ChoiceCase{"EnterDoesNothing", ordinaryKey(ascii::kEnter), "menu", 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MenuPageChoice, IsDrawnEvenWhenItNamesThePageShown) {
  Scenario s;
  BookBuilder book;
  book.contents("menu");
  book.page("menu").type("S").line("MENU").choice('M', "menu");
  loadBook(s, book, "menu");
  s.backend.key(ordinaryKey('m'));
  runUntilScriptEnds(s);
  EXPECT_EQ(draws(s), 2);
}

struct TargetCase {
  const char* name;
  const char* target;
};

class RecipeTargets : public ::testing::TestWithParam<TargetCase> {};

// Targets that are neither a document nor the index: the page is read and
// drawn again, and the loop stays on it.
TEST_P(RecipeTargets, OtherTargetsDrawThePageAgain) {
  Scenario s;
  BookBuilder book = smallBook(GetParam().target);
  loadBook(s, book, "stew");
  s.backend.key(ordinaryKey(ascii::kEnter)).key(ordinaryKey('x'));
  runUntilScriptEnds(s);
  EXPECT_EQ(draws(s), 2);
  EXPECT_EQ(alerts(s), 1);  // still in the text-page key loop
  EXPECT_EQ(s.reader.nav.currentPage, book.pageNumber("stew"));
}

INSTANTIATE_TEST_SUITE_P(Targets, RecipeTargets,
                         ::testing::Values(TargetCase{"Empty", ""},
                                           TargetCase{"IndexInMixedCase", "Index"},
                                           TargetCase{"LowerCaseDocument", "notes.doc"},
                                           TargetCase{"PageName", "SOUP"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PrintKey, PrintsTheScreenPageAndWaitsOnWithoutDrawing) {
  Scenario s;
  BookBuilder book = smallBook();
  loadBook(s, book, "soup");
  s.backend.key(ordinaryKey('*')).key(ordinaryKey('x'));
  runUntilScriptEnds(s);
  ASSERT_EQ(s.backend.printJobs().size(), 1u);
  EXPECT_EQ(s.backend.printJobs()[0].substr(0, 4), "    ");
  EXPECT_EQ(draws(s), 1);
  EXPECT_EQ(alerts(s), 1);  // the wait went on in the same key loop
}

TEST(PrintKey, EscAtThePrinterNoticeGoesBackToTheKeyWait) {
  Scenario s;
  BookBuilder book = smallBook();
  loadBook(s, book, "menu");
  s.backend.failPrinter(kDeviceUnavailable);
  s.backend.key(ordinaryKey('*')).key(ordinaryKey(ascii::kEsc)).key(ordinaryKey('a'));
  runUntilScriptEnds(s);
  EXPECT_TRUE(s.backend.printJobs().empty());
  EXPECT_EQ(s.reader.nav.currentPage, book.pageNumber("soup"));
  EXPECT_EQ(alerts(s), 0);
}

TEST(RecipeTarget, ADocumentOpensTheViewerAndThePageIsDrawnAgain) {
  Scenario s;
  BookBuilder book = smallBook("STEW.DOC");
  loadBook(s, book, "stew");
  s.dir.write("STEW.DOC", "Brown the meat.\r\nAdd the onions.\r\n");
  s.backend.key(ordinaryKey(ascii::kEnter));
  // The viewer is up: stop there and look.
  runUntilScriptEnds(s);
  EXPECT_NE(s.picture().find("Brown the meat."), std::string::npos);

  Scenario t;
  loadBook(t, book, "stew");
  t.dir.write("STEW.DOC", "Brown the meat.\r\n");
  t.backend.key(ordinaryKey(ascii::kEnter)).key(ordinaryKey(ascii::kEsc));
  runUntilScriptEnds(t);
  EXPECT_EQ(draws(t), 2);
  EXPECT_EQ(t.text(1), "STEW");
  EXPECT_EQ(t.picture().find("Brown the meat."), std::string::npos);
}

// contents (T) -> index (I, INDEX) -> soup (I) -> bread (I) -> stew (I);
// soup and stew hold the word ONION.
BookBuilder searchBook() {
  BookBuilder book;
  book.title("Search Book").contents("contents");
  book.page("contents").type("T").line("CONTENTS").links(0, "index", 0);
  book.page("index").type("I").target("INDEX").line("INDEX").links("contents", "soup", 0);
  book.page("soup").type("I").line("SOUP WITH ONION").links("index", "bread", 0);
  book.page("bread").type("I").line("BREAD").links("soup", "stew", 0);
  book.page("stew").type("I").line("STEW WITH ONION").links("bread", 0, 0);
  return book;
}

TEST(Search, EnterOnTheIndexFindsAHitAndPlusGoesToTheNext) {
  Scenario s;
  BookBuilder book = searchBook();
  loadBook(s, book, "index");
  s.backend.key(ordinaryKey(ascii::kEnter)).key(ordinaryKey('r')).keys("ONION\r");
  runUntilScriptEnds(s);
  EXPECT_EQ(s.reader.nav.currentPage, book.pageNumber("soup"));
  EXPECT_EQ(s.text(1), "SOUP WITH ONION");
  EXPECT_TRUE(s.reader.search.searchHasHit);

  // Find next keeps the find-next state; any other command clears it.
  s.reader.search.hitJustFound = true;
  s.backend.key(ordinaryKey('+'));
  runUntilScriptEnds(s);
  EXPECT_EQ(s.reader.nav.currentPage, book.pageNumber("stew"));
  EXPECT_EQ(s.text(1), "STEW WITH ONION");
  EXPECT_TRUE(s.reader.search.hitJustFound);
  s.backend.key(extendedKey(scan::kPgUp));
  runUntilScriptEnds(s);
  EXPECT_FALSE(s.reader.search.hitJustFound);
  EXPECT_EQ(s.reader.nav.currentPage, book.pageNumber("bread"));
}

TEST(Search, LeftAtItsFirstPromptWithEscGoesToTheContentsPage) {
  Scenario s;
  BookBuilder book = searchBook();
  loadBook(s, book, "index");
  s.backend.key(ordinaryKey(ascii::kEnter)).key(ordinaryKey(ascii::kEsc));
  runUntilScriptEnds(s);
  EXPECT_EQ(s.reader.nav.currentPage, book.pageNumber("contents"));
  EXPECT_EQ(s.text(1), "CONTENTS");
}

TEST(BadPageType, PrintsTheTypeAndStops) {
  Scenario s;
  BookBuilder book;
  book.contents("odd");
  book.page("odd").type("X").line("ODD");
  loadBook(s, book, "odd");
  try {
    runPageLoop(s.reader);
    FAIL() << "the loop came back";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, 1);
    EXPECT_EQ(end.report, "STOP");
  }
  ASSERT_EQ(s.backend.printJobs().size(), 1u);
  EXPECT_EQ(s.backend.printJobs()[0], "Bad page type X\r\n");
  EXPECT_FALSE(s.console.isOpen(1));
  EXPECT_NE(s.picture().find("STOP"), std::string::npos);
}

TEST(BadPageType, WithoutAPrinterTheNoticeIsFollowedByTheStopWhateverTheKey) {
  for (const Key& key : {ordinaryKey(ascii::kEsc), ordinaryKey('x')}) {
    Scenario s;
    BookBuilder book;
    book.contents("odd");
    book.page("odd").type("Q").line("ODD");
    loadBook(s, book, "odd");
    s.backend.failPrinter(kDeviceUnavailable);
    s.backend.key(key);
    try {
      runPageLoop(s.reader);
      FAIL() << "the loop came back";
    } catch (const ProgramEnd& end) {
      EXPECT_EQ(end.report, "STOP");
    }
    EXPECT_TRUE(s.backend.printJobs().empty());
    EXPECT_TRUE(s.backend.scriptDone());
  }
}

// Printouts after failed attempts: a page whose second row is a full 80
// columns, so a printer column left over from a failed attempt would break
// it; then the bad page type on the next page. The printer fails as many
// attempts as the case says, then a key at each notice.
struct AttemptCase {
  const char* what;
  int failures;           // failed attempts
  long failsAfter;        // -1: no printer; or HeadlessBackend::kWhenJobEnds
  std::string keys;       // the command keys and the keys at the notices
  bool stops;             // the keys end on the page of a bad type
  std::string wantedJob;  // the one job that reaches the printer
};

std::string fullRowPage() {
  std::string job = std::string(40, '=') + std::string(40, '#') + "\r\n";
  for (int row = 3; row <= 23; ++row) job += std::string(80, ' ') + "\r\n";
  return job;
}

TEST(PrintAttempts, EveryAttemptSendsTheSameBytesFromColumnOne) {
  const std::string esc(1, ascii::kEsc);
  const long atEnd = HeadlessBackend::kWhenJobEnds;
  const AttemptCase cases[] = {
      {"one failure", 1, -1, "* ", false, fullRowPage()},
      {"two failures", 2, -1, "*  ", false, fullRowPage()},
      {"three failures", 3, -1, "*   ", false, fullRowPage()},
      {"Esc at the notice, then * again", 1, -1, "*" + esc + "*", false, fullRowPage()},
      {"Esc at the notice, then a bad page type", 1, -1, "*" + esc + " ", true,
       "Bad page type Q\r\n"},
      {"a printer failing once the page is sent", 2, atEnd, "*  ", false, fullRowPage()},
      {"the same, Esc, then a bad page type", 1, atEnd, "*" + esc + " ", true,
       "Bad page type Q\r\n"},
  };
  for (const AttemptCase& c : cases) {
    Scenario s;
    BookBuilder book;
    book.contents("wide");
    book.page("wide")
        .type("T")
        .line("WIDE")
        .line(std::string(40, '=') + std::string(40, '#'))
        .links(0, "odd", 0);
    book.page("odd").type("Q").line("ODD");
    loadBook(s, book, "wide");
    s.backend.failPrinter(kDeviceFault, c.failsAfter, c.failures);
    s.backend.keys(c.keys);
    try {
      runPageLoop(s.reader);
    } catch (const ScriptEnded&) {
      EXPECT_FALSE(c.stops) << c.what;
    } catch (const ProgramEnd& end) {
      EXPECT_TRUE(c.stops) << c.what;
      EXPECT_EQ(end.report, "STOP") << c.what;
    }
    ASSERT_EQ(s.backend.printJobs().size(), 1u) << c.what;
    EXPECT_EQ(s.backend.printJobs()[0], c.wantedJob) << c.what;
    EXPECT_EQ(s.console.printerWidthNow(), 80) << c.what;
    EXPECT_TRUE(s.backend.scriptDone()) << c.what;
  }
}

}  // namespace
}  // namespace larder

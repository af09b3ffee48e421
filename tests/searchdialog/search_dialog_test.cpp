/*
 * Drives the search dialog with scripted keys against a small hand-made book and checks what it
 * leaves in the reader's state and on the screen. SearchScene joins the folder, backend, console
 * and reader; a test queues its keys, then calls startSearch, which takes the choice and the text
 * and scans the book. continueSearch goes on from the state that search left, so the tests call it
 * only after a startSearch that found a hit. A page is known by the number of its first record,
 * which pageAt looks up.
 */
#include "searchdialog/search_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/cp437.h"
#include "base/error.h"
#include "console/keys.h"
#include "support/raw_book.h"
#include "support/scenario.h"

namespace larder {
namespace {

using testing::makeRawBook;
using testing::RawBook;
using testing::RawPage;
using testing::TempDir;

// Keeps row 23 as it stood each time the screen was shown, so that a text
// that stands there only during a pause can be seen.
class ShowingBackend : public HeadlessBackend {
 public:
  using HeadlessBackend::HeadlessBackend;
  // Each call adds one entry to both vectors, so an index found in row23Shown also fits
  // colour23Shown. The colour is that of column 30 alone, where the texts looked for begin.
  void present(const Screen& screen) override {
    HeadlessBackend::present(screen);
    std::string glyphs;
    for (int c = 1; c <= Screen::kColumns; ++c) glyphs += cp437ToUtf8(screen.cellChar(23, c));
    row23Shown.push_back(glyphs);
    colour23Shown.push_back(screen.cellColour(23, 30));
  }
  std::vector<std::string> row23Shown;
  std::vector<int> colour23Shown;
};

RawPage page(char type, std::string name, std::vector<std::string> lines, int records = 1) {
  RawPage p;
  p.minRecords = records;
  p.type = type;
  p.name = std::move(name);
  p.lines = std::move(lines);
  return p;
}

// The book of most tests: contents, index, then pages that hold "egg".
const std::vector<RawPage> kPages = {
    page('T', "CONTENTS", {"Contents"}),  // record 2
    [] {
      RawPage p = page('I', "INDEX", {"egg, milk, flour"});
      p.target = "INDEX";
      p.message = "Press ^Enter^ to search.";
      return p;
    }(),                                           // 3
    page('T', "HISTORY", {"The egg in history"}),  // 4
    page('I', "BOILED", {"Boiled egg"}),           // 5
    page('S', "MENU", {"egg dishes"}),             // 6
    page('I', "PUDDING", {"Milk pudding"}),        // 7
    page('I', "CUSTARD", {"Egg custard with milk"}, 3),
};

// A book in a folder and a reader standing on its second page. Members are built in the order
// declared, which matters: the backend takes the folder's path, the console the backend and the
// reader the console. The list must hold at least two pages, as pageStarts[1] becomes the current
// page.
struct SearchScene {
  explicit SearchScene(const std::vector<RawPage>& pages = kPages) {
    book = makeRawBook(pages);
    dir.write("ISSUE", book.bytes);
    console.openRecords(1, "ISSUE");
    reader.nav.contentsPage = 2;
    reader.nav.currentPage = book.pageStarts[1];
    // No page is loaded here, so what the index page would leave in the reader is set by hand,
    // with the same target and message as in kPages.
    reader.page.pageType = "I";
    reader.page.pageTarget = "INDEX";
    reader.page.pageMessage = "Press ^Enter^ to search.";
  }
  int pageAt(int i) const { return book.pageStarts[static_cast<std::size_t>(i)]; }
  std::string row(int r, int from = 1, int to = 80) const {
    std::string out;
    for (int c = from; c <= to; ++c) out += cp437ToUtf8(console.cellChar(r, c));
    return out;
  }
  // Only trailing blanks go. Leading ones stay, so an expected text gives its column by a run of
  // blanks: 20 of them for column 21.
  std::string text(int r) const {
    std::string out = row(r);
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
  }
  // Two hex digits a cell, so a run of n cells of one colour equals repeat() of its two digits n
  // times.
  std::string colours(int r, int from, int to) const {
    std::string out;
    char hex[3];
    for (int c = from; c <= to; ++c) {
      std::snprintf(hex, sizeof hex, "%02X", console.cellColour(r, c));
      out += hex;
    }
    return out;
  }
  // Only the 800 hertz tone counts as the beep; other tones are passed over.
  bool beeped() const {
    const auto& t = backend.tones();
    return std::any_of(t.begin(), t.end(), [](const ToneRecord& r) { return r.hertz == 800; });
  }

  TempDir dir;
  RawBook book;
  ShowingBackend backend{dir.path()};
  Console console{backend, backend.faultyFiles(), backend};
  Reader reader{console};
};

std::string repeat(std::string_view hex, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += hex;
  return out;
}

TEST(SearchDialog, AsksWhatToSearchWithTheBarsBlank) {
  SearchScene s;
  s.console.moveCursor(24, 1);
  s.console.printText("old message");
  // No key is scripted, so the dialog ends with ScriptEnded and its first prompt is left on the
  // screen to be looked at.
  EXPECT_THROW(startSearch(s.console, s.reader.nav, s.reader.search, s.reader.page), ScriptEnded);
  EXPECT_EQ(s.text(18), std::string(20, ' ') + "Press R to search recipes only or");
  EXPECT_EQ(s.text(19), std::string(26, ' ') + "E to search entire book.");
  // Columns 21 to 28 hold "Press R ": six cells in 03, the R of column 27 in 0B, and a blank in
  // 03.
  EXPECT_EQ(s.colours(18, 21, 28), repeat("03", 6) + "0B03");
  EXPECT_EQ(s.colours(19, 27, 28), "0B03");
  EXPECT_EQ(s.text(24), "");
  EXPECT_EQ(s.colours(24, 1, 80) + s.colours(25, 1, 80), repeat("40", 160));
}

// hitIndex counts the pages of kPages from 0: 2 is HISTORY at record 4, 3 is BOILED at record 5.
struct PromptCase {
  std::vector<Key> keys;
  std::string types;
  int hitIndex;
};

TEST(SearchDialog, FirstPromptChoosesRecipesOrTheEntireBook) {
  const Key enter = ordinaryKey(ascii::kEnter);
  // With E the first hit is HISTORY, of type T; with R that page is passed over and BOILED is the
  // hit. INDEX at record 3 holds "egg" as well but must not be reported. In the last case Enter,
  // x, F1 and Right must leave the prompt waiting until E comes.
  const std::vector<PromptCase> cases = {
      {{Key("r")}, "I", 3},
      {{Key("R")}, "I", 3},
      {{Key("e")}, "IT", 2},
      {{Key("E")}, "IT", 2},
      {{enter, Key("x"), extendedKey(scan::kF1), extendedKey(scan::kRight), Key("e")}, "IT", 2},
  };
  for (const PromptCase& c : cases) {
    SCOPED_TRACE("choice " + c.keys.back());
    SearchScene s;
    for (const Key& k : c.keys) s.backend.key(k);
    s.backend.keys("egg\r");
    EXPECT_TRUE(startSearch(s.console, s.reader.nav, s.reader.search, s.reader.page));
    EXPECT_EQ(s.reader.search.searchTypes, c.types);
    EXPECT_EQ(s.reader.search.hitPage, s.pageAt(c.hitIndex));
    // The next scan is to start at the page after the hit: record 5 after HISTORY, record 6 after
    // BOILED.
    EXPECT_EQ(s.reader.search.scanRecord, s.pageAt(c.hitIndex + 1));
    EXPECT_TRUE(s.reader.search.searchHasHit);
    EXPECT_TRUE(s.reader.search.hitJustFound);
    EXPECT_EQ(s.reader.nav.currentPage, s.pageAt(1));  // the page loop shows the hit
    EXPECT_EQ(s.text(18), std::string(20, ' ') + "Search for: EGG");
    EXPECT_EQ(s.colours(18, 21, 35), repeat("03", 12) + repeat("0B", 3));
    EXPECT_EQ(s.text(19), "");
  }
}

struct LeaveCase {
  std::string what;
  std::vector<Key> keys;
  bool toContents;
  std::string row18;
};

TEST(SearchDialog, LeavingAPromptKeepsTheRememberedSearch) {
  const std::vector<LeaveCase> cases = {
      {"Escape at the first prompt",
       {ordinaryKey(ascii::kEsc)},
       true,
       std::string(20, ' ') + "Press R to search recipes only or"},
      {"Escape in the text field",
       {Key("r"), Key("m"), ordinaryKey(ascii::kEsc)},
       true,
       std::string(20, ' ') + "Search for: M"},
      {"Home at the first prompt",
       {extendedKey(scan::kHome)},
       false,
       std::string(20, ' ') + "Press R to search recipes only or"},
  };
  for (const LeaveCase& c : cases) {
    SCOPED_TRACE(c.what);
    SearchScene s;
    // A remembered search is set up with values that a new one would replace. The second case has
    // already chosen R when Escape comes, and searchTypes must still be "IT".
    s.reader.search.searchHasHit = true;
    s.reader.search.hitJustFound = true;
    s.reader.search.hitPage = s.pageAt(5);
    s.reader.search.searchTerms = buildTermTable("MILK");
    s.reader.search.searchTypes = "IT";
    for (const Key& k : c.keys) s.backend.key(k);
    EXPECT_FALSE(startSearch(s.console, s.reader.nav, s.reader.search, s.reader.page));
    // Escape goes to the contents page, record 2; Home leaves currentPage at record 3.
    EXPECT_EQ(s.reader.nav.currentPage, c.toContents ? 2 : s.pageAt(1));
    EXPECT_TRUE(s.reader.search.searchHasHit);
    EXPECT_TRUE(s.reader.search.hitJustFound);
    EXPECT_EQ(s.reader.search.hitPage, s.pageAt(5));
    ASSERT_EQ(s.reader.search.searchTerms.size(), 1u);
    EXPECT_EQ(s.reader.search.searchTerms[0].upper, "MILK");
    EXPECT_EQ(s.reader.search.searchTypes, "IT");
    // Nothing is drawn afterwards: the prompt stays, the bars stay blank.
    EXPECT_EQ(s.text(18), c.row18);
    EXPECT_EQ(s.text(24) + s.text(25), "");
    EXPECT_EQ(s.colours(25, 1, 80), repeat("40", 80));
  }
}

TEST(SearchDialog, ProgressLineShowsThePerCentOfRecordsPassed) {
  // 200 records: a page of records 2-49, then one of records 50-200.
  RawPage first = page('I', "FIRST", {"plain"});
  first.minRecords = 48;
  RawPage second = page('I', "SECOND", {"egg"});
  // The issue record, 48 records and 151 records make 200, so the second page starts at record 50,
  // a quarter of the way: 25%.
  second.minRecords = 151;
  SearchScene s({first, second});
  ASSERT_EQ(s.book.bytes.size(), 200u * 128);
  // The first "e" answers the prompt; "egg" and Enter fill the text field.
  s.backend.keys("eegg\r");
  EXPECT_TRUE(startSearch(s.console, s.reader.nav, s.reader.search, s.reader.page));
  EXPECT_EQ(s.reader.search.hitPage, 50);
  EXPECT_EQ(s.row(23, 30, 50), "  Searching...  25%  ");
  EXPECT_EQ(s.colours(23, 30, 50), repeat("4E", 21));
}

// pageAfter is where the reader ends up: still on record 3 when the scan ran out, on the contents
// page, record 2, when Escape stopped it.
struct NoMatchCase {
  std::string what;
  bool escapeDuringScan;
  int pageAfter;
  int hitPage;     // the last page examined
  int scanRecord;  // the record after it
};

TEST(SearchDialog, TellsWhenANewSearchFindsNothing) {
  const std::vector<NoMatchCase> cases = {
      // The last page, records 8-10, ends with the file.
      {"nothing holds the word", false, 3, 8, 11},
      // Escape is seen before the first page, record 2, is tested.
      {"Escape during the scan", true, 2, 2, 3},
  };
  for (const NoMatchCase& c : cases) {
    SCOPED_TRACE(c.what);
    SearchScene s;
    // Escape is tried with a word the book does hold, so only the key can account for finding
    // nothing.
    s.backend.keys(c.escapeDuringScan ? "eegg\r" : "esaffron\r");
    if (c.escapeDuringScan) s.backend.keyDuringWork(ordinaryKey(ascii::kEsc));
    EXPECT_FALSE(startSearch(s.console, s.reader.nav, s.reader.search, s.reader.page));
    EXPECT_EQ(s.reader.search.scanCancelled, c.escapeDuringScan);
    EXPECT_FALSE(s.reader.search.searchHasHit);
    EXPECT_EQ(s.reader.nav.currentPage, c.pageAfter);
    EXPECT_EQ(s.reader.search.hitPage, c.hitPage);
    EXPECT_EQ(s.reader.search.scanRecord, c.scanRecord);
    EXPECT_TRUE(s.beeped());
    // Shown during the five-second pause, blinking yellow on red.
    auto& shown = s.backend.row23Shown;
    // substr counts bytes, not columns: offset 29 is column 30 only while the 29 cells before it
    // are one-byte characters, as blanks are.
    auto at = std::find_if(shown.begin(), shown.end(), [](const std::string& r) {
      return r.substr(29, 19) == "  No Matches Found ";
    });
    ASSERT_NE(at, shown.end());
    EXPECT_EQ(s.backend.colour23Shown[static_cast<std::size_t>(at - shown.begin())], 0xCE);
    EXPECT_GE(s.backend.elapsedSeconds(), 5.0);
    // Then the closing prompt, with the key help and the page's message back.
    EXPECT_EQ(s.text(18), std::string(20, ' ') + "Press ◄─┘ to search again.");
    EXPECT_EQ(s.colours(18, 21, 29), repeat("07", 6) + repeat("0F", 3));
    for (int r = 19; r <= 23; ++r) EXPECT_EQ(s.text(r), "") << "row " << r;
    // The carets of the message are not shown. The 22 characters left are centred: (80 - 22) / 2 =
    // 29 blanks before them.
    EXPECT_EQ(s.text(24), std::string(29, ' ') + "Press Enter to search.");
    EXPECT_EQ(s.text(25).find("+-Find"), std::string::npos);
    EXPECT_NE(s.text(25).find("PgDn-Next"), std::string::npos);
  }
}

TEST(SearchDialog, NextOccurrenceStepsThroughTheHitsAndEndsQuietly) {
  SearchScene s;
  s.backend.keys("eegg\r");
  ASSERT_TRUE(startSearch(s.console, s.reader.nav, s.reader.search, s.reader.page));
  std::vector<int> hits = {s.reader.search.hitPage};
  while (s.reader.search.searchHasHit) {
    // Cleared before the call, so that a true value afterwards can only come from this call.
    s.reader.search.hitJustFound = false;
    continueSearch(s.console, s.reader.search);
    if (s.reader.search.searchHasHit) {
      EXPECT_TRUE(s.reader.search.hitJustFound);
      hits.push_back(s.reader.search.hitPage);
    }
  }
  // Records 4, 5 and 8. MENU at record 6 holds the word too, but its type S is not among the "IT"
  // searched.
  EXPECT_EQ(hits, (std::vector<int>{s.pageAt(2), s.pageAt(3), s.pageAt(6)}));
  // The last hit was the last page: the scan had nothing left to examine.
  EXPECT_EQ(s.reader.search.hitPage, s.pageAt(6));
  EXPECT_FALSE(s.beeped());
  EXPECT_EQ(s.text(23).find("No Matches"), std::string::npos);

  // After the last hit "+" ends on the last page examined, without a word.
  SearchScene t;
  // The hit is PUDDING at record 7, with CUSTARD still to be examined after it. So hitPage moves
  // on to record 8 although nothing more is found, unlike in the search above.
  t.backend.keys("rpudding\r");
  ASSERT_TRUE(startSearch(t.console, t.reader.nav, t.reader.search, t.reader.page));
  ASSERT_EQ(t.reader.search.hitPage, t.pageAt(5));
  std::string before = t.text(23);
  continueSearch(t.console, t.reader.search);
  EXPECT_FALSE(t.reader.search.searchHasHit);
  EXPECT_EQ(t.reader.search.hitPage, t.pageAt(6));
  EXPECT_EQ(t.text(23), before);
  EXPECT_FALSE(t.beeped());
}

TEST(SearchDialog, EscapeDuringNextOccurrenceStopsAtThePageExamined) {
  SearchScene s;
  s.backend.keys("eegg\r");
  ASSERT_TRUE(startSearch(s.console, s.reader.nav, s.reader.search, s.reader.page));
  // The x must not stop the scan. The page it stops at, BOILED, holds "egg", yet with Escape
  // pressed it must not become a hit.
  s.backend.keyDuringWork(Key("x")).keyDuringWork(ordinaryKey(ascii::kEsc));
  continueSearch(s.console, s.reader.search);
  EXPECT_TRUE(s.reader.search.scanCancelled);
  EXPECT_FALSE(s.reader.search.searchHasHit);
  EXPECT_EQ(s.reader.search.hitPage, s.pageAt(3));
  EXPECT_EQ(s.reader.nav.currentPage, s.pageAt(1));
  EXPECT_FALSE(s.beeped());
}

TEST(SearchDialog, NextOccurrenceAfterALeftDialogGoesOnAfterTheLastHit) {
  // The dialog is left once at the first prompt and once in the text field after R. BOILED is a
  // hit under either choice, so it is the check of searchTypes that shows R was not kept.
  for (const std::string left : {"\x1b", "r\x1b"}) {
    SCOPED_TRACE("keys of the left dialog: " + left);
    SearchScene s;
    s.backend.keys("eegg\r");
    ASSERT_TRUE(startSearch(s.console, s.reader.nav, s.reader.search, s.reader.page));
    s.backend.keys(left);
    ASSERT_FALSE(startSearch(s.console, s.reader.nav, s.reader.search, s.reader.page));
    ASSERT_TRUE(s.reader.search.searchHasHit);
    continueSearch(s.console, s.reader.search);
    EXPECT_TRUE(s.reader.search.searchHasHit);
    EXPECT_EQ(s.reader.search.hitPage, s.pageAt(3));
    EXPECT_EQ(s.reader.search.searchTypes, "IT");
  }
}

TEST(SearchDialog, AFailedReadOfTheBookGoesToTheErrorTrap) {
  SearchScene s;
  // Added once the scene has opened the book, so that the fault meets the reads of the search.
  s.backend.faultyFiles().addFault({"ISSUE", FileOp::kRead, kDeviceIOError});
  s.backend.keys("eegg\r");
  try {
    // The error must pass through startSearch as a BasicError; a normal return, whatever its
    // value, reaches the failure below.
    startSearch(s.console, s.reader.nav, s.reader.search, s.reader.page);
    ADD_FAILURE() << "the read error was lost";
  } catch (const BasicError& e) {
    EXPECT_EQ(e.number, kDeviceIOError);
  }
}

}  // namespace
}  // namespace larder

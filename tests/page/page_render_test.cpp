/*
 * Draws pages of small books and checks the cells, colours and tones that showPage produces, along
 * with what it stores in the reader's page record. Usually a BookBuilder assembles the book,
 * loadBook opens it at a named page, and showPage reads that page through a view of the
 * navigation, search and layout state. A Scenario keeps its state between calls, so tests that
 * draw twice also see what one page leaves for the next.
 */
#include "page/page_render.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/error.h"
#include "bookfile/book_writer.h"
#include "support/book_fixture.h"
#include "support/screen_picture.h"
#include "support/test_helpers.h"

namespace larder {
namespace {

using bookwriter::BodyText;
using bookwriter::BookBuilder;
using testing::errorOf;
using testing::kTick;
using testing::repeat;
using testing::Scenario;

// The page's colours: black where nothing is drawn, grey text, letters
// yellow on blue (Y); the bars grey on red (r on -), their keys white (R).
const testing::ColourKey kColours = {{' ', 0x00}, {'.', 0x07}, {'Y', 0x1E},
                                     {'-', 0x40}, {'r', 0x47}, {'R', 0x4F}};

// Contents, a menu page, and two pages the menu leads to.
BookBuilder smallBook() {
  // Links run previous, next, menu; the menu page leaves out the third, which reads back as 0.
  // Contents is added first and begins at record 2, hence the 2 expected later as the menu's
  // previous page.
  BookBuilder book;
  book.title("Soups").contents("contents");
  book.page("contents").line("Contents").line("  Soups").links(0, "menu");
  book.page("menu")
      .name("MENU")
      .type("S")
      .message("Press a ^letter^.")
      .line(BodyText().colour(0x1E).text("A").colour(0x07).text("  First choice"))
      .line(BodyText().colour(0x1E).text("B").colour(0x07).text("  Second choice"))
      .line(BodyText().run(40, 0xC4), 'C')
      .line("Choose a letter, or press Esc.")
      .links("contents", "soup")
      .choice('A', "soup")
      .choice('B', "stew");
  book.page("soup")
      .name("Soup")
      .type("I")
      .target("SOUP.DOC")
      .line("Soup")
      .links("menu", "stew", "menu");
  book.page("stew").name("Stew").type("T").line("Stew").links("soup", 0, "menu");
  return book;
}

TEST(ShowPage, DrawsTheMenuPageWithItsMessageKeyHelpAndClicks) {
  Scenario s;
  BookBuilder book = smallBook();
  testing::loadBook(s, book, "menu");
  // Row 5 is blank in the expected picture, so this text must be gone once the page is drawn.
  s.console.moveCursor(5, 1);
  s.console.printText("left over from before");
  showPage(s.console, s.reader.files, pageView(s.reader.nav, s.reader.search, s.reader.layout),
           s.reader.page);

  EXPECT_PICTURE(s.picture(), R"(
A  First choice
B  Second choice
────────────────────────────────────────
Choose a letter, or press Esc.



















                                 Press a letter.
             Home-Contents  PgUp-Back  PgDn-Next  End-Quit  *-Print
)");
  // Cells past the end of a body line must stay 0x00, not turn 0x07. In the message each caret
  // switches between grey and white: "Press a " gives eight r, "letter" six R and the full stop
  // one r.
  EXPECT_PICTURE(s.colourPicture(kColours), R"(
Y..............
Y...............
........................................
..............................



















---------------------------------rrrrrrrrRRRRRRr--------------------------------
-------------RRRRrrrrrrrrrrrRRRRrrrrrrrRRRRrrrrrrrRRRrrrrrrrRrrrrrr-------------
)");

  EXPECT_EQ(s.reader.page.pageType, "S");
  EXPECT_EQ(s.reader.page.pageMessage, "Press a ^letter^.");
  EXPECT_EQ(s.reader.page.previousPage, 2);
  EXPECT_EQ(s.reader.page.nextPage, book.pageNumber("soup"));
  EXPECT_EQ(s.reader.page.menuPage, 0);
  // A key's position in this string is its index in choicePages: 'B' is at 1, so entry 1 holds
  // stew.
  EXPECT_EQ(s.reader.page.choiceKeys, "AB");
  EXPECT_EQ(s.reader.page.choicePages[0], book.pageNumber("soup"));
  EXPECT_EQ(s.reader.page.choicePages[1], book.pageNumber("stew"));
  EXPECT_EQ(s.reader.page.pageBackground, 0);

  const auto& tones = s.backend.tones();
  ASSERT_EQ(tones.size(), 2u);
  EXPECT_EQ(tones[0].hertz, 300);
  EXPECT_NEAR(tones[0].seconds, kTick, 1e-9);
  EXPECT_EQ(tones[1].hertz, 1000);
  EXPECT_NEAR(tones[1].seconds, kTick / 2, 1e-9);
  EXPECT_EQ(s.console.screen().foreground(), 7);  // left by the message's last caret
  EXPECT_EQ(s.console.screen().background(), 4);
}

TEST(ShowPage, LinesAcrossRecordsAreDrawnWhole) {
  Scenario s;
  BookBuilder book;
  // The header takes 13 bytes; 'T', 113 bytes of text and the line end fill
  // the rest of the first record, so the next line starts a record.
  BodyText first(std::string(41, 'a'));
  // A colour change takes two bytes and no screen cell, so 36 of them add 72 to the 41 letters and
  // make the 113 bytes needed.
  for (int i = 0; i < 36; ++i) first.colour(0x07);
  // Colour changes that show nothing carry the second line over three records.
  BodyText second;
  for (int i = 0; i < 150; ++i) second.colour(0x07);
  second.colour(0x2E).text("Long");
  book.page("p").line(first).line(second).line("last").links(0, 0, 9);
  const std::string bytes = book.build();
  ASSERT_EQ(bytes[2 * 128 - 1], '\0');
  ASSERT_EQ(bytes[2 * 128], 'T');
  // The line end falls at 256 + 307 = 563, inside the record that covers bytes 512 to 639. The
  // second line therefore starts in record 3, fills record 4 and ends in record 5.
  ASSERT_EQ(bytes.find('\0', 2 * 128), 2 * 128 + 1 + 300 + 2 + 4u);  // in the third record on
  testing::loadBook(s, book, "p");
  showPage(s.console, s.reader.files, pageView(s.reader.nav, s.reader.search, s.reader.layout),
           s.reader.page);
  EXPECT_EQ(s.text(1), std::string(41, 'a'));
  EXPECT_EQ(s.text(2), "Long");
  EXPECT_EQ(s.colours(2, 1, 5), "2E2E2E2E00");
  EXPECT_EQ(s.text(3), "last");
  // The trailer follows the long line, so a wrong count of bytes there would spoil this number.
  // The book has no page 9; the link is stored as it was written.
  EXPECT_EQ(s.reader.page.menuPage, 9);
  EXPECT_EQ(s.backend.tones().size(), 2u);
}

TEST(ShowPage, SpillsOfLongLinesAndRunsPastTheRightEdge) {
  Scenario s;
  BookBuilder book;
  book.page("p").line(BodyText(std::string(75, '.')).colour(0x1E).run(10, '=')).line("").line("x");
  testing::loadBook(s, book, "p");
  showPage(s.console, s.reader.files, pageView(s.reader.nav, s.reader.search, s.reader.layout),
           s.reader.page);
  EXPECT_EQ(s.row(1, 74, 80), "..=====");
  // Dots fill columns 1 to 75, five of the ten signs reach column 80 and the other five wrap to
  // row 2. The empty second line belongs to that row but erases nothing, and "x" still lands on
  // row 3: a spill does not push later lines down.
  EXPECT_EQ(s.text(2), "=====");
  EXPECT_EQ(s.colours(2, 1, 6), "1E1E1E1E1E00");
  EXPECT_EQ(s.text(3), "x");
}

TEST(ShowPage, ThirtyBodyLinesShowTwentyThreeAndStillReadTheTrailer) {
  Scenario s;
  BookBuilder book;
  book.contents("c");
  book.page("c");
  auto& menu = book.page("m").type("S");
  for (int i = 1; i <= 30; ++i) menu.line("line " + std::to_string(i));
  menu.links(0, "c", "c").choice('Q', "c");
  testing::loadBook(s, book, "m");
  showPage(s.console, s.reader.files, pageView(s.reader.nav, s.reader.search, s.reader.layout),
           s.reader.page);
  EXPECT_EQ(s.text(1), "line 1");
  EXPECT_EQ(s.text(23), "line 23");
  EXPECT_EQ(s.text(24), "");
  // The links and the choice are stored after all thirty lines, so the seven lines that are not
  // drawn must still be read past to reach them.
  EXPECT_EQ(s.reader.page.nextPage, 2);
  EXPECT_EQ(s.reader.page.menuPage, 2);
  EXPECT_EQ(s.reader.page.choiceKeys, "Q");
  EXPECT_EQ(s.reader.page.choicePages[0], 2);
}

TEST(ShowPage, MonochromeDisplayAdjustsColours) {
  Scenario s;
  s.reader.layout.colourDisplay = 0;
  BookBuilder book;
  book.page("p").line(BodyText()
                          .colour(0x4E)
                          .text("a")
                          .colour(0x19)
                          .text("b")
                          .colour(0x07)
                          .text("c")
                          .colour(0xCE)
                          .text("d")
                          .colour(0x99)
                          .text("e"));
  testing::loadBook(s, book, "p");
  showPage(s.console, s.reader.files, pageView(s.reader.nav, s.reader.search, s.reader.layout),
           s.reader.page);
  EXPECT_EQ(s.text(1), "abcde");
  // On a red background the cell becomes 0x70, and the blink bit goes too: 0x4E and 0xCE both give
  // 0x70. On blue, foreground 9 becomes 15 and the blink bit stays: 0x19 gives 0x1F and 0x99 gives
  // 0x9F. Plain 0x07 is unchanged.
  EXPECT_EQ(s.colours(1, 1, 5), "701F07709F");
}

TEST(ShowPage, PageBackgroundIsTheBackgroundUnderRowTwentyThreeColumnForty) {
  struct Case {
    const char* name;
    int lines;      // plain lines before the last one
    BodyText last;  // drawn on row lines + 1
    int background;
  };
  // The value is the upper half of the cell's colour byte, blink bit included: 0x1E gives 1 and
  // 0xB0 gives 11. With 22 plain lines the last one falls on row 23; 39 blanks stop one cell short
  // of column 40, which stays undrawn and gives 0.
  const std::vector<Case> cases = {
      {"short page", 3, BodyText("short"), 0},
      {"yellow on blue at column 40", 22, BodyText().colour(0x1E).run(40, ' '), 1},
      {"blinking on cyan", 22, BodyText().colour(0xB0).run(80, ' '), 11},
      {"ends at column 39", 22, BodyText().colour(0x1E).run(39, ' '), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scenario s;
    BookBuilder book;
    auto& page = book.page("p");
    for (int i = 0; i < c.lines; ++i) page.line("text");
    page.line(c.last);
    testing::loadBook(s, book, "p");
    showPage(s.console, s.reader.files, pageView(s.reader.nav, s.reader.search, s.reader.layout),
             s.reader.page);
    EXPECT_EQ(s.reader.page.pageBackground, c.background);
  }
}

TEST(ShowPage, SearchHitMessageReplacesThePageMessage) {
  Scenario s;
  BookBuilder book = smallBook();
  testing::loadBook(s, book, "menu");
  s.reader.search.searchHasHit = true;
  s.reader.search.hitJustFound = true;
  showPage(s.console, s.reader.files, pageView(s.reader.nav, s.reader.search, s.reader.layout),
           s.reader.page);
  const std::string hit = "Press + for next occurrence or Home for Table of Contents.";
  EXPECT_EQ(s.text(24), std::string(11, ' ') + hit);
  EXPECT_EQ(s.colours(24, 12, 19), "4747474747474F47");  // 'Press + '
  EXPECT_EQ(s.colours(24, 42, 47), "474F4F4F4F47");      // ' Home '
  // The key help is centred again when "+-Find" joins it: 54 characters had 13 blanks before them,
  // while 54 + 8 = 62 leave (80 - 62) / 2 = 9.
  EXPECT_EQ(s.text(25).substr(0, 16), "         +-Find ");

  // Only this flag chooses the message. searchHasHit stays true, yet the page's own message comes
  // back.
  s.reader.search.hitJustFound = false;
  showPage(s.console, s.reader.files, pageView(s.reader.nav, s.reader.search, s.reader.layout),
           s.reader.page);
  EXPECT_EQ(s.text(24), std::string(33, ' ') + "Press a letter.");
}

TEST(ShowPage, NoMessageLeavesRowTwentyFourBlankAndTheLastChoicesStay) {
  Scenario s;
  BookBuilder book = smallBook();
  testing::loadBook(s, book, "menu");
  showPage(s.console, s.reader.files, pageView(s.reader.nav, s.reader.search, s.reader.layout),
           s.reader.page);
  s.reader.nav.currentPage = book.pageNumber("stew");
  showPage(s.console, s.reader.files, pageView(s.reader.nav, s.reader.search, s.reader.layout),
           s.reader.page);
  EXPECT_EQ(s.text(1), "Stew");
  EXPECT_EQ(s.text(2), "");
  EXPECT_EQ(s.text(24), "");
  EXPECT_EQ(s.colours(24), repeat("40", 80));
  EXPECT_EQ(s.reader.page.pageType, "T");
  EXPECT_EQ(s.reader.page.pageMessage, "");
  // Stew has no choices, and showPage leaves the menu's keys and pages in the record, although it
  // does replace the type and the message.
  EXPECT_EQ(s.reader.page.choiceKeys, "AB");
  EXPECT_EQ(s.reader.page.choicePages[1], book.pageNumber("stew"));
  EXPECT_EQ(s.backend.tones().size(), 4u);

  s.reader.nav.currentPage = book.pageNumber("soup");
  showPage(s.console, s.reader.files, pageView(s.reader.nav, s.reader.search, s.reader.layout),
           s.reader.page);
  EXPECT_EQ(s.reader.page.pageType, "I");
  EXPECT_EQ(s.reader.page.pageTarget, "SOUP.DOC");
}

TEST(ShowPage, BadHeaderAndBadPageNumberAreErrors) {
  Scenario s;
  bookwriter::RecordFile file;
  file.put(1, 0, std::string(128, ' '));
  // The explicit length of 11 keeps the closing zero byte, which a plain C string would drop. The
  // record starts with 'H' like a page header but lacks its fields, so the failure comes from
  // parsing, not from the record number.
  file.putStream(2, std::string("Hno fields\0", 11));
  s.dir.write("ISSUE", file.bytes());
  s.console.openRecords(1, "ISSUE");
  for (auto [page, error] :
       std::vector<std::pair<int, int>>{{2, kIllegalFunctionCall}, {0, kBadRecordNumber}}) {
    s.reader.nav.currentPage = page;
    EXPECT_EQ(errorOf([&] {
                showPage(s.console, s.reader.files,
                         pageView(s.reader.nav, s.reader.search, s.reader.layout), s.reader.page);
              }),
              error)
        << "page " << page;
  }
}

TEST(ShowPage, BytesOfAnyValueReachTheScreenAsCells) {
  Scenario s;
  BookBuilder book;
  book.page("p").line(BodyText(std::string("\x1B[2J\x9B\x07\x0D\x0A\x01", 9)));
  testing::loadBook(s, book, "p");
  showPage(s.console, s.reader.files, pageView(s.reader.nav, s.reader.search, s.reader.layout),
           s.reader.page);
  // Control bytes are drawn as their code page 437 glyphs. Escape must not start a terminal
  // sequence, nor may 0x0D and 0x0A move the cursor, so nine bytes fill nine cells of row 1.
  EXPECT_EQ(s.row(1, 1, 9), "←[2J¢•♪◙☺");
  EXPECT_EQ(s.text(2), "");
}

}  // namespace
}  // namespace larder

/*
 * Checks the writing side of the book format against bytes spelled out by hand. A page is put
 * together by chained calls, turned into lines and a stream, and laid into 128-byte records; the
 * builder does this for a whole book and replaces page labels with record numbers. The same menu
 * page is written both ways, with numbers and with labels, and must give identical bytes.
 */
#include "bookfile/book_writer.h"

#include <gtest/gtest.h>

#include <string>

namespace larder::bookwriter {
namespace {

using namespace std::string_literals;

// The menu page at record 7, written out byte by byte: two choices leading to
// pages 9 and 12, previous page 5, next page 9, no menu page.
// clang-format off
const std::string kMenuRecords =
    "H" "MENU" "\x1C" "-" "\x1C" "-" "\x1C" "S" "\x1C" "\x1C" "\x1C"
    "Press a ^letter^." "\x1C" "\x1C" "\0"s
    "T" "\xFF" "\x1E" "A" "\xFF" "\x07" "  First choice" "\0"s
    "T" "\xFF" "\x1E" "B" "\xFF" "\x07" "  Second choice" "\0"s
    "C" "\x7F" "\x28" "\xC4" "\0"s
    "T" "Choose a letter, or press Esc." "\0"s
    "E" "   0" "    5" "    9" "    0" "   2" "AB" "    9" "   12" "\0"s;
// clang-format on

Page menuPage() {
  // Links and choices are left out, since one test adds them as numbers and the other as labels.
  Page p;
  p.name("MENU").type("S").message("Press a ^letter^.");
  p.line(BodyText().colour(0x1E).text("A").colour(0x07).text("  First choice"));
  p.line(BodyText().colour(0x1E).text("B").colour(0x07).text("  Second choice"));
  p.line(BodyText().run(40, 0xC4), 'C');
  p.line("Choose a letter, or press Esc.");
  return p;
}

TEST(BookWriter, MenuPageAtRecordSevenMatchesTheFormatByteForByte) {
  // The later substr calls rely on this split: one full record and 23 bytes of the next.
  ASSERT_EQ(kMenuRecords.size(), 128u + 23u);
  Page p = menuPage();
  p.links(5, 9).choice('A', 9).choice('B', 12);
  RecordFile file;
  // The page uses numbers only, so the label table can be empty.
  EXPECT_EQ(file.putStream(7, pageStream(pageLines(p, {}))), 2);
  EXPECT_EQ(file.recordCount(), 8);
  EXPECT_EQ(file.record(7), kMenuRecords.substr(0, 128));
  EXPECT_EQ(file.record(8).substr(0, 23), kMenuRecords.substr(128));
  EXPECT_EQ(file.record(1), std::string(128, '\0'));
}

TEST(BookWriter, BuilderPlacesPagesAndFillsInTheirNumbers) {
  BookBuilder book;
  book.title("Soups", 3).contents("contents");
  book.page("contents").line("Contents").links(0, "menu");
  book.page("first").line(BodyText().text(std::string(150, 'x')));   // records 3-4
  book.page("before").line(BodyText().text(std::string(150, 'y')));  // records 5-6
  Page& menu = book.page("menu");
  // Assigning a whole page also replaces its label, so the label is set again for links to find
  // it.
  menu = menuPage();
  menu.label = "menu";
  // The labels stand for the numbers in kMenuRecords: before is 5, soup is 9 and stew is 12. Soup
  // and stew are named here before they are added.
  menu.links("before", "soup").choice('A', "soup").choice('B', "stew");
  book.page("soup").line(BodyText().text(std::string(300, 'z'))).links("menu", "stew", "menu");
  book.page("stew").line("Stew");

  EXPECT_EQ(book.pageNumber("contents"), 2);
  EXPECT_EQ(book.pageNumber("first"), 3);
  EXPECT_EQ(book.pageNumber("before"), 5);
  EXPECT_EQ(book.pageNumber("menu"), 7);
  // The menu takes records 7 and 8, and soup with its 300 letters takes 9 to 11, which puts stew
  // at 12.
  EXPECT_EQ(book.pageNumber("soup"), 9);
  EXPECT_EQ(book.pageNumber("stew"), 12);

  Bytes issue = book.build();
  ASSERT_EQ(issue.size(), 12u * 128u);
  EXPECT_EQ(issue.substr(0, 128),
            "Soups           "
            "    3"
            "    2" +
                std::string(102, ' '));
  EXPECT_EQ(issue.substr(6 * 128, 128), kMenuRecords.substr(0, 128));
  EXPECT_EQ(issue.substr(7 * 128, 23), kMenuRecords.substr(128));
  for (long r : {2, 3, 5, 7, 9, 12}) EXPECT_EQ(issue[(r - 1) * 128], 'H') << "record " << r;
}

TEST(BookWriter, RefusesWhatCannotBeWritten) {
  BookBuilder unknown;
  // An unknown label is refused only at build, because a link may name a page added later; a
  // repeated label fails at once.
  unknown.page("a").links(0, "nowhere");
  EXPECT_THROW(unknown.build(), std::invalid_argument);

  BookBuilder twice;
  twice.page("a");
  EXPECT_THROW(twice.page("a"), std::invalid_argument);

  EXPECT_THROW(numberField(123456, 5), std::invalid_argument);
  EXPECT_EQ(numberField(-12, 5), "  -12");
}

TEST(BookWriter, TitleFileHoldsOnePageFromRecordOne) {
  Page title;
  title.line("Welcome");
  Bytes bytes = titleFile(title);
  ASSERT_EQ(bytes.size(), 128u);
  EXPECT_EQ(bytes.substr(0, 22), "H\x1C-\x1C-\x1CT\x1C\x1C\x1C\x1C\x1C\0TWelcome\0"s);
  EXPECT_EQ(bytes.substr(22, 21), "E   0    0    0    0\0"s);
}

}  // namespace
}  // namespace larder::bookwriter

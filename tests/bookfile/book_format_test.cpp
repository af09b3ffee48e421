/*
 * Checks the reading side of the book format, from 128-byte records up to what a screen row keeps
 * of a body line. Some tests write a record file, open it under a file number, call beginPage to
 * choose the starting record and then take lines one at a time with readLine. The others hand text
 * straight to the parsers for headers, trailers, choice tables, the issue record and body codes.
 * Input that breaks a rule is expected to end in a particular error code, and for choice tables to
 * leave the page as it was.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/error.h"
#include "bookfile/body_text.h"
#include "bookfile/book_writer.h"
#include "bookfile/page_reader.h"
#include "page/page_render.h"
#include "support/scenario.h"
#include "support/test_helpers.h"

namespace larder {
namespace {

using namespace std::string_literals;
using bookwriter::RecordFile;
using testing::errorOf;
using testing::Scenario;

// A line ends at a zero byte, which is not part of the result; its kind byte, such as T, is.
struct LineCase {
  const char* name;
  std::string stream;              // written from byte 0 of record 2
  std::optional<std::size_t> cut;  // the file ends this many bytes into record 2
  std::vector<std::string> lines;  // what readLine gives, in order
};

TEST(LineReader, ReadsLinesAcrossRecordBoundaries) {
  const std::string a127(127, 'a');
  const std::string b300(300, 'b');
  // Record 2 holds stream bytes 0 to 127, so 127 letters put the zero byte last in it and 128 push
  // it to the start of record 3. The 300-letter line fills bytes 2 to 301 and so touches records
  // 2, 3 and 4.
  const std::vector<LineCase> cases = {
      {"line end on a record's last byte", a127 + "\0"s + "Tnext\0"s, {}, {a127, "Tnext"}},
      {"line end on a record's first byte", a127 + "x\0"s + "Tnext\0"s, {}, {a127 + "x", "Tnext"}},
      {"a line over three records", "H\0"s + b300 + "\0E\0"s, {}, {"H", b300, "E"}},
      {"two line ends in a row", "Tone\0\0Ttwo\0"s, {}, {"Tone", "", "Ttwo"}},
      {"the file ends inside a line", "H\0Tcut short"s, 12, {"H", "Tcut short", ""}},
      {"the file ends at a record's end", a127 + "b"s, 128, {a127 + "b", ""}},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    Scenario s;
    RecordFile file;
    // Record 1 is only blanks, so a read that started there instead of at record 2 would give a
    // wrong first line.
    file.put(1, 0, std::string(128, ' '));
    file.putStream(2, c.stream);
    std::string bytes = file.bytes();
    // The cut counts from record 2, hence the 128 bytes of record 1 on top. A cut of 12 ends the
    // file right after "H", its zero byte and "Tcut short", before any line end.
    if (c.cut) bytes.resize(128 + *c.cut);
    s.dir.write("ISSUE", bytes);
    s.console.openRecords(1, "ISSUE");
    beginPage(s.console, s.reader.files, 1, 2);
    std::vector<std::string> got;
    // Reads as many lines as are expected, so a final "" in a case is a read made when the file
    // has already run out: it gives an empty line and no error.
    for (std::size_t i = 0; i < c.lines.size(); ++i)
      got.push_back(readLine(s.console, s.reader.files));
    EXPECT_EQ(got, c.lines);
  }
}

// The two files hold different letters, so a line taken from file 1 would show as k. The title
// line and its zero byte are 201 bytes, which uses records 1 and 2 and leaves record 3 as the next
// to read.
TEST(LineReader, FollowsTheTitleFileWhenThatIsTheSource) {
  Scenario s;
  RecordFile book, title;
  book.putStream(1, std::string(300, 'k'));
  title.putStream(1, std::string(200, 't') + "\0"s);
  s.dir.write("ISSUE", book.bytes());
  s.dir.write("LOGO.2", title.bytes());
  s.console.openRecords(1, "ISSUE");
  s.console.openRecords(2, "LOGO.2");
  s.reader.files.lineSourceFile = 2;
  beginPage(s.console, s.reader.files, 2, 1);
  EXPECT_EQ(readLine(s.console, s.reader.files), std::string(200, 't'));
  EXPECT_EQ(s.reader.files.lineReader.nextRecord, 3);
}

TEST(LineReader, RecordNumberBelowOneIsBadRecordNumber) {
  Scenario s;
  s.dir.write("ISSUE", std::string(256, ' '));
  s.console.openRecords(1, "ISSUE");
  // Records count from 1, and the error already comes from beginPage, before any line is read.
  EXPECT_EQ(errorOf([&] { beginPage(s.console, s.reader.files, 1, 0); }), kBadRecordNumber);
}

TEST(PageHeader, SplitsEightFieldsAndIgnoresWhatFollows) {
  PageHeader h = splitHeader("HMENU\x1C-\x1C-\x1CS\x1C\x1C\x1CPress a ^letter^.\x1C\x1C");
  EXPECT_EQ(h.pageName, "MENU");
  EXPECT_EQ(h.pageType, "S");
  EXPECT_EQ(h.field5, "");
  EXPECT_EQ(h.pageMessage, "Press a ^letter^.");
  EXPECT_EQ(h.pageTarget, "");

  // The first byte is dropped whatever it is, here an x. The literal is split because a hex escape
  // takes every hex digit after it: "\x1Ca" would be one escape and not a separator followed by
  // the letter a.
  h = splitHeader(
      "xINDEX 1\x1C"
      "a\x1C"
      "b\x1CI\x1C"
      "5\x1C"
      "6\x1Cmsg\x1CINDEX\x1Cleft over\x1C");
  EXPECT_EQ(h.pageName, "INDEX 1");
  EXPECT_EQ(h.field2, "a");
  EXPECT_EQ(h.field3, "b");
  EXPECT_EQ(h.pageType, "I");
  EXPECT_EQ(h.field6, "6");
  EXPECT_EQ(h.pageTarget, "INDEX");
}

TEST(PageHeader, FewerThanEightSeparatorsIsIllegalFunctionCall) {
  // The third line has seven separators, one short of the eight needed, since the last field must
  // be closed too.
  for (std::string_view line : {"H"s, ""s, "H\x1C\x1C\x1C\x1C\x1C\x1C\x1C"s, "T body line"s}) {
    EXPECT_EQ(errorOf([&] { splitHeader(line); }), kIllegalFunctionCall) << line;
  }
}

TEST(PageTrailer, ReadsLinksFromFixedPositions) {
  struct Case {
    std::string text;  // without the kind byte
    int previous, next, menu;
  };
  // The columns are 4, 5, 5 and 5 wide, 19 in all. The first number is not among the links, and
  // what follows the 19 columns, such as a choice table, is ignored.
  const std::vector<Case> cases = {
      {"   0    5    9    0   2AB    9   12", 5, 9, 0},
      {"   1   12  345    7", 12, 345, 7},
      {"   0   12   3", 12, 3, 0},  // shorter than 19: the missing number is 0
      {"", 0, 0, 0},
      {"9999    0    032767", 0, 0, 32767},
  };
  for (const Case& c : cases) {
    PageTrailer t = readTrailer(c.text);
    EXPECT_EQ((std::vector{t.previousPage, t.nextPage, t.menuPage}),
              (std::vector{c.previous, c.next, c.menu}))
        << '"' << c.text << '"';
  }
  // Split by width this is 0, 1 and 40000, and 40000 is above the largest page number, 32767.
  EXPECT_EQ(errorOf([] { readTrailer("   0    140000"); }), kOverflow);
}

TEST(ChoiceTable, ReadsKeysAndPagesAndLeavesLaterEntries) {
  Scenario s;
  // 77 marks entries that no read has touched.
  s.reader.page.choicePages.fill(77);
  // After the 19 columns of links come a count 4 wide, that many key letters, then a page number 5
  // wide for each key: 2, AB, 9 and 12.
  readChoices(s.reader.page, "   0    5    9    0   2AB    9   12");
  EXPECT_EQ(s.reader.page.choiceKeys, "AB");
  EXPECT_EQ(s.reader.page.choicePages[0], 9);
  EXPECT_EQ(s.reader.page.choicePages[1], 12);
  EXPECT_EQ(s.reader.page.choicePages[2], 77);

  // A count of 0: no keys, no entry changes.
  readChoices(s.reader.page, "   0    5    9    0   0");
  EXPECT_EQ(s.reader.page.choiceKeys, "");
  EXPECT_EQ(s.reader.page.choicePages[0], 9);

  // A line that ends early: fewer keys, and blank numbers read as 0.
  readChoices(s.reader.page, "   0    5    9    0   3XY");
  EXPECT_EQ(s.reader.page.choiceKeys, "XY");
  EXPECT_EQ(s.reader.page.choicePages[0], 0);
  EXPECT_EQ(s.reader.page.choicePages[3], 77);
}

TEST(ChoiceTable, CountsOutsideTheTableAreRefusedWithoutWriting) {
  // 255 is the largest count the table takes, so the last page lands in entry 254.
  std::string full = "   0    0    0    0 255" + std::string(255, 'K');
  for (int i = 0; i < 255; ++i) full += "    4";
  Scenario s;
  readChoices(s.reader.page, full);
  EXPECT_EQ(s.reader.page.choicePages[254], 4);

  for (std::string_view count : {" 256", "  -1", "9999"}) {
    Scenario t;
    t.reader.page.choicePages.fill(77);
    t.reader.page.choiceKeys = "old";
    // 300 digits follow the count, so it is the count that is refused and not a line that is too
    // short.
    std::string text = "   0    0    0    0" + std::string(count) + std::string(300, '1');
    EXPECT_EQ(errorOf([&] { readChoices(t.reader.page, text); }), kSubscriptOutOfRange) << count;
    EXPECT_EQ(t.reader.page.choiceKeys, "old");
    EXPECT_EQ(t.reader.page.choicePages[0], 77);
  }
  EXPECT_EQ(errorText(kSubscriptOutOfRange), "Subscript out of range");
}

TEST(IssueRecord, ContentsPageFromBytesTwentyTwoToTwentySix) {
  struct Case {
    std::string bytes22to26;
    int contents;  // -1: overflow
  };
  // Blanks and zero bytes both read as 0, 2.6 is rounded to 3, and 99999 does not fit a page
  // number.
  const std::vector<Case> cases = {
      {"   12", 12}, {"     ", 0}, {std::string(5, '\0'), 0}, {"  2.6", 3}, {"99999", -1}};
  for (const Case& c : cases) {
    Record r{};
    // 16 bytes of title, 5 of another number, 5 of contents page and 102 of filler make exactly
    // the 128 bytes of the record. The title keeps its trailing blanks.
    std::string bytes = "The Soup Book   00001" + c.bytes22to26 + std::string(102, 'z');
    std::copy(bytes.begin(), bytes.end(), r.begin());
    if (c.contents < 0) {
      EXPECT_EQ(errorOf([&] { readIssueRecord(r); }), kOverflow);
    } else {
      EXPECT_EQ(readIssueRecord(r).contentsPage, c.contents) << '"' << c.bytes22to26 << '"';
      EXPECT_EQ(readIssueRecord(r).title, "The Soup Book   ");
    }
  }
}

// The cells a body text draws, the first `cells` of them.
std::vector<std::pair<int, int>> drawnCells(std::string_view text, std::size_t cells) {
  // Each cell pairs the character with its colour, so a lost colour change shows up as well as a
  // lost letter.
  std::vector<std::pair<int, int>> out;
  decodeBodyText(text, [&](const BodyRun& run) {
    for (int i = 0; i < run.count && out.size() < cells; ++i) out.emplace_back(run.ch, run.colour);
  });
  return out;
}

// What a row keeps of a body line draws, in its columns, what the whole line
// draws, however the line comes in pieces; and a line of any length keeps
// at most 5 bytes a column; the columns of the whole line are counted.
TEST(BodyTextPrefix, KeepsWhatTheColumnsShowWhateverTheLength) {
  // FF sets the colour from the next byte, 7F repeats the byte after its count, here * five times,
  // and 1F ends the drawing.
  const std::string colour = "\xFF\x1E", run = "\x7F\x05*", end = "\x1F";
  const std::vector<std::string> texts = {
      "plain text",
      colour + "yellow" + "\xFF\x07" + "grey",
      "a" + run + "b" + std::string("\x7F\x00x", 3) + "c",  // a run of none draws nothing
      std::string("\x7F\x01\xFF\x7F\x02\x1F") + "d",        // runs of the code bytes
      "shown" + end + "never",
      "cut at the end \xFF",
      "cut run \x7F\x03",
      std::string(500, 'x'),
  };
  for (const std::string& text : texts) {
    for (std::size_t cells : {3u, 10u, 80u, 2000u}) {
      // Pieces of 1 or 2 bytes split codes between calls: "a" and a run arrive as a, 7F and then
      // 05, *. An unfinished code must therefore be carried over to the next feed.
      for (std::size_t pieceSize : {1u, 2u, 1000u}) {
        SCOPED_TRACE(::testing::PrintToString(text) + " " + std::to_string(cells) + " " +
                     std::to_string(pieceSize));
        BodyTextPrefix prefix(static_cast<long>(cells));
        for (std::size_t at = 0; at < text.size(); at += pieceSize)
          prefix.feed(std::string_view(text).substr(at, pieceSize));
        EXPECT_EQ(drawnCells(prefix.text(), cells), drawnCells(text, cells));
        // The width is that of the whole line, 500 for the 500 letters even when only 3 columns
        // are kept.
        EXPECT_EQ(prefix.width(), drawnWidth(text));
      }
    }
  }
  BodyTextPrefix many(80);
  // Each feed draws 5 cells, so 16 of them fill the 80 columns; the rest may add to the width but
  // not to the text.
  for (int i = 0; i < 100000; ++i) many.feed(colour + "\xFF\x07" + run);
  EXPECT_LE(many.text().size(), 5u * 80);
  EXPECT_EQ(drawnCells(many.text(), 80).size(), 80u);
  EXPECT_EQ(many.width(), 5L * 100000);
}

// A header is kept field by field, each field cut to kHeaderFieldKept bytes.
TEST(PageHeader, AHugeFieldIsCutAndTheOthersKept) {
  // The field is three times the limit. Cutting the line as a whole would lose the fields after
  // it, so the cut must be made per field.
  std::string line = "HNAME\x1C" + std::string(3 * kHeaderFieldKept, 'x') +
                     "\x1C-\x1CI\x1C\x1C\x1CMESSAGE\x1CNOTES.DOC\x1C" + std::string(9000, 'z');
  // Added separately because a zero byte inside a plain literal would end the string there.
  line.push_back('\0');
  LineReader lines;
  MemoryFile file(line);
  FileRecords records(file);
  beginPage(lines, records, 1);
  PageHeader header = splitHeader(readHeaderLine(lines, records));
  EXPECT_EQ(header.pageName, "NAME");
  EXPECT_EQ(header.field2, std::string(kHeaderFieldKept, 'x'));
  EXPECT_EQ(header.pageType, "I");
  EXPECT_EQ(header.pageMessage, "MESSAGE");
  EXPECT_EQ(header.pageTarget, "NOTES.DOC");
}

}  // namespace
}  // namespace larder

/*
 * Runs the text viewer with scripted keys on documents written to a temporary folder, and checks
 * the screen, the viewer's state and the print jobs. Many tests go through view(), where running
 * out of keys means that the viewer is still open and its screen can be examined. One table of key
 * sequences covers the movement of the 20-line window; another covers names that cannot be opened
 * or read, and uses a back end that remembers passing alerts. Tests that call viewTextFile
 * directly build a setup of their own for each case, so no keys or print jobs carry over.
 */
#include "dialogs/text_viewer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/text_lines.h"
#include "console/keys.h"
#include "dialogs/viewer_window.h"
#include "support/scenario.h"
#include "support/screen_picture.h"
#include "support/test_helpers.h"

namespace larder {
namespace {

using testing::Scenario;

const Key kEsc = ordinaryKey(ascii::kEsc);
const Key kPgUp = extendedKey(scan::kPgUp);
const Key kPgDn = extendedKey(scan::kPgDn);
const Key kUp = extendedKey(scan::kUp);
const Key kDown = extendedKey(scan::kDown);
const Key kHome = extendedKey(scan::kHome);
const Key kEnd = extendedKey(scan::kEnd);
const Key kF1 = extendedKey(scan::kF1);
const Key kF2 = extendedKey(scan::kF2);
const Key kF8 = extendedKey(scan::kF8);

// 63 columns wide, which fills columns 10 to 72 of row 25; in bytes it is longer, because each
// arrow takes three in UTF-8.
const std::string kKeyHelp = "PgUp-Back  PgDn-Forward  ↑↓-scroll up/down  ESC-Return  *-print";

std::string numberedLines(int count, const std::string& prefix = "Line ") {
  std::string text;
  for (int i = 0; i < count; ++i) text += prefix + std::to_string(i) + "\r\n";
  return text;
}

std::string blankLines(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "\r\n";
  return text;
}

std::vector<Key> repeated(const Key& key, int times) {
  return std::vector<Key>(times, key);
}

class Viewer : public ::testing::Test {
 protected:
  // Shows the document with the keys; true when the viewer returned, false
  // when it was still waiting for a key once they were used up.
  bool view(const std::string& name, const std::vector<Key>& keys) {
    for (const Key& k : keys) s.backend.key(k);
    try {
      viewTextFile(s.console, s.reader.viewer, s.reader.layout, s.reader.page, name);
      return true;
    } catch (const ScriptEnded&) {
      return false;
    }
  }

  // The text of rows 3-22 when the window starts at line top of a document
  // of numbered lines.
  std::vector<std::string> windowAt(int top, int count) const {
    std::vector<std::string> rows;
    for (int i = top; i < top + 20; ++i)
      rows.push_back(i < count ? "Line " + std::to_string(i) : "");
    return rows;
  }
  std::vector<std::string> window() const {
    std::vector<std::string> rows;
    for (int r = 3; r <= 22; ++r) rows.push_back(s.text(r));
    return rows;
  }

  Scenario s;
};

TEST_F(Viewer, DrawsTheFrameTitleAndKeyHelpAroundTheDocument) {
  s.dir.write("SOUP.DOC", numberedLines(10));
  ASSERT_FALSE(view("SOUP.DOC", {}));

  EXPECT_EQ(s.text(1), std::string(27, ' ') + "Reading text file SOUP.DOC");
  // Two hex digits stand for each cell. The title starts at column 28, the name at 46, and
  // SOUP.DOC ends at 53, so 54 is already background.
  EXPECT_EQ(s.colours(1, 1, 1) + s.colours(1, 28, 28) + s.colours(1, 46, 46) + s.colours(1, 53, 54),
            "40"
            "47"
            "4F"
            "4F40");
  for (int row : {2, 23}) {
    EXPECT_EQ(s.row(row), [] {
      std::string line;
      for (int i = 0; i < 80; ++i) line += "═";
      return line;
    }()) << row;
    EXPECT_EQ(s.colours(row, 1, 1) + s.colours(row, 80, 80), "0101") << row;
  }
  EXPECT_EQ(window(), windowAt(0, 10));
  EXPECT_EQ(s.colours(3, 1, 7), "02020202020200") << "green text, then blank cells on black";
  EXPECT_EQ(s.text(24), "");
  EXPECT_EQ(s.colours(24, 1, 1) + s.colours(24, 80, 80), "4040");
  EXPECT_EQ(s.row(25, 10, 72), kKeyHelp);
  EXPECT_EQ(s.text(25), std::string(9, ' ') + kKeyHelp);
  EXPECT_EQ(s.colours(25, 10, 15), "4F4F4F4F4747") << "key names bright";
}

TEST_F(Viewer, FrameIsGreyOnAMonochromeDisplay) {
  s.reader.layout.colourDisplay = 0;
  s.dir.write("SOUP.DOC", numberedLines(1));
  ASSERT_FALSE(view("SOUP.DOC", {}));
  EXPECT_EQ(s.colours(2, 1, 1) + s.colours(23, 80, 80), "0202");
}

struct WalkCase {
  const char* what;
  int lineCount;
  std::vector<Key> keys;
  int docTop;  // where the window ends up
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to describe the case in
// a failure message, in place of a dump of the struct's bytes.
void PrintTo(const WalkCase& c, std::ostream* os) {
  *os << c.what;
}

class ViewerWalk : public Viewer, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(ViewerWalk, KeysMoveTheWindowAndItShowsTheLinesFromItsTop) {
  const WalkCase& c = GetParam();
  s.dir.write("DOC.DOC", numberedLines(c.lineCount));
  ASSERT_FALSE(view("DOC.DOC", c.keys));
  EXPECT_EQ(s.reader.viewer.docTop, c.docTop);
  // The bottom is 19 lines below the top even where the document ends sooner, as with ten lines: 0
  // and 19.
  EXPECT_EQ(docBottom(s.reader.viewer), c.docTop + 19);
  EXPECT_EQ(window(), windowAt(c.docTop, c.lineCount));
  for (int row = 3; row <= 22; ++row) {
    if (!s.text(row).empty()) {
      EXPECT_EQ(s.colours(row, 1, 1), "02") << row;
    }
  }
}

std::vector<Key> operator+(std::vector<Key> a, const std::vector<Key>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

INSTANTIATE_TEST_SUITE_P(
    Viewer, ViewerWalk,
    ::testing::ValuesIn(std::vector<WalkCase>{
        {"PgDn once", 100, {kPgDn}, 18},
        {"PgDn twice", 100, repeated(kPgDn, 2), 36},
        {"PgDn three times", 100, repeated(kPgDn, 3), 54},
        {"PgDn four times", 100, repeated(kPgDn, 4), 72},
        {"PgDn stops with the last line on row 20", 100, repeated(kPgDn, 5), 82},
        {"PgDn at the end redraws the same window", 100, repeated(kPgDn, 7), 82},
        {"F2 and 2 page like PgDn", 100, {kF2, ordinaryKey('2')}, 36},
        {"Space pages forward", 100, {ordinaryKey(' ')}, 18},
        {"Space at the end does nothing", 100, repeated(kPgDn, 5) + std::vector{ordinaryKey(' ')},
         82},
        {"PgUp pages back", 100, repeated(kPgDn, 3) + std::vector{kPgUp}, 36},
        {"F1 and 1 page like PgUp", 100, repeated(kPgDn, 3) + std::vector{kF1, ordinaryKey('1')},
         18},
        {"PgUp from 10 goes to the top", 100, repeated(kDown, 10) + std::vector{kPgUp}, 0},
        {"Down arrow scrolls one line", 100, {kDown}, 1},
        {"Down arrow goes as far as the last line on row 21", 100, repeated(kDown, 81), 81},
        {"Down arrow stops there", 100, repeated(kDown, 90), 81},
        {"Down arrow does nothing at 82", 100, repeated(kPgDn, 5) + std::vector{kDown}, 82},
        {"Up arrow scrolls back", 100, repeated(kPgDn, 2) + repeated(kUp, 3), 33},
        {"Up arrow does nothing at the top", 100, {kUp}, 0},
        {"Home goes to the top", 100, repeated(kPgDn, 4) + std::vector{kHome}, 0},
        {"End moves one line on", 100, {kEnd, kEnd}, 2},
        {"keys without an action are ignored", 100, {ordinaryKey('x'), extendedKey(scan::kF3)}, 0},
        {"ten lines: PgDn stays", 10, {kPgDn}, 0},
        {"ten lines: Space stays", 10, {ordinaryKey(' ')}, 0},
        {"ten lines: End stays", 10, {kEnd}, 0},
        {"ten lines: Down stays", 10, {kDown}, 0},
        {"an empty document stays empty", 0, {kPgDn, ordinaryKey(' '), kDown, kEnd, kHome}, 0},
        {"a document longer than 501 lines shows its end", 600, repeated(kPgDn, 40), 582},
        {"a document of many blocks pages to its last line", 20000, repeated(kPgDn, 1111), 19982},
        {"and Down stops at its end", 20000, repeated(kPgDn, 1111) + repeated(kDown, 3), 19982},
    }),
    [](const ::testing::TestParamInfo<WalkCase>& info) {
      // GoogleTest wants test names of letters, digits and underscores, unique within the suite,
      // so two descriptions must differ in more than spaces and punctuation.
      std::string name;
      for (const char* p = info.param.what; *p; ++p) {
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
      }
      return name;
    });

TEST_F(Viewer, EscAndF8LeaveTheViewerWithRowsOneAndTwentyFiveBlank) {
  for (const Key& leave : {kEsc, kF8}) {
    Scenario t;
    t.dir.write("DOC.DOC", numberedLines(30));
    t.backend.key(kPgDn).key(leave);
    viewTextFile(t.console, t.reader.viewer, t.reader.layout, t.reader.page, "DOC.DOC");

    EXPECT_EQ(t.text(1) + t.text(25), "");
    EXPECT_EQ(
        t.colours(1, 1, 1) + t.colours(1, 80, 80) + t.colours(25, 1, 1) + t.colours(25, 80, 80),
        "40404040");
    EXPECT_EQ(t.text(3), "Line 12") << "the rest of the viewer stays until the page is drawn";
    EXPECT_EQ(t.text(2).substr(0, 3), "═");
    EXPECT_TRUE(t.reader.viewer.docLines.empty());
    EXPECT_FALSE(t.console.isOpen(3));
    EXPECT_TRUE(t.backend.scriptDone());
  }
}

TEST_F(Viewer, ControlCharactersAtTheEndOfALineAreDroppedAndInsideItShown) {
  // The last line has no CR LF and still counts as a line; the fourth holds nothing but control
  // characters and becomes an empty line that keeps its place on row 6.
  s.dir.write("DOC.DOC",
              "Soup\r\r\n"
              "Stew\t\r\n"
              "Pie\f\r\n"
              "\r\t\f\x1a\r\n"
              "a\tb\tc\r\n"
              "x\x01y\x1bz\r\n"
              "\tTab first\r\n"
              "Cake\x1a");
  ASSERT_FALSE(view("DOC.DOC", {}));
  std::vector<std::string> lines;
  for (long i = 0; i < s.reader.viewer.docLines.lineCount(); ++i)
    lines.push_back(s.reader.viewer.docLines.line(i));
  EXPECT_EQ(lines, (std::vector<std::string>{"Soup", "Stew", "Pie", "", "a\tb\tc", "x\x01y\x1bz",
                                             "\tTab first", "Cake"}));
  EXPECT_EQ(s.text(3), "Soup");
  EXPECT_EQ(s.text(6), "");
  // Tabs run to the next multiple of eight columns: a stands in column 1, b in 9 and c in 17.
  EXPECT_EQ(s.text(7), "a       b       c");
  EXPECT_EQ(s.text(8), "x☺y←z") << "shown as glyphs, never acting on the screen";
  EXPECT_EQ(s.text(9), "        Tab first");
  EXPECT_EQ(s.text(10), "Cake");
  EXPECT_EQ(s.colours(8, 1, 5), "0202020202");
}

TEST_F(Viewer, ALineLongerThanTheWindowIsCutAtItsEdge) {
  // Nine tabs take up 72 columns, so bcd still fits in 73 to 75, while the 100 letters lose their
  // last 20 on the screen.
  s.dir.write("DOC.DOC", std::string(100, 'a') + "\r\n" + std::string(9, '\t') + "bcd\r\nnext\r\n");
  // Down and then Up scrolls the long line out and in again, so the cut is tested on a scrolled
  // row and not just on the first drawing.
  ASSERT_FALSE(view("DOC.DOC", {kDown, kUp}));
  EXPECT_EQ(s.text(3), std::string(80, 'a'));
  EXPECT_EQ(s.text(4), std::string(72, ' ') + "bcd") << "a tab past the edge ends the row";
  EXPECT_EQ(s.text(5), "next");
  EXPECT_EQ(s.reader.viewer.docLines.line(0).size(), 100u)
      << "the line itself is kept whole for printing";
  EXPECT_EQ(s.row(2, 1, 1), "═") << "nothing spills over the frame";
}

TEST_F(Viewer, TheFirstWindowIsDrawnBeforeTheDocumentIsCounted) {
  // 100,000 lines; once the first window is drawn, the file's second half
  // is written over in place with lines of another length. The count then
  // taken is that of the bytes as they are now: the viewer had not counted
  // past its first block when it drew.
  std::string text = numberedLines(100000);
  s.dir.write("DOC.DOC", text);
  ASSERT_FALSE(view("DOC.DOC", {}));
  EXPECT_EQ(window(), windowAt(0, 100000));

  const std::size_t half = text.size() / 2;
  std::string tail;
  while (tail.size() + 10 <= text.size() - half) tail += "xxxxxxxx\r\n";
  // Half of the 1,188,890 bytes is 594,445. Lines of ten bytes fill 594,440 of them, and the last
  // five are yyy and a CR LF, so the file keeps its length. The remainder must be at least 2, or
  // the subtraction would wrap.
  tail += std::string(text.size() - half - tail.size() - 2, 'y') + "\r\n";
  {
    // Opening for both reading and writing keeps the existing bytes; the end of the block closes
    // the file, so the new bytes are written out before the count.
    std::fstream file(s.dir.path() / "DOC.DOC", std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(static_cast<std::streamoff>(half));
    file.write(tail.data(), static_cast<std::streamsize>(tail.size()));
  }
  text.replace(half, tail.size(), tail);
  long expected = 0;
  for (std::size_t pos = 0; !atTextEnd(text, pos); ++expected) nextTextLine(text, pos);
  EXPECT_EQ(docLineCount(s.reader.viewer), expected);
  // If the rewriting had not changed the number of lines, the test would also pass for a viewer
  // that had counted too early.
  EXPECT_NE(expected, 100000);
}

TEST_F(Viewer, AShorterSecondDocumentShowsNoneOfTheFirst) {
  s.dir.write("LONG.DOC", numberedLines(30, "Long "));
  s.dir.write("SHORT.DOC", numberedLines(3, "Short "));
  ASSERT_TRUE(view("LONG.DOC", {kEsc}));
  ASSERT_FALSE(view("SHORT.DOC", {kPgDn, kEnd}));
  EXPECT_EQ(docLineCount(s.reader.viewer), 3);
  EXPECT_EQ(s.text(1), std::string(27, ' ') + "Reading text file SHORT.DOC");
  EXPECT_EQ(s.text(3) + "|" + s.text(5), "Short 0|Short 2");
  EXPECT_EQ(s.picture().find("Long"), std::string::npos);
}

TEST_F(Viewer, StarAndF6PrintTheWholeDocument) {
  for (const Key& print : {ordinaryKey('*'), extendedKey(scan::kF6)}) {
    Scenario t;
    t.dir.write("DOC.DOC", numberedLines(3));
    // The space answers the question put before printing. Down cannot move three lines, so running
    // out of keys afterwards shows only that the viewer stayed open.
    t.backend.key(print).key(ordinaryKey(' ')).key(kDown);
    EXPECT_THROW(
        viewTextFile(t.console, t.reader.viewer, t.reader.layout, t.reader.page, "DOC.DOC"),
        ScriptEnded);
    ASSERT_EQ(t.backend.printJobs().size(), 1u);
    // A page is 66 lines: five blank, the text, and blanks to the end, here 5 + 3 + 58.
    EXPECT_EQ(t.backend.printJobs()[0],
              blankLines(5) + "Line 0\r\nLine 1\r\nLine 2\r\n" + blankLines(58));
    EXPECT_EQ(t.text(24), "") << "the printing prompts are gone";
    EXPECT_EQ(t.text(3), "Line 0");
  }
}

TEST_F(Viewer, WhatIsReadWhilePrintingDecidesWhetherTheViewerStaysOpen) {
  const Key star = ordinaryKey('*');
  const Key space = ordinaryKey(' ');
  {
    Scenario t;
    t.dir.write("DOC.DOC", numberedLines(5));
    t.backend.key(star).key(kEsc);
    viewTextFile(t.console, t.reader.viewer, t.reader.layout, t.reader.page, "DOC.DOC");
    EXPECT_TRUE(t.backend.printJobs().empty())
        << "Esc at the question: nothing, and the viewer closes";
  }
  {
    Scenario t;
    t.dir.write("DOC.DOC", numberedLines(5));
    // A key during work is handed out even to a read that does not wait, so the printing meets it
    // without stopping to ask; one line is out by then.
    t.backend.key(star).key(space).keyDuringWork(kEsc);
    viewTextFile(t.console, t.reader.viewer, t.reader.layout, t.reader.page, "DOC.DOC");
    ASSERT_EQ(t.backend.printJobs().size(), 1u);
    EXPECT_EQ(t.backend.printJobs()[0], blankLines(5) + "Line 0\r\n") << "Esc while printing";
  }
  {
    Scenario t;
    t.dir.write("DOC.DOC", numberedLines(1));
    // F8 does not cut the printout short: 5 + 1 + 60 lines fill the page before the viewer closes.
    t.backend.key(star).key(space).keyDuringWork(kF8);
    viewTextFile(t.console, t.reader.viewer, t.reader.layout, t.reader.page, "DOC.DOC");
    ASSERT_EQ(t.backend.printJobs().size(), 1u) << "F8 read last: printed whole, then closed";
    EXPECT_EQ(t.backend.printJobs()[0], blankLines(5) + "Line 0\r\n" + blankLines(60));
  }
  {
    Scenario t;
    t.dir.write("DOC.DOC", numberedLines(30));
    t.backend.failPrinter(kDeviceUnavailable);
    t.backend.key(star).key(space).key(kEsc).key(kDown);
    EXPECT_THROW(
        viewTextFile(t.console, t.reader.viewer, t.reader.layout, t.reader.page, "DOC.DOC"),
        ScriptEnded)
        << "Esc at the printer notice gives up the printout and the viewer stays";
    EXPECT_TRUE(t.backend.printJobs().empty());
    EXPECT_EQ(t.text(3), "Line 1") << "the window still moves";
    EXPECT_EQ(t.text(22), "Line 20") << "lines scrolled in after printing are green";
    EXPECT_EQ(t.colours(22, 1, 1), "02");
    EXPECT_EQ(t.row(25, 10, 72), kKeyHelp);
  }
}

// A headless back end that keeps what row 24 showed each time the screen
// was shown, so that an alert which is gone again by the end can be seen.
class MessageLineRecorder : public HeadlessBackend {
 public:
  using HeadlessBackend::HeadlessBackend;
  // Forwards first, so the back end still does its own part. Repeated showings of the same text
  // are kept once, but a text that returns after another is added again.
  void present(const Screen& screen) override {
    HeadlessBackend::present(screen);
    std::string row = testing::screenRow(screen, 24);
    while (!row.empty() && row.back() == ' ') row.pop_back();
    if (shown.empty() || shown.back() != row) shown.push_back(row);
  }
  std::vector<std::string> shown;
};

// Members are built in this order and need the ones before them: the back end takes the folder's
// path, the console the back end, the reader the console. They are destroyed in reverse.
struct OpeningSetup {
  testing::TempDir dir;
  MessageLineRecorder backend{dir.path()};
  Console console{backend, backend.faultyFiles(), backend};
  Reader reader{console};
};

struct OpenFailure {
  const char* what;
  std::string name;
  std::string report;
};

void PrintTo(const OpenFailure& c, std::ostream* os) {
  *os << c.what;
}

class DocumentThatCannotBeRead : public ::testing::TestWithParam<OpenFailure> {};

TEST_P(DocumentThatCannotBeRead, IsReportedOnTheMessageLineAndThePageStays) {
  const OpenFailure& c = GetParam();
  OpeningSetup t;
  t.dir.write("SOUP.DOC", "Soup\r\n");
  // This file opens and then fails when it is read, so the viewer must undo an opening that
  // succeeded.
  t.backend.faultyFiles().addFault({"READFAIL.DOC", FileOp::kRead, kDiskMediaError});
  t.dir.write("READFAIL.DOC", "Lost\r\n");
  // Opening a FIFO for reading normally blocks until something opens it for writing, so a viewer
  // that tried could hang the test instead of failing it.
  ASSERT_EQ(::mkfifo((t.dir.path() / "PIPE.DOC").c_str(), 0600), 0);
  std::filesystem::create_directory(t.dir.path() / "FOLDER.DOC");
  // A page on the screen, with its standing message.
  t.reader.page.pageMessage = "Press ^Enter^ for the soup notes";
  Screen& screen = t.console.screen();
  for (int row = 1; row <= 23; ++row) {
    for (int column = 1; column <= 80; ++column) screen.putCell(row, column, Cell{'p', 0x1E});
  }
  for (int column = 1; column <= 80; ++column) screen.putCell(25, column, Cell{'k', 0x47});
  std::vector<Cell> before;
  for (int row = 1; row <= 23; ++row) {
    for (int column = 1; column <= 80; ++column) before.push_back(screen.cell(row, column));
  }

  // No key is scripted: a viewer that opened its window would wait for one and throw ScriptEnded.
  viewTextFile(t.console, t.reader.viewer, t.reader.layout, t.reader.page, c.name);

  std::vector<Cell> after;
  for (int row = 1; row <= 23; ++row) {
    for (int column = 1; column <= 80; ++column) after.push_back(screen.cell(row, column));
  }
  EXPECT_TRUE(after == before) << "the viewer drew nothing";
  const std::string alert = "►► " + c.report + "◄◄";
  bool alerted = false;
  // The alert has been replaced by the time the call returns, so it is looked for in all that row
  // 24 has shown.
  for (const std::string& row : t.backend.shown) alerted |= row.find(alert) != std::string::npos;
  EXPECT_TRUE(alerted) << "no alert \"" << alert << "\" on the message line";
  std::string message;
  for (int column = 1; column <= 80; ++column)
    message += static_cast<char>(screen.cellChar(24, column));
  // The carets of ^Enter^ take up no columns: 30 characters between margins of 25 make 80.
  EXPECT_EQ(message, std::string(25, ' ') + "Press Enter for the soup notes" + std::string(25, ' '))
      << "the page's own message comes back";
  EXPECT_EQ(screen.cellChar(25, 1), 'k');
  EXPECT_FALSE(t.console.isOpen(3));
  EXPECT_TRUE(t.reader.viewer.docLines.empty());

  // Nothing of the failure is left over: the next document opens.
  t.backend.key(ordinaryKey(ascii::kEsc));
  viewTextFile(t.console, t.reader.viewer, t.reader.layout, t.reader.page, "SOUP.DOC");
  EXPECT_TRUE(t.backend.scriptDone());
}

// SOUP.DOC is in the folder, yet names that climb out of it or start from a root are refused for
// their form. ClimbingOutOfAFolder goes down one level and up two; NOTES does not exist here, but
// the report is still Bad file name, not File not found.
INSTANTIATE_TEST_SUITE_P(
    Viewer, DocumentThatCannotBeRead,
    ::testing::Values(OpenFailure{"Missing", "NONE.DOC", "File not found"},
                      OpenFailure{"Unreadable", "READFAIL.DOC", "Disk Media Error"},
                      OpenFailure{"InAMissingFolder", "NOTES\\SOUP.DOC", "File not found"},
                      OpenFailure{"ClimbingOut", "..\\SOUP.DOC", "Bad file name"},
                      OpenFailure{"ClimbingOutOfAFolder", "NOTES\\..\\..\\SOUP.DOC",
                                  "Bad file name"},
                      OpenFailure{"FromTheRoot", "\\SOUP.DOC", "Bad file name"},
                      OpenFailure{"FromTheRootOfADrive", "C:\\SOUP.DOC", "Bad file name"},
                      OpenFailure{"AbsoluteLinuxPath", "/etc/hostname", "Bad file name"},
                      OpenFailure{"AFifo", "PIPE.DOC", "Bad file name"},
                      OpenFailure{"AFolder", "FOLDER.DOC", "Bad file name"}),
    [](const ::testing::TestParamInfo<OpenFailure>& info) { return info.param.what; });

TEST_F(Viewer, DocumentNamesAreFoundInTheBooksFolderInEitherCase) {
  std::filesystem::create_directory(s.dir.path() / "Notes");
  s.dir.write("Notes/soup.doc", "In a folder\r\n");
  s.dir.write("stew.Doc", "Beside the book\r\n");
  struct Case {
    std::string name;
    std::string firstLine;
  };
  for (const Case& c :
       {Case{"A:STEW.DOC", "Beside the book"}, Case{"stew.doc", "Beside the book"},
        Case{"NOTES\\SOUP.DOC", "In a folder"}, Case{"a:notes\\Soup.doc", "In a folder"}}) {
    // Leaving the viewer blanks rows 1 and 25 but not the text, so row 3 can still be read after
    // Esc.
    EXPECT_TRUE(view(c.name, {kEsc})) << c.name;
    EXPECT_EQ(s.text(3), c.firstLine) << c.name;
  }
}

}  // namespace
}  // namespace larder

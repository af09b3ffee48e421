// Whole runs through runReader: start, read, quit with a bookmark, resume
// from it, and the restart after a file used in the wrong mode.

#include <gtest/gtest.h>

#include <string>

#include "base/error.h"
#include "base/numbers.h"
#include "console/keys.h"
#include "reader/startup.h"
#include "support/book_fixture.h"
#include "support/scenario.h"
#include "support/screen_picture.h"

namespace larder {
namespace {

using bookwriter::BookBuilder;
using testing::Scenario;

// contents -> soup -> menu (S: A soup).
BookBuilder threePageBook() {
  BookBuilder book;
  book.title("Three Pages").contents("contents");
  book.page("contents").type("T").line("CONTENTS").links(0, "soup", 0);
  book.page("soup").type("T").line("SOUP").links("contents", "menu", "menu");
  book.page("menu").type("S").line("MENU").links("soup", 0, 0).choice('A', "soup");
  return book;
}

std::string bookmarkFor(int page) {
  return formatNumber(page) + " \r\n\x1a";
}

TEST(Session, QuitLeavesTheMenuPageAsBookmarkAndTheNextRunResumesThere) {
  Scenario s;
  BookBuilder book = threePageBook();
  testing::writeBook(s, book);
  int menu = book.pageNumber("menu");

  // The opening screen, two pages on, End, and yes to the bookmark.
  s.backend.key(ordinaryKey('x')).keys("  ").key(extendedKey(scan::kEnd)).key(ordinaryKey('y'));
  ProgramEnd end = runReader(s.console);
  EXPECT_EQ(end.status, 0);
  EXPECT_EQ(end.report, "");
  EXPECT_EQ(s.dir.read("BOOKMARK"), bookmarkFor(menu));
  EXPECT_PICTURE(s.picture(), testing::kBlankScreen);

  // Resumed with r: the menu page at once, no opening screen; the bookmark
  // is used up.
  double before = s.backend.elapsedSeconds();
  s.backend.key(ordinaryKey('r'));
  EXPECT_THROW(runReader(s.console), ScriptEnded);
  EXPECT_LT(s.backend.elapsedSeconds() - before, 60.0);
  EXPECT_EQ(s.text(1), "MENU");
  EXPECT_FALSE(s.dir.exists("BOOKMARK"));
}

TEST(Session, QuitWithNoLeavesNoBookmarkAndTheNextRunOpensWithTheTitleScreen) {
  Scenario s;
  testing::writeBook(s, threePageBook());
  s.backend.key(ordinaryKey('x')).key(extendedKey(scan::kEnd)).key(ordinaryKey('n'));
  EXPECT_EQ(runReader(s.console).status, 0);
  EXPECT_FALSE(s.dir.exists("BOOKMARK"));

  double before = s.backend.elapsedSeconds();
  EXPECT_THROW(runReader(s.console), ScriptEnded);
  EXPECT_GE(s.backend.elapsedSeconds() - before, 60.0);  // the opening screen's pause
  EXPECT_EQ(s.text(1), "CONTENTS");
}

// The book's first read fails with Bad file mode: files are closed, the
// bookmark deleted, and the reader starts again from the beginning, opening
// screen included, which a resume never shows.
TEST(Session, BadFileModeRestartsFromTheBeginning) {
  Scenario s;
  BookBuilder book = threePageBook();
  testing::writeBook(s, book);
  s.dir.write("BOOKMARK", bookmarkFor(book.pageNumber("soup")));
  s.backend.faultyFiles().addFault({"ISSUE", FileOp::kRead, kBadFileMode, 1});
  s.backend.key(ordinaryKey('r'));  // resume at soup, then the fault

  EXPECT_THROW(runReader(s.console), ScriptEnded);
  EXPECT_GE(s.backend.elapsedSeconds(), 60.0);
  EXPECT_EQ(s.text(1), "CONTENTS");
  EXPECT_FALSE(s.dir.exists("BOOKMARK"));
}

// On a write-protected diskette the bookmark cannot be deleted; the restart
// shows the notice again, passes over it and starts from the beginning.
TEST(Session, RestartOnAReadOnlyDiskPassesOverTheBookmark) {
  Scenario s;
  BookBuilder book = threePageBook();
  testing::writeBook(s, book);
  s.dir.write("BOOKMARK", "-" + std::to_string(book.pageNumber("menu")) + " \r\n");
  s.backend.faultyFiles().addFault({"BOOKMARK", FileOp::kRemove, kDiskWriteProtect});
  s.backend.faultyFiles().addFault({"ISSUE", FileOp::kRead, kBadFileMode, 1});
  // The write-protect notice at start and at the restart.
  s.backend.keys("xx");

  EXPECT_THROW(runReader(s.console), ScriptEnded);
  EXPECT_EQ(s.text(1), "CONTENTS");
  EXPECT_TRUE(s.dir.exists("BOOKMARK"));
  EXPECT_TRUE(s.backend.scriptDone());
}

TEST(Session, AnUnexpectedFailureInThePageLoopEndsWithItsReport) {
  Scenario s;
  BookBuilder book;
  book.contents("first");
  // A menu choice of page 0 is a bad record number when it is read.
  book.page("first").type("S").line("FIRST").choice('Z', 0);
  testing::writeBook(s, book);
  s.backend.key(ordinaryKey('x')).key(ordinaryKey('z'));
  ProgramEnd end = runReader(s.console);
  EXPECT_EQ(end.status, 1);
  EXPECT_EQ(end.report, "Bad record number");
  // The end names the file it came from; record 0 is none.
  EXPECT_EQ(end.file, "ISSUE");
  EXPECT_EQ(end.record, 0);
}

// A record that cannot be read ends the run naming the book file and that
// record.
TEST(Session, AnErrorsEndNamesTheFileAndTheRecordTheReaderWasIn) {
  Scenario s;
  testing::writeBook(s, threePageBook());
  s.backend.key(ordinaryKey('x'));
  s.backend.faultyFiles().addFault({"ISSUE", FileOp::kRead, kDiskMediaError});
  ProgramEnd end = runReader(s.console);
  EXPECT_EQ(end.report, "Disk Media Error");
  EXPECT_EQ(end.file, "ISSUE");
  EXPECT_EQ(end.record, 1);
}

}  // namespace
}  // namespace larder

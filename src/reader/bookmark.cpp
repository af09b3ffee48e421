#include "reader/bookmark.h"

#include <cstdlib>
#include <string>

#include "base/error.h"
#include "base/numbers.h"
#include "bookfile/format.h"
#include "console/keys.h"
#include "drawing/message_line.h"
#include "state/error_trap.h"
#include "state/program_end.h"

namespace larder {

namespace {

// The first number in the file: blanks before it are skipped, and it ends at
// a blank, a comma or the end of its line. Throws BasicError when there is
// nothing to read or the number lies outside the whole-number range.
int readBookmarkNumber(Console& con) {
  std::string line;
  do {
    line = con.readLine(kBookmarkFile);
  } while (line.find_first_not_of(' ') == std::string::npos && !con.endOfFile(kBookmarkFile));
  std::size_t from = line.find_first_not_of(' ');
  if (from == std::string::npos) return 0;
  std::size_t to = line.find_first_of(" ,", from);
  return parseNumber(std::string_view(line).substr(from, to - from));
}

// Reads BOOKMARK into currentPage; an unreadable one leaves it as it was.
void readBookmark(Reader& reader) {
  Console& con = reader.console;
  try {
    reader.nav.currentPage = readBookmarkNumber(con);
  } catch (const BasicError&) {
    // Empty, no number, or out of range: the question is asked for page 0.
  }
  con.closeFile(kBookmarkFile);
}

// A bookmark is used once, so it is deleted as soon as it is read. On a
// write-protected diskette it cannot be: after the notice the reader goes
// on, and the file stays for the next start.
void deleteBookmark(Console& con) {
  try {
    con.deleteFile(kBookmarkFileName);
  } catch (const BasicError& error) {
    if (error.number != kDiskWriteProtect) throw;
    showWriteProtectNotice(con);
  }
}

// True when the record begins a page of the book in ISSUE: a record from
// the first page to the last addressable one, inside the file, beginning
// with the header's kind. A bookmark left by another book, or damaged,
// names no such record; the book is opened here for the test and closed
// again, and a book that cannot be opened names no page either (the
// opening that follows reports it).
bool beginsAPage(Console& con, int record) {
  if (record < kFirstPage || record > kLastAddressableRecord) return false;
  try {
    con.openRecords(kBookFile, kBookFileName);
    bool begins = con.fileLength(kBookFile) > std::int64_t{record - 1} * kRecordLength &&
                  con.readRecord(kBookFile, record)[0] == kHeaderKind;
    con.closeFile(kBookFile);
    return begins;
  } catch (const BasicError&) {
    con.dropFile(kBookFile);
    return false;
  }
}

bool startFromBeginning(Navigation& nav) {
  nav.currentPage = kFirstPage;
  return true;
}

// Close all files, then BOOKMARK as a new file holding the page number. A
// failure part way drops the new file, so an old BOOKMARK stays whole; a
// write-protected diskette gets its notice and, after a key, the whole
// step again until it succeeds or Esc gives the bookmark up.
void writeBookmark(Console& con, int page) {
  retryAtNotice(
      con, Notice::kWriteProtect,
      [&] {
        con.closeAll();
        con.openLinesOut(kBookmarkFile, kBookmarkFileName);
        con.writeLine(kBookmarkFile, formatNumber(page) + " ");
        con.closeFile(kBookmarkFile);
      },
      [&] { con.dropFile(kBookmarkFile); });
}

}  // namespace

bool chooseFirstPage(Reader& reader) {
  Console& con = reader.console;
  reader.nav.currentPage = 0;
  try {
    con.openLinesIn(kBookmarkFile, kBookmarkFileName);
  } catch (const BasicError&) {
    return startFromBeginning(reader.nav);
  }
  readBookmark(reader);
  deleteBookmark(con);

  if (reader.nav.currentPage < 0) {
    // A negative bookmark resumes at once, without the question.
    reader.nav.currentPage = -reader.nav.currentPage;
  } else {
    con.clearScreen();
    con.moveCursor(12, 13);
    con.printLine("Resume at bookmark, or start from beginning? (R or S)");
    con.flushKeyboard();
    Key answer = con.waitKey();
    if (answer != "R" && answer != "r") return startFromBeginning(reader.nav);
  }
  // A bookmark that names no page of this book is unreadable: the reading
  // starts from the beginning, as for none.
  if (!beginsAPage(con, reader.nav.currentPage)) return startFromBeginning(reader.nav);
  return false;
}

std::optional<int> bookmarkedPage(Console& con) {
  int page = 0;
  try {
    con.openLinesIn(kBookmarkFile, kBookmarkFileName);
    page = readBookmarkNumber(con);
  } catch (const BasicError&) {
    con.closeFile(kBookmarkFile);
    return std::nullopt;
  }
  con.closeFile(kBookmarkFile);
  // A negative bookmark resumes at its page without the question.
  if (page < 0) page = -page;
  if (!beginsAPage(con, page)) return std::nullopt;
  return page;
}

void quitReader(Reader& reader) {
  Console& con = reader.console;
  std::string answer = askKey(
      con, "Do you want to leave a BOOKMARK? (^Y^es or ^N^o)",
      TextPosition{kTextCursorRow, kTextCursorColumn, kTextForeground, reader.page.pageBackground});
  if (answer != "n" && answer != "N") writeBookmark(con, reader.nav.currentPage);
  con.setColour(7, 0);
  con.clearScreen();
  con.closeAll();
  throw ProgramEnd{};
}

}  // namespace larder

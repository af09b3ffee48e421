#include "reader/opening_screen.h"

#include "book/book_format.h"
#include "book/page_render.h"
#include "console/error.h"
#include "reader/timed_pause.h"

namespace larder {

namespace {

// LOGO.2 is optional: only its absence is expected; any other failure of the
// test goes on to the error report.
bool titleFilePresent(Console& con) {
  try {
    con.openRecords(2, "LOGO.2");
  } catch (const BasicError& e) {
    if (e.number == kFileNotFound) return false;
    throw;
  }
  con.closeFile(2);
  return true;
}

}  // namespace

void showOpeningScreen(Reader& reader) {
  Console& con = reader.console;
  con.setColour(7, 1, 1);
  con.clearScreen();
  con.showCursor(false);
  bool titlePresent = titleFilePresent(con);
  if (titlePresent) showTitlePage(reader);
  con.flushKeyboard();
  con.setColour(15, 1);
  con.moveCursor(24, 27);
  con.printText("Press any key to continue.");
  waitSeconds(reader, 60);
}

void openBook(Reader& reader) {
  Console& con = reader.console;
  con.openRecords(1, "ISSUE");
  con.setColour(7, 0, reader.barBackground);
  con.clearScreen();
  reader.contentsPage = readIssueRecord(con.readRecord(1, 1)).contentsPage;
}

}  // namespace larder

#include "reader/opening_screen.h"

#include "base/error.h"
#include "bookfile/page_reader.h"
#include "page/page_render.h"
#include "state/timed_pause.h"

namespace larder {

namespace {

// LOGO.2 is optional: only its absence is expected; any other failure of the
// test goes on to the error report.
bool titleFilePresent(Console& con) {
  try {
    con.openRecords(kTitleFile, kTitleFileName);
  } catch (const BasicError& e) {
    if (e.number == kFileNotFound) return false;
    throw;
  }
  con.closeFile(kTitleFile);
  return true;
}

}  // namespace

void showOpeningScreen(Console& con, BookFiles& files, const ScreenLayout& layout, bool withTitle) {
  con.setColour(7, 1, 1);
  con.clearScreen();
  con.showCursor(false);
  if (withTitle && titleFilePresent(con)) showTitlePage(con, files, layout.colourDisplay);
  con.flushKeyboard();
  con.setColour(15, 1);
  con.moveCursor(24, 27);
  con.printText("Press any key to continue.");
  waitSeconds(con, 60);
}

int openBook(Console& con) {
  con.openRecords(kBookFile, kBookFileName);
  con.setColour(7, 0, kBarBackground);
  con.clearScreen();
  return readIssueRecord(con.readRecord(kBookFile, kIssueRecord)).contentsPage;
}

}  // namespace larder

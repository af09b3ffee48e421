#include "searchdialog/search_dialog.h"

#include "console/keys.h"
#include "drawing/key_help.h"
#include "drawing/line_editor.h"
#include "drawing/message_line.h"
#include "drawing/screen_cells.h"
#include "search/scan_core.h"
#include "search/term_table.h"
#include "searchdialog/open_book.h"
#include "state/timed_pause.h"

namespace larder {

namespace {

const std::string kEscape(1, static_cast<char>(ascii::kEsc));

// The page types a hit may have, from the first prompt: "I" recipes only,
// "IT" the entire book; empty after Escape or Home.
std::string askPageTypes(Reader& reader) {
  Console& con = reader.console;
  con.moveCursor(18, 21);
  con.setColour(3, 0);
  con.printText("Press ");
  con.setColour(11);
  con.printText("R");
  con.setColour(3);
  con.printText(" to search recipes only or");
  con.moveCursor(19, 27);
  con.setColour(11);
  con.printText("E");
  con.setColour(3);
  con.printText(" to search entire book.");

  con.flushKeyboard();
  for (;;) {
    Key key = con.waitKey();
    if (isExtended(key)) {
      if (keyCode(key) == scan::kHome) return "";
      continue;
    }
    switch (key[0]) {
      case ascii::kEsc:
        reader.nav.currentPage = reader.nav.contentsPage;
        return "";
      case 'e':
      case 'E':
        return "IT";
      case 'r':
      case 'R':
        return "I";
      default:
        break;
    }
  }
}

void showNoMatches(Reader& reader) {
  Console& con = reader.console;
  con.moveCursor(23, 30);
  con.beep();
  con.setColour(30, 4);
  con.printText("  No Matches Found  ");
  waitSeconds(reader, 5);

  scrollWindow(con.screen(), 18, 20, 23, 80, 0, 0, 0);
  drawKeyHelp(reader);
  showMessage(reader, reader.page.pageMessage);
  // The page in view is still the index, where Enter searches again.
  con.moveCursor(18, 21);
  con.setColour(7, 0);
  con.printText("Press ");
  con.setColour(15);
  con.printText("\x11\xC4\xD9");
  con.setColour(7);
  con.printText(" to search again.");
}

// The first record of the page after the one that begins at page.
int recordAfterPage(Reader& reader, int page) {
  OpenBook book(reader.console);
  PageScan scan = beginScan(book, page, {}, "");
  return hasPages(scan) ? followingRecord(scan) : page;
}

}  // namespace

bool startSearch(Reader& reader) {
  Console& con = reader.console;
  scrollWindow(con.screen(), 24, 1, 25, 80, 0, 0, reader.layout.barBackground);
  reader.search.scanStart = kFirstPage;
  reader.search.scanRecord = 0;

  // A dialog left at either prompt changes nothing of the search still
  // remembered: its page types and terms are replaced together, once the new
  // text has been entered.
  std::string types = askPageTypes(reader);
  if (types.empty()) return false;

  scrollWindow(con.screen(), 18, 21, 21, 80, 0, 0, 0);
  con.moveCursor(18, 21);
  con.setColour(3, 0);
  con.printText("Search for: ");
  con.setColour(11, 0);
  std::string text = editLine(reader, 40);
  if (text == kEscape) {
    reader.nav.currentPage = reader.nav.contentsPage;
    return false;
  }

  reader.search.searchTypes = types;
  reader.search.searchTerms = buildTermTable(text);
  reader.search.searchHasHit = false;
  scanBook(reader);

  if (!reader.search.searchHasHit) showNoMatches(reader);
  if (reader.search.scanCancelled) reader.nav.currentPage = reader.nav.contentsPage;
  return reader.search.searchHasHit;
}

void continueSearch(Reader& reader) {
  // A new search's dialog that was left before its text was entered has
  // dropped the position; the remembered search goes on after its last hit,
  // as though the dialog had not been opened.
  if (reader.search.scanRecord == 0)
    reader.search.scanRecord = recordAfterPage(reader, reader.search.hitPage);
  reader.search.scanStart = reader.search.scanRecord;
  scanBook(reader);
}

}  // namespace larder

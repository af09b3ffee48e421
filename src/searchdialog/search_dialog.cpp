#include "searchdialog/search_dialog.h"

#include "base/numbers.h"
#include "console/keys.h"
#include "drawing/key_help.h"
#include "drawing/line_editor.h"
#include "drawing/message_line.h"
#include "search/scan_core.h"
#include "search/term_table.h"
#include "searchdialog/open_book.h"
#include "state/timed_pause.h"

namespace larder {

namespace {

const std::string kEscape(1, static_cast<char>(ascii::kEsc));

// The page types a hit may have, from the first prompt: "I" recipes only,
// "IT" the entire book; empty after Escape (escaped) or Home.
std::string askPageTypes(Console& con, bool& escaped) {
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
        escaped = true;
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

void showNoMatches(Console& con, const Navigation& nav, const SearchState& search,
                   const PageDescription& page) {
  showNoMatchesNotice(con);

  blankRect(con.screen(), Rect{18, 20, 23, Screen::kColumns}, 0);
  drawKeyHelp(con,
              pageKeyHelp(nav.currentPage, nav.contentsPage, page.menuPage, search.searchHasHit));
  showMessage(con, page.pageMessage);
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
int recordAfterPage(Console& con, int page) {
  OpenBook book(con);
  PageScan scan = beginScan(book, page, {}, "");
  return hasPages(scan) ? followingRecord(scan) : page;
}

}  // namespace

SearchRequest askSearch(Console& con) {
  SearchRequest request;
  request.types = askPageTypes(con, request.escaped);
  if (request.types.empty()) return request;

  blankRect(con.screen(), Rect{18, 21, 21, Screen::kColumns}, 0);
  con.moveCursor(18, 21);
  con.setColour(3, 0);
  con.printText("Search for: ");
  con.setColour(11, 0);
  std::string text = editLine(con, kSearchFieldLength);
  if (text == kEscape) {
    request.escaped = true;
    request.types.clear();
    return request;
  }
  request.text = text;
  return request;
}

void showNoMatchesNotice(Console& con) {
  con.moveCursor(23, 30);
  con.beep();
  con.setColour(30, 4);
  con.printText("  No Matches Found  ");
  waitSeconds(con, 5);
}

void showSearchProgress(Console& con, long figure) {
  con.moveCursor(23, 30);
  con.setColour(14, kBarBackground);
  con.printText("  Searching... " + formatNumber(figure) + "%  ");
}

bool startSearch(Console& con, Navigation& nav, SearchState& search, const PageDescription& page) {
  blankRect(con.screen(), kBarRows, kBarBackground);
  search.scanStart = kFirstPage;
  search.scanRecord = 0;

  // A dialog left at either prompt changes nothing of the search still
  // remembered: its page types and terms are replaced together, once the new
  // text has been entered.
  SearchRequest request = askSearch(con);
  if (request.types.empty()) {
    if (request.escaped) nav.currentPage = nav.contentsPage;
    return false;
  }

  search.searchTypes = request.types;
  search.searchTerms = buildTermTable(request.text);
  search.searchHasHit = false;
  scanBook(con, search);

  if (!search.searchHasHit) showNoMatches(con, nav, search, page);
  if (search.scanCancelled) nav.currentPage = nav.contentsPage;
  return search.searchHasHit;
}

void continueSearch(Console& con, SearchState& search) {
  // A new search's dialog that was left before its text was entered has
  // dropped the position; the remembered search goes on after its last hit,
  // as though the dialog had not been opened.
  if (search.scanRecord == 0) search.scanRecord = recordAfterPage(con, search.hitPage);
  search.scanStart = search.scanRecord;
  scanBook(con, search);
}

}  // namespace larder

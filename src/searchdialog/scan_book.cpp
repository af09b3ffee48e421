// The scan on the remembered search: the book read from scanRecord (or
// scanStart) on, a progress line per page passed, Escape watched.

#include <chrono>
#include <optional>

#include "console/keys.h"
#include "search/scan_core.h"
#include "searchdialog/open_book.h"
#include "searchdialog/search_dialog.h"

namespace larder {

namespace {

// The keyboard is looked at about this often during a scan, so that Escape
// ends it at once without a look after every test costing more than the test.
constexpr auto kLookInterval = std::chrono::milliseconds(1);

}  // namespace

void scanBook(Console& con, SearchState& search) {
  con.flushKeyboard();
  search.scanCancelled = false;
  if (search.scanRecord == 0) search.scanRecord = search.scanStart;
  search.searchHasHit = false;

  OpenBook book(con);
  PageScan scan = beginScan(book, search.scanRecord, search.searchTerms, search.searchTypes);
  if (!hasPages(scan)) return;

  // The first look comes before the first test. A key other than Escape is
  // thrown away, and while keys keep coming the next look follows at once.
  std::optional<TimePoint> lastLook;
  long shown = -1;
  for (;;) {
    search.hitPage = pageRecord(scan);
    search.scanRecord = followingRecord(scan);
    TimePoint now = con.now();
    if (!lastLook || now - *lastLook >= kLookInterval) {
      Key key = con.pollKey();
      if (key == ordinaryKey(ascii::kEsc)) {
        search.scanCancelled = true;
        return;
      }
      lastLook = key.empty() ? std::optional(now) : std::nullopt;
    }

    ScanStep step = scanStep(scan);
    if (step.progressRecord != 0) {
      // The same figure again would change nothing on the screen.
      long figure = progressFigure(step.progressRecord, scan.fileLength);
      if (figure != shown) showSearchProgress(con, figure);
      shown = figure;
    }
    if (step.result == ScanResult::kGoingOn) continue;
    search.hitPage = pageRecord(scan);
    search.scanRecord = followingRecord(scan);
    if (step.result == ScanResult::kHit) {
      search.searchHasHit = true;
      search.hitJustFound = true;
    }
    return;
  }
}

}  // namespace larder

// The scan on the reader's state: the book read from scanRecord (or
// scanStart) on, a progress line per page passed, Escape watched.

#include <chrono>
#include <optional>

#include "base/numbers.h"
#include "console/keys.h"
#include "search/scan_core.h"
#include "searchdialog/open_book.h"
#include "searchdialog/search_dialog.h"

namespace larder {

namespace {

// The keyboard is looked at about this often during a scan, so that Escape
// ends it at once without a look after every test costing more than the test.
constexpr auto kLookInterval = std::chrono::milliseconds(1);

void showProgress(Reader& reader, long figure) {
  Console& con = reader.console;
  con.moveCursor(23, 30);
  con.setColour(14, reader.layout.barBackground);
  con.printText("  Searching... " + formatNumber(figure) + "%  ");
}

}  // namespace

void scanBook(Reader& reader) {
  Console& con = reader.console;
  con.flushKeyboard();
  reader.search.scanCancelled = false;
  if (reader.search.scanRecord == 0) reader.search.scanRecord = reader.search.scanStart;
  reader.search.searchHasHit = false;

  OpenBook book(con);
  PageScan scan = beginScan(book, reader.search.scanRecord, reader.search.searchTerms,
                            reader.search.searchTypes);
  if (!hasPages(scan)) return;

  // The first look comes before the first test. A key other than Escape is
  // thrown away, and while keys keep coming the next look follows at once.
  std::optional<TimePoint> lastLook;
  long shown = -1;
  for (;;) {
    reader.search.hitPage = pageRecord(scan);
    reader.search.scanRecord = followingRecord(scan);
    TimePoint now = con.now();
    if (!lastLook || now - *lastLook >= kLookInterval) {
      Key key = con.pollKey();
      if (key == ordinaryKey(ascii::kEsc)) {
        reader.search.scanCancelled = true;
        return;
      }
      lastLook = key.empty() ? std::optional(now) : std::nullopt;
    }

    ScanStep step = scanStep(scan);
    if (step.progressRecord != 0) {
      // The same figure again would change nothing on the screen.
      long figure = progressFigure(step.progressRecord, scan.fileLength);
      if (figure != shown) showProgress(reader, figure);
      shown = figure;
    }
    if (step.result == ScanResult::kGoingOn) continue;
    reader.search.hitPage = pageRecord(scan);
    reader.search.scanRecord = followingRecord(scan);
    if (step.result == ScanResult::kHit) {
      reader.search.searchHasHit = true;
      reader.search.hitJustFound = true;
    }
    return;
  }
}

}  // namespace larder

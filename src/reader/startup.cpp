#include "reader/startup.h"

#include "base/error.h"
#include "reader/bookmark.h"
#include "reader/opening_screen.h"
#include "reader/page_loop.h"
#include "state/error_trap.h"

namespace larder {

namespace {

// Where the reading begins: the bookmark decides, the book's first page
// (after a restart), or the page already in currentPage (a found page).
enum class FirstPage { kBookmark, kBeginning, kGiven };

// The way into the book, at the first start and after a restart alike: the
// first page, the opening screen when the reading starts from the
// beginning, then the book opened and the page loop.
void enterBook(Reader& reader, FirstPage first) {
  if (first == FirstPage::kBeginning) reader.nav.currentPage = kFirstPage;
  if (first == FirstPage::kBeginning || (first == FirstPage::kBookmark && chooseFirstPage(reader)))
    showOpeningScreen(reader.console, reader.files, reader.layout);
  reader.nav.contentsPage = openBook(reader.console);
  runPageLoop(reader);
}

// A file used in the wrong mode: every file is closed and the bookmark
// deleted, so the reader begins again from the first page. A bookmark that
// a write-protected diskette keeps gets the notice, as at start, and is
// passed over rather than offered again.
void prepareRestart(Reader& reader) {
  reader.console.closeAll();
  try {
    reader.console.deleteFile(kBookmarkFileName);
  } catch (const BasicError& error) {
    if (error.number == kDiskWriteProtect) {
      showWriteProtectNotice(reader.console);
    } else if (error.number != kFileNotFound) {
      throw;
    }
  }
}

// Start-up steps, then the page loop from that first page.
void startAt(Reader& reader, FirstPage first) {
  Console& con = reader.console;
  con.setTextMode();
  con.hideKeyLine();
  con.clearScreen();
  con.showCursor(false);
  // The presence check reads the folder only, so a write-protected
  // diskette behaves like any other.
  if (!con.fileExists(kBookFileName)) throw BasicError(kFileNotFound);
  reader.layout.colourDisplay = con.isMonochrome() ? 0 : 1;
  con.setColour(15, 1, 1);
  enterBook(reader, first);
}

// The program under the error trap from that start.
ProgramEnd runFrom(Reader& reader, FirstPage first) {
  bool restart = false;
  for (;;) {
    try {
      if (restart) {
        prepareRestart(reader);
        enterBook(reader, FirstPage::kBeginning);
      } else {
        startAt(reader, first);
      }
    } catch (const ProgramEnd& end) {
      return end;
    } catch (const BasicError& error) {
      if (error.number != kBadFileMode) return fatalError(reader.console, error);
      restart = true;
    }
  }
}

}  // namespace

void startReader(Reader& reader) {
  startAt(reader, FirstPage::kBookmark);
}

ProgramEnd runReader(Console& console) {
  Reader reader(console);
  return runFrom(reader, FirstPage::kBookmark);
}

ProgramEnd runReaderAtHit(Console& console, int page, const std::string& types,
                          const std::vector<SearchTerm>& terms) {
  Reader reader(console);
  reader.nav.currentPage = page;
  reader.search = SearchState{.searchHasHit = true,
                              .hitJustFound = true,
                              .hitPage = page,
                              .searchTypes = types,
                              .scanRecord = 0,
                              .searchTerms = terms};
  return runFrom(reader, FirstPage::kGiven);
}

}  // namespace larder

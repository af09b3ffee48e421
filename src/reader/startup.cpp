#include "reader/startup.h"

#include "base/error.h"
#include "reader/bookmark.h"
#include "reader/opening_screen.h"
#include "reader/page_loop.h"
#include "state/error_trap.h"

namespace larder {

namespace {

// The way into the book, at the first start and after a restart alike: the
// first page (on a restart the book's first; else the bookmark decides),
// the opening screen when the reading starts from the beginning, then the
// book opened and the page loop.
void enterBook(Reader& reader, bool fromBeginning) {
  if (fromBeginning) reader.nav.currentPage = kFirstPage;
  if (fromBeginning || chooseFirstPage(reader))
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

}  // namespace

void startReader(Reader& reader) {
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
  enterBook(reader, false);
}

ProgramEnd runReader(Console& console) {
  Reader reader(console);
  bool restart = false;
  for (;;) {
    try {
      if (restart) {
        prepareRestart(reader);
        enterBook(reader, true);
      } else {
        startReader(reader);
      }
    } catch (const ProgramEnd& end) {
      return end;
    } catch (const BasicError& error) {
      if (error.number != kBadFileMode) return fatalError(console, error);
      restart = true;
    }
  }
}

}  // namespace larder

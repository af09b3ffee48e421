#include "reader/startup.h"

#include "console/error.h"
#include "reader/bookmark.h"
#include "reader/error_trap.h"
#include "reader/opening_screen.h"
#include "reader/page_loop.h"

namespace larder {

namespace {

// From the choice of the first page on: where a restart after Bad file mode
// begins again.
void enterBook(Reader& reader) {
  if (chooseFirstPage(reader)) showOpeningScreen(reader);
  openBook(reader);
  runPageLoop(reader);
}

}  // namespace

void startReader(Reader& reader) {
  Console& con = reader.console;
  con.setTextMode();
  reader.barBackground = 4;
  reader.barForeground = 7;
  con.hideKeyLine();
  con.clearScreen();
  con.showCursor(false);
  // The presence check reads the folder only, so a write-protected
  // diskette behaves like any other.
  if (!con.fileExists("ISSUE")) throw BasicError(kFileNotFound);
  reader.colourDisplay = con.isMonochrome() ? 0 : 1;
  con.setColour(15, 1, 1);
  enterBook(reader);
}

ProgramEnd runReader(Console& console) {
  Reader reader(console);
  bool restart = false;
  for (;;) {
    try {
      if (restart) {
        enterBook(reader);
      } else {
        startReader(reader);
      }
    } catch (const ProgramEnd& end) {
      return end;
    } catch (const BasicError& error) {
      if (error.number != kBadFileMode) return fatalError(reader, error);
      // A file used in the wrong mode: start again from the beginning.
      try {
        console.closeAll();
        console.deleteFile("BOOKMARK");
      } catch (const BasicError& ignored) {
        if (ignored.number != kFileNotFound) return fatalError(reader, ignored);
      }
      restart = true;
    }
  }
}

}  // namespace larder

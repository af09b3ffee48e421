#include "reader/page_loop.h"

#include <string>

#include "base/error.h"
#include "console/keys.h"
#include "dialogs/page_printing.h"
#include "dialogs/text_viewer.h"
#include "drawing/message_line.h"
#include "page/page_render.h"
#include "reader/bookmark.h"
#include "searchdialog/search_dialog.h"
#include "state/error_trap.h"

namespace larder {

namespace {

// A link of 0 or less means none; the contents page stands in for it.
int linkOrContents(const Reader& reader, int link) {
  return link > 0 ? link : reader.nav.contentsPage;
}

// The ordinary keys that are commands; every extended key is one.
bool isCommandCharacter(int code) {
  return code == ' ' || code == ascii::kBackspace || code == ascii::kEsc || code == ascii::kEnter ||
         code == '*' || code == '+';
}

// Enter on a recipe page opens its target: a document in the viewer, the
// book search for the index, and otherwise the page is drawn again.
// Returns true when the page must be drawn whatever currentPage now is.
bool openTarget(Reader& reader) {
  const std::string& target = reader.page.pageTarget;
  switch (targetKindOf(target)) {
    case TargetKind::kDocument:
      viewTextFile(reader, target);
      return true;
    case TargetKind::kSearch:
      if (startSearch(reader)) reader.nav.currentPage = reader.search.hitPage;
      return false;
    case TargetKind::kNothing:
      break;
  }
  showPage(reader);
  return false;
}

// The line goes to the printer as one printout, then the program stops. A
// printer that is not ready gets its notice; whatever the key, the stop
// follows.
[[noreturn]] void stopOnBadPageType(Reader& reader) {
  Console& con = reader.console;
  try {
    con.printerText("Bad page type ");
    con.printerLine(reader.page.pageType);
    con.printerEndJob();
  } catch (const BasicError& error) {
    if (!isPrinterError(error.number)) throw;
    showPrinterNotice(reader);
  }
  throw endWithReport(reader, "STOP");
}

// What a command leaves to do: compare the page with the one before, wait
// on for the next key, or draw the page whatever it is.
enum class After { kCompare, kWaitOn, kDraw };

After ordinaryCommand(Reader& reader, int code) {
  switch (code) {
    case ' ':
      reader.nav.currentPage = linkOrContents(reader, reader.page.nextPage);
      break;
    case ascii::kBackspace:
    case ascii::kEsc:
      reader.nav.currentPage = linkOrContents(reader, reader.page.menuPage);
      break;
    case '*':
      // The page stays as it is; the wait for a key goes on.
      printScreenPage(reader);
      return After::kWaitOn;
    case ascii::kEnter:
      if (reader.page.pageType != "I") return After::kWaitOn;
      return openTarget(reader) ? After::kDraw : After::kCompare;
  }
  return After::kCompare;
}

After extendedCommand(Reader& reader, int scanCode) {
  switch (scanCode) {
    case scan::kPgDn:
    case scan::kDown:
    case scan::kF2:
      reader.nav.currentPage = linkOrContents(reader, reader.page.nextPage);
      break;
    case scan::kPgUp:
    case scan::kUp:
    case scan::kF1:
      reader.nav.currentPage = linkOrContents(reader, reader.page.previousPage);
      break;
    case scan::kLeft:
    case scan::kF3:
      reader.nav.currentPage = linkOrContents(reader, reader.page.menuPage);
      break;
    case scan::kHome:
    case scan::kF4:
      reader.nav.currentPage = reader.nav.contentsPage;
      break;
    case scan::kEnd:
      quitReader(reader);
    default:
      break;  // any other extended key does nothing
  }
  return After::kCompare;
}

void textPageKeys(Reader& reader) {
  for (;;) {
    readCommandKey(reader);
    if (reader.key.keyOutcome == KeyOutcome::kPageChanged) return;
    if (reader.key.keyOutcome == KeyOutcome::kNoCommand) {
      showAlert(reader, kNoCommandAlert);
      if (!reader.page.pageMessage.empty()) showMessage(reader, reader.page.pageMessage);
    }
  }
}

void menuPageKeys(Reader& reader) {
  for (;;) {
    readCommandKey(reader);
    if (reader.key.keyOutcome == KeyOutcome::kPageChanged) return;
    if (reader.key.keyOutcome == KeyOutcome::kNothingToDraw) continue;
    // Clearing bit 5 makes a small letter a capital; a digit becomes a
    // control code and matches no choice.
    char letter = static_cast<char>(static_cast<unsigned char>(reader.key.keyText[0]) & 223);
    std::size_t p = reader.page.choiceKeys.find(letter);
    if (p != std::string::npos && p < reader.page.choicePages.size()) {
      // A choice is drawn even when it names the page already shown.
      reader.nav.currentPage = reader.page.choicePages[p];
      return;
    }
    showAlert(reader, kNoChoiceAlert);
  }
}

}  // namespace

void runPageLoop(Reader& reader) {
  for (;;) {
    showPage(reader);
    PageKind kind = pageKindOf(reader.page.pageType);
    reader.console.flushKeyboard();
    switch (kind) {
      case PageKind::kText:
      case PageKind::kRecipe:
        textPageKeys(reader);
        break;
      case PageKind::kMenu:
        menuPageKeys(reader);
        break;
      case PageKind::kBad:
        stopOnBadPageType(reader);
    }
  }
}

void readCommandKey(Reader& reader) {
  Console& con = reader.console;
  int row = con.cursorRow();
  int column = con.cursorColumn();
  for (;;) {
    reader.key.keyText = con.waitKey();
    con.moveCursor(row, column);
    con.showCursor(false);

    reader.key.keyOutcome = KeyOutcome::kNoCommand;
    bool extended = reader.key.keyText.size() != 1;
    reader.key.keyKind = extended ? 2 : 1;
    reader.key.keyCode = keyCode(reader.key.keyText);
    if (!extended && !isCommandCharacter(reader.key.keyCode)) return;

    reader.key.keyOutcome = KeyOutcome::kNothingToDraw;
    reader.key.pageBefore = reader.nav.currentPage;
    if (!extended && reader.key.keyCode == '+') {
      // Find next counts as a command only once a search has found a page.
      if (!reader.search.searchHasHit) {
        reader.key.keyOutcome = KeyOutcome::kNoCommand;
        return;
      }
      continueSearch(reader);
      reader.nav.currentPage = reader.search.hitPage;
    } else {
      reader.search.hitJustFound = false;
      After after = extended ? extendedCommand(reader, reader.key.keyCode)
                             : ordinaryCommand(reader, reader.key.keyCode);
      if (after == After::kWaitOn) continue;
      if (after == After::kDraw) {
        reader.key.keyOutcome = KeyOutcome::kPageChanged;
        return;
      }
    }
    reader.key.keyOutcome = reader.nav.currentPage != reader.key.pageBefore
                                ? KeyOutcome::kPageChanged
                                : KeyOutcome::kNothingToDraw;
    return;
  }
}

}  // namespace larder

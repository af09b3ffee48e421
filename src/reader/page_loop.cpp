#include "reader/page_loop.h"

#include <string>

#include "book/page_render.h"
#include "console/error.h"
#include "console/keys.h"
#include "dialogs/message_line.h"
#include "dialogs/page_printing.h"
#include "dialogs/text_viewer.h"
#include "reader/bookmark.h"
#include "reader/error_trap.h"
#include "search/search_dialog.h"

namespace larder {

namespace {

enum class PageKind { kBad, kText, kMenu, kRecipe };

// The kind is where the page type first occurs in "TSI"; an empty type is
// found at the start, so it is a text page.
PageKind pageKindOf(const std::string& pageType) {
  switch (std::string("TSI").find(pageType)) {
    case 0:
      return PageKind::kText;
    case 1:
      return PageKind::kMenu;
    case 2:
      return PageKind::kRecipe;
    default:
      return PageKind::kBad;
  }
}

// A link of 0 or less means none; the contents page stands in for it.
int linkOrContents(const Reader& reader, int link) {
  return link > 0 ? link : reader.contentsPage;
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
  const std::string& target = reader.pageTarget;
  if (target.find(".DOC") != std::string::npos) {
    viewTextFile(reader, target);
    return true;
  }
  if (target == "INDEX" || target == "index") {
    if (startSearch(reader)) reader.currentPage = reader.hitPage;
    return false;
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
    con.printerLine(reader.pageType);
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
      reader.currentPage = linkOrContents(reader, reader.nextPage);
      break;
    case ascii::kBackspace:
    case ascii::kEsc:
      reader.currentPage = linkOrContents(reader, reader.menuPage);
      break;
    case '*':
      // The page stays as it is; the wait for a key goes on.
      printScreenPage(reader);
      return After::kWaitOn;
    case ascii::kEnter:
      if (reader.pageType != "I") return After::kWaitOn;
      return openTarget(reader) ? After::kDraw : After::kCompare;
  }
  return After::kCompare;
}

After extendedCommand(Reader& reader, int scanCode) {
  switch (scanCode) {
    case scan::kPgDn:
    case scan::kDown:
    case scan::kF2:
      reader.currentPage = linkOrContents(reader, reader.nextPage);
      break;
    case scan::kPgUp:
    case scan::kUp:
    case scan::kF1:
      reader.currentPage = linkOrContents(reader, reader.previousPage);
      break;
    case scan::kLeft:
    case scan::kF3:
      reader.currentPage = linkOrContents(reader, reader.menuPage);
      break;
    case scan::kHome:
    case scan::kF4:
      reader.currentPage = reader.contentsPage;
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
    if (reader.keyOutcome == 1) return;
    if (reader.keyOutcome == 0) {
      showAlert(reader, "Please select from the key choices below.");
      if (!reader.pageMessage.empty()) showMessage(reader, reader.pageMessage);
    }
  }
}

void menuPageKeys(Reader& reader) {
  for (;;) {
    readCommandKey(reader);
    if (reader.keyOutcome == 1) return;
    if (reader.keyOutcome == -1) continue;
    // Clearing bit 5 makes a small letter a capital; a digit becomes a
    // control code and matches no choice.
    char letter = static_cast<char>(static_cast<unsigned char>(reader.keyText[0]) & 223);
    std::size_t p = reader.choiceKeys.find(letter);
    if (p != std::string::npos && p < reader.choicePages.size()) {
      // A choice is drawn even when it names the page already shown.
      reader.currentPage = reader.choicePages[p];
      return;
    }
    showAlert(reader, "INCORRECT CHOICE");
  }
}

}  // namespace

void runPageLoop(Reader& reader) {
  for (;;) {
    showPage(reader);
    PageKind kind = pageKindOf(reader.pageType);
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
    reader.keyText = con.waitKey();
    con.moveCursor(row, column);
    con.showCursor(false);

    reader.keyOutcome = 0;
    bool extended = reader.keyText.size() != 1;
    reader.keyKind = extended ? 2 : 1;
    reader.keyCode = keyCode(reader.keyText);
    if (!extended && !isCommandCharacter(reader.keyCode)) return;

    reader.keyOutcome = -1;
    reader.pageBefore = reader.currentPage;
    if (!extended && reader.keyCode == '+') {
      // Find next counts as a command only once a search has found a page.
      if (!reader.searchHasHit) {
        reader.keyOutcome = 0;
        return;
      }
      continueSearch(reader);
      reader.currentPage = reader.hitPage;
    } else {
      reader.hitJustFound = false;
      After after = extended ? extendedCommand(reader, reader.keyCode)
                             : ordinaryCommand(reader, reader.keyCode);
      if (after == After::kWaitOn) continue;
      if (after == After::kDraw) {
        reader.keyOutcome = 1;
        return;
      }
    }
    reader.keyOutcome = reader.currentPage != reader.pageBefore ? 1 : -1;
    return;
  }
}

}  // namespace larder

#include "reader/page_loop.h"

#include <optional>
#include <string>

#include "base/error.h"
#include "console/keys.h"
#include "dialogs/page_printing.h"
#include "dialogs/text_viewer.h"
#include "drawing/key_help.h"
#include "drawing/message_line.h"
#include "page/menu_rows.h"
#include "page/page_render.h"
#include "reader/bookmark.h"
#include "searchdialog/search_dialog.h"
#include "state/error_trap.h"

namespace larder {

namespace {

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
      viewTextFile(reader.console, reader.viewer, reader.layout, reader.page, target);
      return true;
    case TargetKind::kSearch:
      if (startSearch(reader.console, reader.nav, reader.search, reader.page))
        reader.nav.currentPage = reader.search.hitPage;
      return false;
    case TargetKind::kNothing:
      break;
  }
  showCurrentPage(reader);
  return false;
}

// The line goes to the printer as one printout, then the program stops. A
// printer that is not ready gets its notice; whatever the key, the stop
// follows.
[[noreturn]] void stopOnBadPageType(Console& con, const PageDescription& page) {
  try {
    con.printerText("Bad page type ");
    con.printerLine(page.pageType);
    con.printerEndJob();
  } catch (const BasicError& error) {
    if (!isPrinterError(error.number)) throw;
    showPrinterNotice(con);
  }
  throw endWithReport(con, "STOP");
}

// Where a link leads: the page it names, or the contents page for none.
int linkTarget(const Reader& reader, int link) {
  return linkOrContents(link, reader.nav.contentsPage);
}

// What a command leaves to do: compare the page with the one before, wait
// on for the next key, or draw the page whatever it is.
enum class After { kCompare, kWaitOn, kDraw };

After ordinaryCommand(Reader& reader, int code) {
  switch (code) {
    case ' ':
      reader.nav.currentPage = linkTarget(reader, reader.page.nextPage);
      break;
    case ascii::kBackspace:
    case ascii::kEsc:
      reader.nav.currentPage = linkTarget(reader, reader.page.menuPage);
      break;
    case '*':
      // The page stays as it is; the wait for a key goes on.
      printScreenPage(reader.console);
      return After::kWaitOn;
    case ascii::kEnter:
      if (pageKindOf(reader.page.pageType) != PageKind::kRecipe) return After::kWaitOn;
      return openTarget(reader) ? After::kDraw : After::kCompare;
  }
  return After::kCompare;
}

After extendedCommand(Reader& reader, int scanCode) {
  switch (scanCode) {
    case scan::kPgDn:
    case scan::kDown:
    case scan::kF2:
      reader.nav.currentPage = linkTarget(reader, reader.page.nextPage);
      break;
    case scan::kPgUp:
    case scan::kUp:
    case scan::kF1:
      reader.nav.currentPage = linkTarget(reader, reader.page.previousPage);
      break;
    case scan::kLeft:
    case scan::kF3:
      reader.nav.currentPage = linkTarget(reader, reader.page.menuPage);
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
    CommandKey key = readCommandKey(reader);
    if (key.keyOutcome == KeyOutcome::kPageChanged) return;
    if (key.keyOutcome == KeyOutcome::kNoCommand) {
      showAlert(reader.console, kNoCommandAlert, reader.page.pageMessage);
      if (!reader.page.pageMessage.empty()) showMessage(reader.console, reader.page.pageMessage);
    }
  }
}

void menuPageKeys(Reader& reader) {
  for (;;) {
    CommandKey key = readCommandKey(reader);
    if (key.keyOutcome == KeyOutcome::kPageChanged) return;
    if (key.keyOutcome == KeyOutcome::kNothingToDraw) continue;
    // Clearing bit 5 makes a small letter a capital; a digit becomes a
    // control code and matches no choice.
    char letter = static_cast<char>(static_cast<unsigned char>(key.keyText[0]) & 223);
    std::size_t p = reader.page.choiceKeys.find(letter);
    if (p != std::string::npos && p < reader.page.choicePages.size()) {
      // A choice is drawn even when it names the page already shown.
      reader.nav.currentPage = reader.page.choicePages[p];
      return;
    }
    showAlert(reader.console, kNoChoiceAlert, reader.page.pageMessage);
  }
}

// The key a mouse event stands for on a page: the wheel turns the pages as
// PgUp and PgDn do, and a click on a menu page's choice row types its
// letter. Empty for any other event; the input itself when it is a key.
std::optional<Key> keyOfMouse(const Key& input, const Screen& screen, const PageDescription& page) {
  std::optional<MouseEvent> mouse = mouseEvent(input);
  if (!mouse) return input;
  if (std::optional<Key> turn = wheelPageKey(*mouse)) return turn;
  if (pageKindOf(page.pageType) != PageKind::kMenu) return std::nullopt;
  std::optional<char> choice = choiceOnRow(screen, page.choiceKeys, mouse->row);
  if (!choice) return std::nullopt;
  return ordinaryKey(static_cast<unsigned char>(*choice));
}

}  // namespace

void showCurrentPage(Reader& reader) {
  showPage(reader.console, reader.files, pageView(reader.nav, reader.search, reader.layout),
           reader.page);
}

void runPageLoop(Reader& reader) {
  for (;;) {
    showCurrentPage(reader);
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
        stopOnBadPageType(reader.console, reader.page);
    }
  }
}

CommandKey readCommandKey(Reader& reader) {
  Console& con = reader.console;
  int row = con.cursorRow();
  int column = con.cursorColumn();
  for (;;) {
    const Key input = waitKeyOrClick(con);
    con.moveCursor(row, column);
    con.showCursor(false);
    std::optional<Key> meant = keyOfMouse(input, con.screen(), reader.page);
    if (!meant) continue;
    const Key key = *meant;

    // Every key that is not one ordinary character counts as extended.
    const bool extended = key.size() != 1;
    const int code = keyCode(key);
    if (!extended && !isCommandCharacter(code)) return CommandKey{key, KeyOutcome::kNoCommand};

    const int pageBefore = reader.nav.currentPage;
    if (!extended && code == '+') {
      // Find next counts as a command only once a search has found a page.
      if (!reader.search.searchHasHit) return CommandKey{key, KeyOutcome::kNoCommand};
      continueSearch(con, reader.search);
      reader.nav.currentPage = reader.search.hitPage;
    } else {
      reader.search.hitJustFound = false;
      After after = extended ? extendedCommand(reader, code) : ordinaryCommand(reader, code);
      if (after == After::kWaitOn) continue;
      if (after == After::kDraw) return CommandKey{key, KeyOutcome::kPageChanged};
    }
    return CommandKey{key, reader.nav.currentPage != pageBefore ? KeyOutcome::kPageChanged
                                                                : KeyOutcome::kNothingToDraw};
  }
}

}  // namespace larder

// The reader's screen model for the browser tests: runs the reader's own
// drawing on the headless back end and prints, as JSON, each screen asked
// for: its 25 rows as UTF-8 glyphs and its colour bytes (two hex digits a
// cell).
//
//   screen_dump DIR SCREEN...
//   SCREEN: opening | N (the page at record N) | found:N (just found by a
//   search) | doc:NAME (a document as the viewer opens it) | docpgdn:NAME
//   (after one PgDn) | alert:N, choicealert:N (the page at record N while
//   the alert for a key that is no command shows)

#include <iostream>
#include <string>

#include "console/keys.h"
#include "dialogs/text_viewer.h"
#include "drawing/message_line.h"
#include "headless/headless_backend.h"
#include "page/page_render.h"
#include "reader/opening_screen.h"
#include "reader/page_loop.h"
#include "support/screen_picture.h"

namespace {

using namespace larder;

std::string json(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string picture(const Screen& screen) {
  std::string rows, colours;
  for (int r = 1; r <= Screen::kRows; ++r) {
    rows += (r > 1 ? "," : "") + json(larder::testing::screenRow(screen, r));
    colours += (r > 1 ? "," : "") + json(larder::testing::screenColours(screen, r));
  }
  return "{\"rows\":[" + rows + "],\"colours\":[" + colours + "]}";
}

// Keeps the last screen shown: an alert is on the screen while its pause
// runs, and gone once the reader goes on.
struct ShownBackend : HeadlessBackend {
  using HeadlessBackend::HeadlessBackend;
  void present(const Screen& screen) override { shown = screen; }
  Screen shown;
};

std::string draw(const std::string& dir, const std::string& what) {
  ShownBackend backend(dir);
  Console console(backend, backend.faultyFiles(), backend);
  Reader reader(console);
  console.setTextMode();
  reader.layout.colourDisplay = 1;
  if (what == "opening") {
    try {
      showOpeningScreen(console, reader.files, reader.layout);
    } catch (const ScriptEnded&) {
    }
    return picture(console.screen());
  }
  reader.nav.contentsPage = openBook(console);
  std::size_t colon = what.find(':');
  std::string kind = colon == std::string::npos ? "" : what.substr(0, colon);
  std::string arg = colon == std::string::npos ? what : what.substr(colon + 1);
  if (kind == "doc" || kind == "docpgdn") {
    if (kind == "docpgdn") backend.key(extendedKey(scan::kPgDn));
    try {
      viewTextFile(console, reader.viewer, reader.layout, reader.page, arg);
    } catch (const ScriptEnded&) {
    }
    return picture(console.screen());
  }
  reader.nav.currentPage = std::stoi(arg);
  reader.search.searchHasHit = kind == "found";
  reader.search.hitJustFound = kind == "found";
  showCurrentPage(reader);
  if (kind == "alert" || kind == "choicealert") {
    showAlert(console, kind == "alert" ? kNoCommandAlert : kNoChoiceAlert, reader.page.pageMessage);
    return picture(backend.shown);
  }
  return picture(console.screen());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: screen_dump DIR SCREEN...\n";
    return 2;
  }
  std::cout << "{";
  for (int i = 2; i < argc; ++i)
    std::cout << (i > 2 ? "," : "") << json(argv[i]) << ":" << draw(argv[1], argv[i]);
  std::cout << "}\n";
  return 0;
}

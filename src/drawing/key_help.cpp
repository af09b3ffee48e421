#include "drawing/key_help.h"

#include "drawing/highlight.h"
#include "drawing/screen_cells.h"

namespace larder {

namespace {
constexpr std::string_view kFind = "^+^-Find  ";
constexpr std::string_view kContents = "^Home^-Contents  ";
constexpr std::string_view kMenu = "^Esc^-menu  ";
constexpr std::string_view kBase = "^PgUp^-Back  ^PgDn^-Next  ^End^-Quit";
constexpr std::string_view kPrint = "  ^*^-Print";
constexpr int kPrintWidth = 9;  // the print piece's visible width
}  // namespace

std::string keyHelpText(const Reader& reader) {
  std::string text(kBase);
  if (reader.page.menuPage != 0) text.insert(0, kMenu);
  if (reader.nav.currentPage != reader.nav.contentsPage) text.insert(0, kContents);
  if (reader.search.searchHasHit) text.insert(0, kFind);
  // The length here counts the carets, so the print piece is left out only
  // when find, contents and menu are all present.
  if (static_cast<int>(text.size()) + kPrintWidth < 80) text += kPrint;
  return text;
}

void drawKeyHelp(Reader& reader) {
  Console& con = reader.console;
  con.moveCursor(25, 1);
  std::string text = keyHelpText(reader);
  scrollWindow(con.screen(), 24, 1, 25, 80, 0, 0, reader.layout.barBackground);
  con.moveCursor(25, 1);
  con.setColour(reader.layout.barForeground, reader.layout.barBackground);
  printHighlighted(reader, text);
  con.setColour(7, 0);
}

}  // namespace larder

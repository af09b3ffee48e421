#include "drawing/key_help.h"

#include "drawing/highlight.h"
#include "state/screen_layout.h"

namespace larder {

namespace {
constexpr std::string_view kFind = "^+^-Find  ";
constexpr std::string_view kContents = "^Home^-Contents  ";
constexpr std::string_view kMenu = "^Esc^-menu  ";
constexpr std::string_view kBase = "^PgUp^-Back  ^PgDn^-Next  ^End^-Quit";
constexpr std::string_view kPrint = "  ^*^-Print";
constexpr int kPrintWidth = 9;  // the print piece's visible width
}  // namespace

KeyHelpPieces pageKeyHelp(int page, int contentsPage, int menuPage, bool findOn) {
  return KeyHelpPieces{.find = findOn, .contents = page != contentsPage, .menu = menuPage != 0};
}

std::string keyHelpText(const KeyHelpPieces& pieces) {
  std::string text(kBase);
  if (pieces.menu) text.insert(0, kMenu);
  if (pieces.contents) text.insert(0, kContents);
  if (pieces.find) text.insert(0, kFind);
  // The length here counts the carets, so the print piece is left out only
  // when find, contents and menu are all present.
  if (static_cast<int>(text.size()) + kPrintWidth < 80) text += kPrint;
  return text;
}

void drawKeyHelp(Console& con, const KeyHelpPieces& pieces) {
  con.moveCursor(kKeyHelpRow, 1);
  std::string text = keyHelpText(pieces);
  blankRect(con.screen(), kBarRows, kBarBackground);
  con.moveCursor(kKeyHelpRow, 1);
  con.setColour(kBarForeground, kBarBackground);
  printHighlighted(con, text);
  con.setColour(7, 0);
}

}  // namespace larder

#include "drawing/key_help.h"

#include <array>
#include <cstdint>
#include <string_view>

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

// The key names the key-help rows show, and the keys they stand for.
struct KeyName {
  std::string_view name;
  Key key;
};
const std::array<KeyName, 12>& keyNames() {
  static const std::array<KeyName, 12> names = {{
      {"+", ordinaryKey('+')},
      {"*", ordinaryKey('*')},
      {"/", ordinaryKey('/')},
      {"Esc", ordinaryKey(ascii::kEsc)},
      {"ESC", ordinaryKey(ascii::kEsc)},
      {"\x11\xC4\xD9", ordinaryKey(ascii::kEnter)},
      {"Home", extendedKey(scan::kHome)},
      {"End", extendedKey(scan::kEnd)},
      {"PgUp", extendedKey(scan::kPgUp)},
      {"PgDn", extendedKey(scan::kPgDn)},
      {"\x18", extendedKey(scan::kUp)},
      {"\x19", extendedKey(scan::kDown)},
  }};
  return names;
}

std::optional<Key> keyNamed(std::string_view name) {
  for (const KeyName& k : keyNames())
    if (k.name == name) return k.key;
  return std::nullopt;
}

// The colour a highlighted key name has on the bar.
constexpr std::uint8_t kNameColour = (kBarBackground << 4) | (kBarForeground ^ 8);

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

namespace larder {

std::optional<Key> keyPieceAt(const Screen& screen, int column) {
  auto ch = [&](int c) { return screen.cellChar(kKeyHelpRow, c); };
  auto isName = [&](int c) { return screen.cellColour(kKeyHelpRow, c) == kNameColour; };
  auto blank = [&](int c) { return c < 1 || c > Screen::kColumns || ch(c) == ' ' || ch(c) == 0; };
  if (column < 1 || column > Screen::kColumns) return std::nullopt;
  // On a blank between pieces, or beside one: no piece.
  if (blank(column) && (blank(column - 1) || blank(column + 1))) return std::nullopt;
  // The piece's first cell: the cell after two blanks in a row.
  int start = column;
  while (!(blank(start - 1) && blank(start - 2))) --start;
  // The name the clicked cell belongs to: its own, or the last one before it.
  int nameEnd = column;
  while (nameEnd >= start && !isName(nameEnd)) --nameEnd;
  if (nameEnd < start) return std::nullopt;
  int nameStart = nameEnd;
  while (nameStart > start && isName(nameStart - 1)) --nameStart;
  while (nameEnd < Screen::kColumns && isName(nameEnd + 1)) ++nameEnd;
  std::string name;
  for (int c = nameStart; c <= nameEnd; ++c) name += static_cast<char>(ch(c));
  if (std::optional<Key> key = keyNamed(name)) return key;
  if (column >= nameStart && column <= nameEnd)
    return keyNamed(std::string(1, static_cast<char>(ch(column))));
  return std::nullopt;
}

Key waitKeyOrClick(Console& con) {
  Key key = con.waitInput();
  std::optional<MouseEvent> mouse = mouseEvent(key);
  if (mouse && mouse->action == MouseAction::kClick && mouse->row == kKeyHelpRow)
    if (std::optional<Key> pressed = keyPieceAt(con.screen(), mouse->column)) return *pressed;
  return key;
}

}  // namespace larder

#include "drawing/line_editor.h"

#include "console/keys.h"

namespace larder {

namespace {
constexpr char kShade = static_cast<char>(178);
}  // namespace

std::string editLine(Console& con, int maxLength) {
  const int row = con.cursorRow();
  const int first = con.cursorColumn();
  con.showCursor(true);
  con.printText(std::string(static_cast<std::size_t>(maxLength), kShade));
  con.moveCursor(row, first);

  std::string text;
  std::string result;
  for (;;) {
    Key key = con.waitKey();
    int code = isExtended(key) ? 0 : keyCode(key);
    if (isExtended(key) && keyCode(key) == scan::kLeft) code = ascii::kBackspace;
    if (code >= 'a' && code <= 'z') code -= 32;
    if (code == ascii::kEsc) {
      result = std::string(1, static_cast<char>(ascii::kEsc));
      break;
    }
    if (code == ascii::kEnter) {
      result = text;
      break;
    }
    if (code == ascii::kBackspace) {
      if (text.empty()) continue;
      // The cursor goes back onto the cell it frees, which is shaded again.
      int column = first + static_cast<int>(text.size()) - 1;
      con.moveCursor(row, column);
      con.printText(std::string(1, kShade));
      con.moveCursor(row, column);
      text.pop_back();
      continue;
    }
    if (code >= 32 && code <= 126 && static_cast<int>(text.size()) < maxLength) {
      text += static_cast<char>(code);
      con.printText(std::string(1, static_cast<char>(code)));
    }
  }
  // The typed characters stay, after Esc too; the rest of the field is blanked.
  con.showCursor(false);
  con.printText(std::string(static_cast<std::size_t>(maxLength) - text.size(), ' '));
  return result;
}

}  // namespace larder

#include "drawing/highlight.h"

#include <algorithm>

namespace larder {

int visibleLength(std::string_view markup) {
  return static_cast<int>(markup.size() - std::count(markup.begin(), markup.end(), '^'));
}

void printHighlighted(Reader& reader, std::string_view markup) {
  Console& con = reader.console;
  int foreground = reader.layout.barForeground;
  con.setColour(foreground, reader.layout.barBackground);
  // Texts the reader builds are at most 81 visible characters; a longer one
  // from a book starts in column 1 rather than off the screen.
  con.moveCursor(std::nullopt, std::max(1, 41 - visibleLength(markup) / 2));
  for (;;) {
    std::size_t caret = markup.find('^');
    if (caret == std::string_view::npos) {
      con.printText(markup);
      return;
    }
    con.printText(markup.substr(0, caret));
    markup.remove_prefix(caret + 1);
    foreground ^= 8;
    con.setColour(foreground, reader.layout.barBackground);
  }
}

}  // namespace larder

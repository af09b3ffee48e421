#include "drawing/highlight.h"

#include <algorithm>

#include "state/screen_layout.h"

namespace larder {

int visibleLength(std::string_view markup) {
  return static_cast<int>(markup.size() - std::count(markup.begin(), markup.end(), '^'));
}

int centredColumn(int visible) {
  return std::max(1, 41 - visible / 2);
}

void printHighlighted(Console& con, std::string_view markup) {
  int foreground = kBarForeground;
  con.setColour(foreground, kBarBackground);
  // Texts the reader builds are at most kLongestCentred visible characters;
  // a longer one from a book starts in column 1 rather than off the screen.
  con.moveCursor(std::nullopt, centredColumn(visibleLength(markup)));
  for (;;) {
    std::size_t caret = markup.find('^');
    if (caret == std::string_view::npos) {
      con.printText(markup);
      return;
    }
    con.printText(markup.substr(0, caret));
    markup.remove_prefix(caret + 1);
    foreground ^= 8;
    con.setColour(foreground, kBarBackground);
  }
}

}  // namespace larder

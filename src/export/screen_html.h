#pragma once
// The 80 x 25 cells of the screen model as HTML and as plain text. A row is
// one element of runs of cells that share a colour byte; its characters are
// the code page 437 glyphs in Unicode, HTML-escaped. The style sheet gives a
// run its colours from its classes: "fN" the foreground 0-15, "bN" the
// background 0-7, and "k" when the cell blinks.

#include <span>
#include <string>
#include <string_view>

#include "console/screen.h"

namespace larder {

// A stretch of one row that is a link: columns first..last (1-80).
struct CellLink {
  int row = 0;
  int first = 0;
  int last = 0;
  std::string href;    // where it goes (already escaped for an attribute), or empty
  std::string action;  // what the page's script does instead, or empty
};

// Text with &, <, >, " and ' escaped, for element content and attributes.
std::string htmlEscape(std::string_view text);
// The classes of a colour byte's run, e.g. "f14 b1 k".
std::string colourClasses(std::uint8_t colour);

// One row as <div class="r">...</div>, with the links that lie on it.
std::string rowHtml(const Screen& screen, int row, std::span<const CellLink> links = {});
// The row's glyphs as UTF-8, trailing blanks removed (for the text export).
std::string rowText(const Screen& screen, int row);
// The columns where a text (code page 437 bytes) stands on a row, or 0.
int findOnRow(const Screen& screen, int row, std::string_view text);

}  // namespace larder

#pragma once
// The 80 x 25 cells of the screen model as HTML and as plain text. A row is
// one paragraph of inline runs of cells that share a colour byte, so that a
// screen reader reads it as a line and the browser's find matches text
// across colour changes; its characters are the code page 437 glyphs in
// Unicode, HTML-escaped. The style sheet gives a run its colours from its
// classes: "fN" the foreground 0-15, "bN" the background 0-7, and "k" when
// the cell blinks. Drawing characters (isDrawingCell) stand in runs of their
// own that are hidden from screen readers.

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
  std::string rel;     // the link's relation ("next", "prev", "up"), or empty
};

// Text with &, <, >, " and ' escaped, for element content and attributes.
std::string htmlEscape(std::string_view text);
// The classes of a colour byte's run, e.g. "f14 b1 k".
std::string colourClasses(std::uint8_t colour);

// Whether the cell at row, column shows a drawing character rather than
// text: a box, block or shade character, or a mark (not a letter, digit or
// blank) repeated three or more times in a row, as a leader or a rule.
bool isDrawingCell(const Screen& screen, int row, int column);

// One row as <p class="r">...</p>, with the links that lie on it. A link
// with an href is a plain link (the page's script may add to it); one with
// only an action is a button the Tab key reaches.
std::string rowHtml(const Screen& screen, int row, std::span<const CellLink> links = {});
// The same, added to the end of out.
void appendRowHtml(std::string& out, const Screen& screen, int row,
                   std::span<const CellLink> links = {});
// The row's glyphs as UTF-8, trailing blanks removed (for the text export).
std::string rowText(const Screen& screen, int row);
// The columns where a text (code page 437 bytes) stands on a row, or 0.
int findOnRow(const Screen& screen, int row, std::string_view text);

}  // namespace larder

/*
 * Turns rows of screen cells into HTML paragraphs or plain UTF-8 text. For HTML, a row's cells are
 * first sorted into drawing and text, then walked from left to right, with a new span wherever the
 * link, the colour byte or the hidden state changes. Glyphs and opening tags come from two tables
 * built at first use, the one state kept between calls.
 */
#include "export/screen_html.h"

#include <array>
#include <cctype>

#include "base/cp437.h"

namespace larder {

namespace {

// What a byte of text becomes in HTML: itself, or its entity.
std::string_view escapedByte(const char& c) {
  // The default case returns a view of c itself, hence the reference parameter: a view of a
  // by-value copy would dangle.
  switch (c) {
    case '&':
      return "&amp;";
    case '<':
      return "&lt;";
    case '>':
      return "&gt;";
    case '"':
      return "&quot;";
    case '\'':
      return "&#39;";
    default:
      return {&c, 1};
  }
}

// The glyph of each code as HTML text, made once. Code 0 shows as a blank,
// as on the PC.
const std::array<std::string, 256>& glyphTable() {
  static const std::array<std::string, 256> table = [] {
    std::array<std::string, 256> t;
    for (int code = 0; code < 256; ++code) {
      const std::string glyph = cp437ToUtf8(static_cast<std::uint8_t>(code == 0 ? ' ' : code));
      // Longer glyphs need no escaping, as the bytes of a multi-byte UTF-8 sequence are 0x80 or
      // above.
      t[static_cast<std::size_t>(code)] = glyph.size() == 1 ? htmlEscape(glyph) : glyph;
    }
    return t;
  }();
  return table;
}

// The opening tag of a run of each colour byte, shown or hidden, made once.
const std::array<std::string, 512>& runTagTable() {
  static const std::array<std::string, 512> table = [] {
    std::array<std::string, 512> t;
    for (int colour = 0; colour < 256; ++colour) {
      const std::string open = "<span class=\"" + colourClasses(static_cast<std::uint8_t>(colour));
      // A hidden run's tag lies 256 after the shown one: colour 0x1E is at 30 and 286.
      // appendRowHtml counts on this layout.
      t[static_cast<std::size_t>(colour)] = open + "\">";
      t[static_cast<std::size_t>(colour) + 256] = open + "\" aria-hidden=\"true\">";
    }
    return t;
  }();
  return table;
}

// Where links overlap, the first in the list wins. The result points into the caller's list, and
// appendRowHtml compares these addresses to tell links apart.
const CellLink* linkAt(std::span<const CellLink> links, int row, int column) {
  for (const CellLink& link : links) {
    if (link.row == row && column >= link.first && column <= link.last) return &link;
  }
  return nullptr;
}

// Whether a character is a drawing one wherever it stands (true), text
// wherever it stands (false), or a mark that is drawing only in a run.
enum class Mark { kDrawing, kText, kInRun };
Mark markOf(std::uint8_t ch) {
  if ((ch >= 0xB0 && ch <= 0xDF) || ch == 0xFE) return Mark::kDrawing;
  // Letters of other languages (accented, Greek) are text, as are blanks.
  const bool letter = std::isalnum(ch) || (ch >= 0x80 && ch <= 0xA8) || (ch >= 0xE0 && ch <= 0xEF);
  // Blanks count as text, so a wide gap between words is not taken for a rule.
  if (letter || ch == 0 || ch == ' ' || ch == 0xFF) return Mark::kText;
  return Mark::kInRun;
}

// isDrawingCell for each column of a row (index 1-80), in one pass over
// its runs of one character.
std::array<bool, Screen::kColumns + 1> drawingCells(const Screen& screen, int row) {
  std::array<bool, Screen::kColumns + 1> drawing{};
  for (int first = 1, last; first <= Screen::kColumns; first = last + 1) {
    const std::uint8_t ch = screen.cellChar(row, first);
    last = first;
    while (last < Screen::kColumns && screen.cellChar(row, last + 1) == ch) ++last;
    const Mark mark = markOf(ch);
    // A difference of 2 means three cells: a mark in columns 10-12 is hidden, one in 10-11 stays
    // text.
    const bool hidden = mark == Mark::kDrawing || (mark == Mark::kInRun && last - first >= 2);
    for (int column = first; column <= last; ++column)
      drawing[static_cast<std::size_t>(column)] = hidden;
  }
  return drawing;
}

}  // namespace

std::string htmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char& c : text) out += escapedByte(c);
  return out;
}

std::string colourClasses(std::uint8_t colour) {
  // For 0xC7 the low four bits give f7; shifted right it is 12, and the mask drops the blink bit
  // to leave b4; bit 7 then adds k.
  std::string classes =
      "f" + std::to_string(colour & 15) + " b" + std::to_string((colour >> 4) & 7);
  if (colour & 0x80) classes += " k";
  return classes;
}

// Must keep the same rule as drawingCells, or its answer would differ from what appendRowHtml
// hides.
bool isDrawingCell(const Screen& screen, int row, int column) {
  const std::uint8_t ch = screen.cellChar(row, column);
  const Mark mark = markOf(ch);
  if (mark != Mark::kInRun) return mark == Mark::kDrawing;
  int first = column, last = column;
  while (first > 1 && screen.cellChar(row, first - 1) == ch) --first;
  while (last < Screen::kColumns && screen.cellChar(row, last + 1) == ch) ++last;
  return last - first >= 2;
}

void appendRowHtml(std::string& out, const Screen& screen, int row,
                   std::span<const CellLink> links) {
  const std::array<std::string, 256>& glyphs = glyphTable();
  const std::array<std::string, 512>& runTags = runTagTable();
  const std::array<bool, Screen::kColumns + 1> drawing = drawingCells(screen, row);
  out += "<p class=\"r\">";
  const CellLink* open = nullptr;
  // No colour byte equals -1, so column 1 opens a run, which the closing span after the loop
  // relies on.
  int runColour = -1;
  bool runHidden = false;
  for (int column = 1; column <= Screen::kColumns; ++column) {
    const Cell cell = screen.cell(row, column);
    const CellLink* link = links.empty() ? nullptr : linkAt(links, row, column);
    const bool hidden = drawing[static_cast<std::size_t>(column)];
    if (link != open || cell.colour != runColour || hidden != runHidden) {
      // The span closes before the link and reopens after the next one opens, which keeps the tags
      // nested. A colour change within a link starts a new span in the same anchor.
      if (runColour >= 0) out += "</span>";
      if (link != open) {
        if (open) out += "</a>";
        if (link) {
          out += "<a";
          // The three strings go in as they are, so the caller must have escaped them.
          if (!link->href.empty()) {
            out += " href=\"";
            out += link->href;
            out += '"';
          }
          if (!link->rel.empty()) {
            out += " rel=\"";
            out += link->rel;
            out += '"';
          }
          if (!link->action.empty()) {
            out += " data-action=\"";
            out += link->action;
            out += '"';
          }
          // An anchor without href is not in the Tab order by itself.
          if (link->href.empty()) out += " role=\"button\" tabindex=\"0\"";
          out += ">";
        }
        open = link;
      }
      out += runTags[cell.colour + (hidden ? 256u : 0u)];
      runColour = cell.colour;
      runHidden = hidden;
    }
    out += glyphs[cell.ch];
  }
  out += "</span>";
  if (open) out += "</a>";
  out += "</p>";
}

std::string rowHtml(const Screen& screen, int row, std::span<const CellLink> links) {
  std::string out;
  out.reserve(1024);
  appendRowHtml(out, screen, row, links);
  return out;
}

// A blank row gives an empty string, by which the text export drops blank rows at the end.
std::string rowText(const Screen& screen, int row) {
  std::string out;
  int last = Screen::kColumns;
  auto blank = [&](int column) {
    std::uint8_t ch = screen.cellChar(row, column);
    return ch == ' ' || ch == 0;
  };
  while (last > 0 && blank(last)) --last;
  for (int column = 1; column <= last; ++column) {
    std::uint8_t ch = screen.cellChar(row, column);
    out += ch == 0 ? std::string(" ") : cp437ToUtf8(ch);
  }
  return out;
}

// Searches the raw bytes, one per column, so index 0 is column 1 and 0 is free to mean not found.
// The leftmost match counts; an empty text gives 1.
int findOnRow(const Screen& screen, int row, std::string_view text) {
  std::string cells;
  for (int column = 1; column <= Screen::kColumns; ++column)
    cells += static_cast<char>(screen.cellChar(row, column));
  std::size_t at = cells.find(text);
  return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

}  // namespace larder

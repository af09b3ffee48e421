#include "export/screen_html.h"

#include <cctype>

#include "base/cp437.h"

namespace larder {

std::string htmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string colourClasses(std::uint8_t colour) {
  std::string classes =
      "f" + std::to_string(colour & 15) + " b" + std::to_string((colour >> 4) & 7);
  if (colour & 0x80) classes += " k";
  return classes;
}

namespace {

// The glyph of a cell as HTML text. Code 0 shows as a blank, as on the PC.
void appendGlyph(std::string& out, std::uint8_t ch) {
  if (ch == 0) ch = ' ';
  std::string glyph = cp437ToUtf8(ch);
  out += glyph.size() == 1 ? htmlEscape(glyph) : glyph;
}

const CellLink* linkAt(std::span<const CellLink> links, int row, int column) {
  for (const CellLink& link : links) {
    if (link.row == row && column >= link.first && column <= link.last) return &link;
  }
  return nullptr;
}

}  // namespace

bool isDrawingCell(const Screen& screen, int row, int column) {
  auto at = [&](int c) { return screen.cellChar(row, c); };
  const std::uint8_t ch = at(column);
  if ((ch >= 0xB0 && ch <= 0xDF) || ch == 0xFE) return true;
  // Letters of other languages (accented, Greek) are text, as are blanks.
  const bool letter = std::isalnum(ch) || (ch >= 0x80 && ch <= 0xA8) || (ch >= 0xE0 && ch <= 0xEF);
  if (letter || ch == 0 || ch == ' ' || ch == 0xFF) return false;
  int first = column, last = column;
  while (first > 1 && at(first - 1) == ch) --first;
  while (last < Screen::kColumns && at(last + 1) == ch) ++last;
  return last - first >= 2;
}

std::string rowHtml(const Screen& screen, int row, std::span<const CellLink> links) {
  std::string out = "<p class=\"r\">";
  const CellLink* open = nullptr;
  int runColour = -1;
  bool runHidden = false;
  for (int column = 1; column <= Screen::kColumns; ++column) {
    const Cell cell = screen.cell(row, column);
    const CellLink* link = linkAt(links, row, column);
    const bool hidden = isDrawingCell(screen, row, column);
    if (link != open || cell.colour != runColour || hidden != runHidden) {
      if (runColour >= 0) out += "</span>";
      if (link != open) {
        if (open) out += "</a>";
        if (link) {
          out += "<a";
          if (!link->href.empty()) out += " href=\"" + link->href + "\"";
          if (!link->rel.empty()) out += " rel=\"" + link->rel + "\"";
          if (!link->action.empty()) out += " data-action=\"" + link->action + "\"";
          if (link->href.empty()) out += " role=\"button\" tabindex=\"0\"";
          out += ">";
        }
        open = link;
      }
      out += "<span class=\"" + colourClasses(cell.colour) + "\"";
      if (hidden) out += " aria-hidden=\"true\"";
      out += ">";
      runColour = cell.colour;
      runHidden = hidden;
    }
    appendGlyph(out, cell.ch);
  }
  out += "</span>";
  if (open) out += "</a>";
  out += "</p>";
  return out;
}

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

int findOnRow(const Screen& screen, int row, std::string_view text) {
  std::string cells;
  for (int column = 1; column <= Screen::kColumns; ++column)
    cells += static_cast<char>(screen.cellChar(row, column));
  std::size_t at = cells.find(text);
  return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

}  // namespace larder

/*
 * Keeps a grid of characters and colour bytes in memory, with a cursor and current colours that
 * printing uses. Text enters through printText, which acts on control codes and hands other bytes
 * to put. A character in column 80 leaves a wrap pending, which the next character carries out and
 * moveCursor cancels. The rectangle functions change cells alone.
 */
#include "console/screen.h"

#include "base/error.h"

namespace larder {

Screen::Screen() {
  cells_.fill(Cell{});
}

std::uint8_t Screen::currentColour() const {
  // Foreground 0-15 fills the low four bits, background the next three; adding 16 to the
  // foreground sets bit 7: 20 on 1 gives 0x94.
  return static_cast<std::uint8_t>((fg_ & 15) | ((bg_ & 7) << 4) | ((fg_ & 16) ? 0x80 : 0));
}

void Screen::clearScreen() {
  cells_.fill(Cell{' ', static_cast<std::uint8_t>((bg_ & 7) << 4 | (fg_ & 15))});
  row_ = 1;
  column_ = 1;
  pendingWrap_ = false;
}

void Screen::setColour(std::optional<int> fg, std::optional<int> bg, std::optional<int> border) {
  // All three are checked before any is stored, so a throw leaves the colours as they were.
  if ((fg && (*fg < 0 || *fg > 31)) || (bg && (*bg < 0 || *bg > 15)) ||
      (border && (*border < 0 || *border > 15))) {
    throw BasicError(kIllegalFunctionCall);
  }
  if (fg) fg_ = *fg;
  if (bg) bg_ = *bg & 7;
  if (border) border_ = *border;
}

void Screen::moveCursor(std::optional<int> row, std::optional<int> column) {
  if ((row && (*row < 1 || *row > kRows)) || (column && (*column < 1 || *column > kColumns))) {
    throw BasicError(kIllegalFunctionCall);
  }
  if (row) row_ = *row;
  if (column) column_ = *column;
  pendingWrap_ = false;
}

void Screen::newLine() {
  pendingWrap_ = false;
  column_ = 1;
  if (row_ < kRows - 1) {
    ++row_;
  } else if (row_ == kRows - 1) {
    // Rows 1-24 scroll; the new row 24 is blank in the current colours.
    for (int r = 1; r < kRows - 1; ++r) {
      // Copying from the top down reads each row before it is overwritten.
      for (int c = 1; c <= kColumns; ++c) cells_[index(r, c)] = cells_[index(r + 1, c)];
    }
    for (int c = 1; c <= kColumns; ++c) {
      cells_[index(kRows - 1, c)] = Cell{' ', static_cast<std::uint8_t>((bg_ & 7) << 4)};
    }
  }
  // Row 25 never scrolls: a new line there stays on row 25.
}

void Screen::put(std::uint8_t ch) {
  if (pendingWrap_) {
    if (row_ == kRows - 1) {
      // Text running past the end of row 24 (a message of 81 characters)
      // goes on in row 25: a long message must not scroll the page away.
      pendingWrap_ = false;
      row_ = kRows;
      column_ = 1;
    } else {
      newLine();
    }
  }
  cells_[index(row_, column_)] = Cell{ch, currentColour()};
  if (column_ == kColumns) {
    // The column stays at 80, so printLine with exactly 80 characters moves down one row, not two.
    pendingWrap_ = true;
  } else {
    ++column_;
  }
}

int Screen::printText(std::string_view text) {
  int bells = 0;
  for (char c : text) {
    auto ch = static_cast<std::uint8_t>(c);
    switch (ch) {
      case 7:
        ++bells;
        break;
      // Either code ends the line by itself, so CR LF counts as two new lines.
      case 10:
      case 13:
        newLine();
        break;
      case 12:
        clearScreen();
        break;
      case 28:
        if (pendingWrap_ || column_ == kColumns) {
          newLine();
        } else {
          ++column_;
        }
        break;
      case 29:
        if (pendingWrap_) {
          // The cursor is logically past column 80, so stepping back only cancels the wrap.
          pendingWrap_ = false;
        } else if (column_ > 1) {
          --column_;
        } else if (row_ > 1) {
          --row_;
          column_ = kColumns;
        }
        break;
      default:
        put(ch);
    }
  }
  return bells;
}

int Screen::printLine(std::string_view text) {
  int bells = printText(text);
  newLine();
  return bells;
}

void Screen::putCell(int row, int column, Cell cell) {
  cells_[index(row, column)] = cell;
}

namespace {

Cell blankCell(int fill) {
  // Swaps the two halves of the fill byte: 0x17 becomes colour 0x71.
  return Cell{' ', static_cast<std::uint8_t>((fill % 16) * 16 + (fill / 16) % 16)};
}

}  // namespace

void blankRect(Screen& screen, const Rect& rect, int fill) {
  const Cell blank = blankCell(fill);
  for (int r = rect.top; r <= rect.bottom; ++r) {
    for (int c = rect.left; c <= rect.right; ++c) screen.putCell(r, c, blank);
  }
}

void scrollRect(Screen& screen, const Rect& rect, ScrollDirection direction, int lines, int fill) {
  // Zero lines or fewer, or the full height or more, blanks the whole rectangle.
  if (lines <= 0 || lines >= rect.height()) {
    blankRect(screen, rect, fill);
    return;
  }
  auto copyRow = [&](int to, int from) {
    for (int c = rect.left; c <= rect.right; ++c) screen.putCell(to, c, screen.cell(from, c));
  };
  if (direction == ScrollDirection::kUp) {
    for (int r = rect.top; r + lines <= rect.bottom; ++r) copyRow(r, r + lines);
    blankRect(screen, Rect{rect.bottom - lines + 1, rect.left, rect.bottom, rect.right}, fill);
  } else {
    // Downwards the copy starts at the bottom: for rows 5-10 by 2, row 8 goes to 10 before 6
    // overwrites 8; then 5 and 6 are blanked.
    for (int r = rect.bottom; r - lines >= rect.top; --r) copyRow(r, r - lines);
    blankRect(screen, Rect{rect.top, rect.left, rect.top + lines - 1, rect.right}, fill);
  }
}

}  // namespace larder

#pragma once
// The 80 x 25 text screen as a grid of cells: this model is the truth, and a
// back end only displays it. Plain code without I/O.
//
// A cell holds a code page 437 character and a colour byte: foreground in
// bits 0-3, background in bits 4-6, blink in bit 7. Rows and columns count
// from 1.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace larder {

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t colour = 7;
  bool operator==(const Cell&) const = default;
};

class Screen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;

  Screen();

  // All 25 rows become blanks in the current colours; cursor to 1,1.
  void clearScreen();
  // Foreground 0-31 (16-31 blink), background 0-15 (taken as its low three
  // bits), border 0-15. An omitted value keeps its value; anything else is
  // error 5.
  void setColour(std::optional<int> fg, std::optional<int> bg = {}, std::optional<int> border = {});
  // Rows 1-25 and columns 1-80; an omitted value keeps its value. Others: error 5.
  void moveCursor(std::optional<int> row, std::optional<int> column = {});
  void showCursor(bool on) { cursorVisible_ = on; }

  // Writes at the cursor in the current colour and advances it; the
  // character after column 80 goes to column 1 of the next row (from row 24
  // to row 25 without scrolling). Codes 10 and
  // 13 start a new line, 12 clears the screen, 28 and 29 move the cursor right
  // and left, and 7 is the bell: it is not shown, and the number of bells met
  // is returned for the caller to sound.
  int printText(std::string_view text);
  // printText, then column 1 of the next row. A new line below row 24 scrolls
  // rows 1-24 up by one; row 25 never scrolls.
  int printLine(std::string_view text);

  // Writes one cell directly, without control codes or cursor movement.
  void putCell(int row, int column, Cell cell);
  Cell cell(int row, int column) const { return cells_[index(row, column)]; }
  std::uint8_t cellChar(int row, int column) const { return cell(row, column).ch; }
  std::uint8_t cellColour(int row, int column) const { return cell(row, column).colour; }

  int cursorRow() const { return row_; }
  int cursorColumn() const { return column_; }
  bool cursorVisible() const { return cursorVisible_; }
  int foreground() const { return fg_; }
  int background() const { return bg_; }
  int border() const { return border_; }
  // The colour byte that text printed now gets.
  std::uint8_t currentColour() const;

 private:
  static int index(int row, int column) { return (row - 1) * kColumns + (column - 1); }
  void newLine();
  void put(std::uint8_t ch);

  std::array<Cell, kRows * kColumns> cells_{};
  int row_ = 1;
  int column_ = 1;
  bool pendingWrap_ = false;  // the last character went to column 80
  bool cursorVisible_ = true;
  int fg_ = 7;
  int bg_ = 0;
  int border_ = 0;
};

// A rectangle of the screen, rows 1-25 and columns 1-80, its edges included.
struct Rect {
  int top;
  int left;
  int bottom;
  int right;
  constexpr int height() const { return bottom - top + 1; }
};
// Rows top to bottom, the screen's whole width.
constexpr Rect fullRows(int top, int bottom) {
  return Rect{top, 1, bottom, Screen::kColumns};
}

// Every cell of the rectangle becomes a blank with background fill mod 16
// and foreground (fill div 16) mod 16. Cursor and colours stay.
void blankRect(Screen& screen, const Rect& rect, int fill);
// The rows of the rectangle move up (or down) by lines, and the rows they
// leave become blanks as blankRect makes them; lines 0, or lines not less than the height, blank it
// all. Cursor and colours stay.
enum class ScrollDirection { kUp, kDown };
void scrollRect(Screen& screen, const Rect& rect, ScrollDirection direction, int lines, int fill);

}  // namespace larder

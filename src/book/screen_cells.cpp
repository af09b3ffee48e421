/*
 * Turns coded book text into screen cells, and moves or blanks a rectangle of cells, all through
 * the Screen passed in. writeCells walks the bytes once, with a running position and colour shared
 * by single characters and runs. scrollWindow copies rows within the one screen, so its copying
 * order matters.
 */
#include "book/screen_cells.h"

#include <cstdint>

namespace larder {

namespace {

// The first test replaces the whole byte, foreground and bit 7 included: 0xAE becomes 0x70. The
// second keeps the other bits: 0x09 becomes 0x0F.
std::uint8_t monochromeColour(std::uint8_t colour) {
  if (colour & 0x60) colour = 0x70;
  if ((colour & 0x07) == 0x01) colour |= 0x07;
  return colour;
}

}  // namespace

void writeCells(Screen& screen, std::string_view text, int colourDisplay, int column, int row) {
  constexpr int kCells = Screen::kRows * Screen::kColumns;
  int position = row * Screen::kColumns + column;
  std::uint8_t colour = 7;
  auto draw = [&](std::uint8_t ch, int count) {
    if (colourDisplay == 0) colour = monochromeColour(colour);
    for (int i = 0; i < count; ++i, ++position) {
      // Cells off the screen are skipped but still counted, so the rest of a run keeps its place.
      if (position >= 0 && position < kCells) {
        screen.putCell(position / Screen::kColumns + 1, position % Screen::kColumns + 1,
                       Cell{ch, colour});
      }
    }
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto byte = static_cast<std::uint8_t>(text[i]);
    if (byte == 0x1F) return;
    if (byte == 0xFF) {
      if (i + 1 >= text.size()) return;
      colour = static_cast<std::uint8_t>(text[++i]);
    } else if (byte == 0x7F) {
      if (i + 2 >= text.size()) return;
      int count = static_cast<std::uint8_t>(text[i + 1]);
      draw(static_cast<std::uint8_t>(text[i + 2]), count);
      i += 2;
    } else {
      draw(byte, 1);
    }
  }
}

void scrollWindow(Screen& screen, int top, int left, int bottom, int right, int mode, int lines,
                  int fill) {
  const Cell blank{' ', static_cast<std::uint8_t>((fill % 16) * 16 + (fill / 16) % 16)};
  const int height = bottom - top + 1;
  auto blankRow = [&](int r) {
    for (int c = left; c <= right; ++c) screen.putCell(r, c, blank);
  };
  if ((mode != 1 && mode != 2) || lines <= 0 || lines >= height) {
    for (int r = top; r <= bottom; ++r) blankRow(r);
    return;
  }
  if (mode == 1) {
    // Top row first, so each row is read before it is overwritten: scrolling rows 5-10 by 2 copies
    // 7-10 to 5-8, then blanks 9-10.
    for (int r = top; r + lines <= bottom; ++r) {
      for (int c = left; c <= right; ++c) screen.putCell(r, c, screen.cell(r + lines, c));
    }
    for (int r = bottom - lines + 1; r <= bottom; ++r) blankRow(r);
  } else {
    // Bottom row first, for the same reason.
    for (int r = bottom; r - lines >= top; --r) {
      for (int c = left; c <= right; ++c) screen.putCell(r, c, screen.cell(r - lines, c));
    }
    for (int r = top; r < top + lines; ++r) blankRow(r);
  }
}

}  // namespace larder

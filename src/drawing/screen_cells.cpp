/*
 * Walks decoded runs of book text along one linear cell position, remapping colours for monochrome
 * before each cell is put.
 */
#include "drawing/screen_cells.h"

#include <cstdint>

#include "bookfile/body_text.h"

namespace larder {

namespace {

std::uint8_t monochromeColour(std::uint8_t colour) {
  // The whole byte is replaced, so 0xAE becomes 0x70, losing its blink and foreground bits.
  if (colour & 0x60) colour = 0x70;
  if ((colour & 0x07) == 0x01) colour |= 0x07;
  return colour;
}

}  // namespace

void writeCells(Screen& screen, std::string_view text, int colourDisplay, int column, int row) {
  constexpr int kCells = Screen::kRows * Screen::kColumns;
  int position = row * Screen::kColumns + column;
  decodeBodyText(text, [&](const BodyRun& run) {
    std::uint8_t colour = colourDisplay == 0 ? monochromeColour(run.colour) : run.colour;
    for (int i = 0; i < run.count; ++i, ++position) {
      // Cells outside the screen are skipped but still counted, so later ones keep their place.
      if (position >= 0 && position < kCells) {
        screen.putCell(position / Screen::kColumns + 1, position % Screen::kColumns + 1,
                       Cell{run.ch, colour});
      }
    }
  });
}

}  // namespace larder

#pragma once
// Drawing book text into screen cells.

#include <string_view>

#include "console/screen.h"

namespace larder {

// Draws one line of book text from (row, column), both counted from 0, up to
// its end byte 0x1F. 0xFF c sets colour byte c; 0x7F n ch draws n copies of
// ch; every other byte is a character. Each line starts in colour 7. A run
// past column 79 goes on in the next row; nothing is written past the last
// cell. On a monochrome display (colourDisplay 0) a background of 2-7 becomes
// 0x70 and a foreground whose low bits are 001 becomes 111. Neither the
// cursor nor the current colours change.
void writeCells(Screen& screen, std::string_view text, int colourDisplay, int column, int row);

}  // namespace larder

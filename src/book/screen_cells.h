#pragma once
// Drawing book text into screen cells and blanking or scrolling rectangles.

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

// Mode 1 scrolls the rows of the rectangle up by lines, mode 2 down; any other
// mode, lines 0 or lines not less than the height blank it all. New blanks
// get background fill mod 16 and foreground (fill div 16) mod 16. Rows 1-25,
// columns 1-80, corners included. Cursor and colours stay.
void scrollWindow(Screen& screen, int top, int left, int bottom, int right, int mode, int lines,
                  int fill);

}  // namespace larder

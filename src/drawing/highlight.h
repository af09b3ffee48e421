#pragma once
// Prompt texts with highlighted key names: every "^" flips between the
// normal colour (the bar colours of state/screen_layout.h) and the highlight colour
// (the foreground with its intensity bit flipped). The visible text is
// centred on the cursor's row.

#include <string_view>

#include "console/console.h"

namespace larder {

// The number of characters shown: the length less the carets.
int visibleLength(std::string_view markup);
// The column a text of that many visible characters starts at to stand
// centred on its row: 41 - visible/2, and column 1 for a text too long to
// be centred whole.
int centredColumn(int visible);
// The most visible characters centred whole on a row.
inline constexpr int kLongestCentred = 81;

// Prints the text centred on the cursor's row from column
// 41 - visible/2; afterwards the cursor stands after it and the colour is
// whatever the last caret left.
void printHighlighted(Console& con, std::string_view markup);

}  // namespace larder

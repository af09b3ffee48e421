#pragma once
// The reader's screen layout and colours: facts fixed for every run, each
// stated once. Rows 1-23 show the page, row 24 is the message line and row
// 25 the key help; both bar rows are drawn in the bar colours.

#include "console/screen.h"

namespace larder {

inline constexpr Rect kPageArea = fullRows(1, 23);
inline constexpr int kMessageRow = 24;
inline constexpr int kKeyHelpRow = 25;
inline constexpr Rect kBarRows = fullRows(kMessageRow, kKeyHelpRow);

// The bars: light grey on red; a highlighted key name flips the
// foreground's intensity bit.
inline constexpr int kBarBackground = 4;
inline constexpr int kBarForeground = 7;

// Where the cursor and the colour go back to after a question on the
// message line: the page's first cell, light grey on the page's background.
inline constexpr int kTextCursorRow = 1;
inline constexpr int kTextCursorColumn = 1;
inline constexpr int kTextForeground = 7;

}  // namespace larder

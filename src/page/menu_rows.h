#pragma once
// Where a menu page shows its choices: the rows a click chooses on, in the
// reader and in the exported site alike.

#include <optional>
#include <string_view>
#include <vector>

#include "console/screen.h"

namespace larder {

// The rows that show the entries of a menu's choices, one for each key in
// order (0: none). A row may show an entry when its first letter or digit
// stands alone (nothing but blanks, drawing characters and marks before it)
// and a word of two or more letters follows it. When several rows hold a
// choice's letter so, the one in the column where the most choices' letters
// stand wins, then one whose letter is set apart from its text (by colour, a
// mark after it or two blanks), then the first. Each row shows one entry, so
// a sentence that begins with a choice's letter, or a title spelled out in
// letters, is never taken for it.
std::vector<int> entryRows(const Screen& screen, std::string_view keys);

// The choice key whose entry row (entryRows) is that row; empty when none is.
std::optional<char> choiceOnRow(const Screen& screen, std::string_view choiceKeys, int row);

}  // namespace larder

#pragma once
// Where a menu page shows its choices: the rows a click chooses on, in the
// reader and in the exported site alike.

#include <optional>
#include <set>
#include <string_view>

#include "console/screen.h"

namespace larder {

// The body row where a menu shows a choice's letter standing alone (no
// letter or digit beside it), not taken by another choice; 0 when none.
int choiceRow(const Screen& screen, char key, const std::set<int>& taken);

// The choice key whose row (choiceRow, the keys given rows in their order)
// is that row; empty when none is.
std::optional<char> choiceOnRow(const Screen& screen, std::string_view choiceKeys, int row);

}  // namespace larder

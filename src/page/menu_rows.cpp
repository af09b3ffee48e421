#include "page/menu_rows.h"

#include "state/screen_layout.h"

namespace larder {

namespace {

bool isWordByte(std::uint8_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

}  // namespace

int choiceRow(const Screen& screen, char key, const std::set<int>& taken) {
  for (int row = kPageArea.top; row <= kPageArea.bottom; ++row) {
    if (taken.contains(row)) continue;
    for (int column = 1; column <= Screen::kColumns; ++column) {
      if (screen.cellChar(row, column) != static_cast<std::uint8_t>(key)) continue;
      bool before = column > 1 && isWordByte(screen.cellChar(row, column - 1));
      bool after = column < Screen::kColumns && isWordByte(screen.cellChar(row, column + 1));
      if (!before && !after) return row;
    }
  }
  return 0;
}

std::optional<char> choiceOnRow(const Screen& screen, std::string_view choiceKeys, int row) {
  std::set<int> taken;
  for (char key : choiceKeys) {
    int at = choiceRow(screen, key, taken);
    if (at == row && at != 0) return key;
    if (at != 0) taken.insert(at);
  }
  return std::nullopt;
}

}  // namespace larder

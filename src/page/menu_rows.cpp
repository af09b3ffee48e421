#include "page/menu_rows.h"

#include <map>
#include <set>

#include "state/screen_layout.h"

namespace larder {

namespace {

bool isWordByte(std::uint8_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool isLetter(std::uint8_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Where a row may show a menu entry: its first letter or digit stands
// alone (nothing but blanks, drawing characters and marks before it) and a
// word of two or more letters follows it on the row.
struct EntrySpot {
  int row = 0;
  int column = 0;
  char letter = 0;
  // The letter is set apart from the entry's text: by its colour, by a
  // mark after it or by two blanks.
  bool apart = false;
};

std::vector<EntrySpot> entrySpots(const Screen& screen) {
  std::vector<EntrySpot> spots;
  for (int row = kPageArea.top; row <= kPageArea.bottom; ++row) {
    int column = 1;
    while (column <= Screen::kColumns && !isWordByte(screen.cellChar(row, column))) ++column;
    if (column >= Screen::kColumns || isWordByte(screen.cellChar(row, column + 1))) continue;
    int word = 0;
    for (int c = column + 1; c < Screen::kColumns && word == 0; ++c) {
      if (isLetter(screen.cellChar(row, c)) && isLetter(screen.cellChar(row, c + 1)) &&
          !isWordByte(screen.cellChar(row, c - 1)))
        word = c;
    }
    if (word == 0) continue;
    const std::uint8_t next = screen.cellChar(row, column + 1);
    const bool mark = next != ' ' && next != 0;
    const bool twoBlanks =
        !mark && column + 2 <= Screen::kColumns &&
        (screen.cellChar(row, column + 2) == ' ' || screen.cellChar(row, column + 2) == 0);
    const bool colour = screen.cell(row, column).colour != screen.cell(row, word).colour;
    spots.push_back({row, column, static_cast<char>(screen.cellChar(row, column)),
                     mark || twoBlanks || colour});
  }
  return spots;
}

}  // namespace

std::vector<int> entryRows(const Screen& screen, std::string_view keys) {
  const std::vector<EntrySpot> spots = entrySpots(screen);
  std::map<int, int> choicesAt;  // column → how many choices have a spot there
  for (char key : std::set<char>(keys.begin(), keys.end())) {
    std::set<int> columns;
    for (const EntrySpot& spot : spots)
      if (spot.letter == key) columns.insert(spot.column);
    for (int column : columns) ++choicesAt[column];
  }
  std::vector<int> rows;
  std::set<int> taken;
  for (char key : keys) {
    const EntrySpot* best = nullptr;
    auto rank = [&](const EntrySpot& spot) {
      return std::pair(choicesAt[spot.column], spot.apart);
    };
    for (const EntrySpot& spot : spots) {
      if (spot.letter != key || taken.contains(spot.row)) continue;
      if (!best || rank(spot) > rank(*best)) best = &spot;
    }
    rows.push_back(best ? best->row : 0);
    if (best) taken.insert(best->row);
  }
  return rows;
}

std::optional<char> choiceOnRow(const Screen& screen, std::string_view choiceKeys, int row) {
  if (row == 0) return std::nullopt;
  const std::vector<int> rows = entryRows(screen, choiceKeys);
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i] == row) return choiceKeys[i];
  return std::nullopt;
}

}  // namespace larder

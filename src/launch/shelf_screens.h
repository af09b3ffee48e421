#pragma once
// What the shelf's two screens share: the look of a book's contents page (a
// band with the program's name and a count, a framed heading, one row an
// entry with its letter, the bars), the keys that page through the rows,
// and the reading of one of the shelf's books on the shelf's console.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/keys.h"
#include "launch/shelf.h"
#include "state/program_end.h"

namespace larder {

// The colours, those of the books' own contents pages.
inline constexpr std::uint8_t kShelfBand = 0x1F;     // white on blue
inline constexpr std::uint8_t kShelfTitle = 0x0F;    // white
inline constexpr std::uint8_t kShelfRight = 0x03;    // cyan: folders, page names
inline constexpr std::uint8_t kShelfProblem = 0x0C;  // light red
inline constexpr std::uint8_t kShelfFaint = 0x08;    // dark grey: no title, no name
// The first row that lists an entry; the entries' columns.
inline constexpr int kShelfFirstRow = 7;
inline constexpr int kShelfRightColumn = 42;

// Writes the bytes as cells from that column on, up to the row's end.
void putShelfText(Console& con, int row, int column, std::uint8_t colour, std::string_view bytes);

// Clears the screen and draws the band (the shelf's name, or the image's or
// archive's whose books it shows), with the count at its right, and the
// frame with the heading centred in it.
void drawShelfFrame(Console& con, std::string_view heading, std::string_view count,
                    std::string_view band = "LARDER BOOKSHELF");

// One entry's row: its letter, the left text (from column 15) with a
// leader of dots up to the right column when leadered, the right text at
// the right column or two columns after the left text. Returns the column
// after the right text.
struct ShelfEntry {
  std::string left;
  std::uint8_t leftColour = kShelfTitle;
  bool leadered = true;
  std::string right;
};
int drawShelfEntry(Console& con, int row, char letter, const ShelfEntry& entry);

// The bars: the notice (in yellow) or else the message with, when the
// entries take more than one screen, "NOUN first-last of count."; the key
// help with PgUp and PgDn as they apply, then the screen's own keys.
struct ShelfBars {
  std::string notice;
  std::string message;
  std::string noun;  // "Books", "Hits"
  std::string keys;  // the key help after PgUp and PgDn
};
void drawShelfBars(Console& con, const ShelfBars& bars, int first, int count);

// The key a shelf screen acts on: the wheel as PgUp and PgDn, a click on an
// entry's row as its letter, a click on a key piece as its key (done by
// waitKeyOrClick); empty for any other mouse event.
std::optional<Key> shelfKey(const Key& input);

// The first entry shown after a key that pages (PgDn, Down or Space on, PgUp
// or Up back), or empty for a key that does not page.
std::optional<int> pagedFirst(const Key& key, int first, int count);

// The entry a letter key chooses on the screen that begins at first, or
// empty.
std::optional<int> chosenEntry(const Key& key, int first, int count);

// Reads the book on a console of its own, on the shelf's screen, keys and
// printer, with the files of its folder (or its image's), and brings the shelf's console
// back; returns the report a book that ended by an error leaves (else
// empty).
std::string readOnShelf(Console& con, const ShelfBook& book,
                        const std::function<ProgramEnd(Console&)>& read);

}  // namespace larder

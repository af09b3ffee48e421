/*
 * Draws the shelf's screens and works out what a key or click on them means. drawShelfFrame clears
 * the screen, so the entry rows and bars have to be drawn after it. shelfKey turns mouse events
 * into the keys that pagedFirst and chosenEntry understand; these keep no state, so the caller
 * holds the index of the first entry shown and passes it in. readOnShelf lends the shelf's screen
 * to a book and then resets it.
 */
#include "launch/shelf_screens.h"

#include <algorithm>
#include <cctype>

#include "base/posix_files.h"
#include "drawing/highlight.h"
#include "drawing/message_line.h"
#include "launch/state_bookmark.h"
#include "state/screen_layout.h"

namespace larder {

namespace {

constexpr std::uint8_t kBox = 0x0E;      // yellow
constexpr std::uint8_t kBoxText = 0x0F;  // white
constexpr std::uint8_t kLetter = 0x30;   // black on cyan
constexpr std::uint8_t kLeader = 0x08;   // dark grey
constexpr int kLetterColumn = 9;
constexpr int kLeftColumn = 15;
constexpr std::uint8_t kLeaderDot = 0xFA;

// Both ends are included, and nothing is drawn when from is above to, as happens in drawShelfEntry
// when the left text is long.
void fill(Console& con, int row, int from, int to, std::uint8_t colour, char c = ' ') {
  for (int column = from; column <= to; ++column)
    con.screen().putCell(row, column, Cell{static_cast<std::uint8_t>(c), colour});
}

}  // namespace

void putShelfText(Console& con, int row, int column, std::uint8_t colour, std::string_view bytes) {
  for (char c : bytes) {
    if (column > Screen::kColumns) return;
    con.screen().putCell(row, column++, Cell{static_cast<std::uint8_t>(c), colour});
  }
}

void drawShelfFrame(Console& con, std::string_view heading, std::string_view count,
                    std::string_view band) {
  con.setColour(7, 0, 0);
  con.clearScreen();
  fill(con, 1, 1, 80, kShelfBand);
  putShelfText(con, 1, 3, kShelfBand, band);
  // The count ends at column 78, level with the frame's right edge: 8 bytes start at column 71.
  putShelfText(con, 1, 79 - static_cast<int>(count.size()), kShelfBand, count);
  putShelfText(con, 3, 3, kBox, "\xC9" + std::string(74, '\xCD') + "\xBB");
  putShelfText(con, 4, 3, kBox, "\xBA" + std::string(74, ' ') + "\xBA");
  putShelfText(con, 4, 4 + (74 - static_cast<int>(heading.size())) / 2, kBoxText, heading);
  putShelfText(con, 5, 3, kBox, "\xC8" + std::string(74, '\xCD') + "\xBC");
}

int drawShelfEntry(Console& con, int row, char letter, const ShelfEntry& entry) {
  putShelfText(con, row, kLetterColumn, kLetter, std::string{' ', letter, ' '});
  putShelfText(con, row, kLeftColumn, entry.leftColour, entry.left);
  int column = kLeftColumn + static_cast<int>(entry.left.size());
  if (entry.leadered)
    fill(con, row, column + 1, kShelfRightColumn - 2, kLeader, static_cast<char>(kLeaderDot));
  // With 10 bytes of left text, column is 25, dots fill 26 to 40 and the right text starts at 42;
  // with 30 bytes, column is 45, no dots are drawn and it starts at 47.
  int right = std::max(kShelfRightColumn, column + 2);
  putShelfText(con, row, right, kShelfRight, entry.right);
  return right + static_cast<int>(entry.right.size());
}

void drawShelfBars(Console& con, const ShelfBars& bars, int first, int count) {
  bool more = first + kShelfRows < count;
  bool before = first > 0;
  if (!bars.notice.empty()) {
    clearBarRow(con, kMessageRow);
    putShelfText(con, kMessageRow, centredColumn(static_cast<int>(bars.notice.size())),
                 static_cast<std::uint8_t>(0x0E | (kBarBackground << 4)), bars.notice);
  } else {
    std::string message = bars.message;
    if (more || before) {
      int last = std::min(first + kShelfRows, count);
      message += "  " + bars.noun + " " + std::to_string(first + 1) + "-" + std::to_string(last) +
                 " of " + std::to_string(count) + ".";
    }
    showMessage(con, message);
  }
  std::string help;
  if (before) help += "^PgUp^-Back  ";
  if (more) help += "^PgDn^-Next  ";
  help += bars.keys;
  clearBarRow(con, kKeyHelpRow);
  con.setColour(kBarForeground, kBarBackground);
  printHighlighted(con, help);
  con.setColour(7, 0);
}

std::optional<Key> shelfKey(const Key& input) {
  std::optional<MouseEvent> mouse = mouseEvent(input);
  if (!mouse) return input;
  if (std::optional<Key> turn = wheelPageKey(*mouse)) return turn;
  // Row 7 gives A and row 9 gives C, whatever the column clicked. A row below the last entry still
  // gives its letter, which chosenEntry then refuses by the count.
  int entry = mouse->row - kShelfFirstRow;
  if (entry < 0 || entry >= kShelfRows) return std::nullopt;
  return ordinaryKey('A' + entry);
}

std::optional<int> pagedFirst(const Key& key, int first, int count) {
  const int code = keyCode(key);
  const bool on = isExtended(key) ? code == scan::kPgDn || code == scan::kDown : code == ' ';
  const bool back = isExtended(key) && (code == scan::kPgUp || code == scan::kUp);
  // At either end first comes back unchanged, not empty, so the caller can still tell that the key
  // was one that pages. Steps are whole screens, so a first that starts at 0 never goes below it.
  if (on) return first + kShelfRows < count ? first + kShelfRows : first;
  if (back) return first > 0 ? first - kShelfRows : first;
  return std::nullopt;
}

std::optional<int> chosenEntry(const Key& key, int first, int count) {
  if (key.size() != 1) return std::nullopt;
  // Both c and C give 2, the third row.
  int letter = std::toupper(static_cast<unsigned char>(key[0])) - 'A';
  if (letter < 0 || letter >= kShelfRows || first + letter >= count) return std::nullopt;
  return first + letter;
}

std::string readOnShelf(Console& con, const ShelfBook& book,
                        const std::function<ProgramEnd(Console&)>& read) {
  ProgramEnd end;
  {
    // Read as if the reader had been started in the book's folder; a book
    // in an image or archive keeps its bookmark in the state folder.
    std::unique_ptr<FileSystem> files;
    // Only opening the files is guarded here; an exception from the reading itself goes on to the
    // caller.
    try {
      files = readerFiles(book.place);
    } catch (const VolumeError& e) {
      // The image or archive has changed since the shelf listed it.
      return "That book cannot be read: " + std::string(e.what()) + ".";
    }
    Console bookConsole(con.ui(), *files, con.printer());
    end = read(bookConsole);
    bookConsole.closeAll();
  }
  // Keys still waiting from the book would otherwise act on the shelf.
  con.flushKeyboard();
  con.setTextMode();
  con.showCursor(false);
  return end.report;
}

}  // namespace larder

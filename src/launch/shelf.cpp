#include "launch/shelf.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <system_error>

#include "base/cp437.h"
#include "base/dos_names.h"
#include "base/error.h"
#include "base/posix_files.h"
#include "base/utf8.h"
#include "bookfile/page_reader.h"
#include "console/keys.h"
#include "drawing/highlight.h"
#include "drawing/message_line.h"
#include "launch/state_bookmark.h"
#include "reader/startup.h"
#include "state/screen_layout.h"

namespace larder {

namespace {

namespace fs = std::filesystem;

// The screen's colours, those of the books' own contents pages.
constexpr std::uint8_t kBand = 0x1F;     // white on blue
constexpr std::uint8_t kBox = 0x0E;      // yellow
constexpr std::uint8_t kBoxText = 0x0F;  // white
constexpr std::uint8_t kLetter = 0x30;   // black on cyan
constexpr std::uint8_t kTitle = 0x0F;    // white
constexpr std::uint8_t kLeader = 0x08;   // dark grey
constexpr std::uint8_t kFolder = 0x03;   // cyan
constexpr std::uint8_t kProblem = 0x0C;  // light red
constexpr std::uint8_t kNoTitle = 0x08;  // dark grey
constexpr int kFirstRow = 7;
constexpr int kLetterColumn = 9;
constexpr int kTitleColumn = 15;
constexpr int kFolderColumn = 42;
constexpr std::uint8_t kLeaderDot = 0xFA;

// A folder name (UTF-8, as the system keeps it) as code page 437: each
// character the PC has, and "?" for the others, control characters and
// bytes that are no UTF-8.
std::string screenName(std::string_view name) {
  std::string out;
  while (!name.empty()) {
    Utf8Char c = decodeUtf8(name);
    int code = c.length > 0 && !isControlChar(c.ch) ? unicodeToCp437(c.ch) : -1;
    out += code < 0 ? '?' : static_cast<char>(code);
    name.remove_prefix(c.length > 0 ? c.length : 1);
  }
  return out;
}

void put(Console& con, int row, int column, std::uint8_t colour, std::string_view bytes) {
  for (char c : bytes) {
    if (column > Screen::kColumns) return;
    con.screen().putCell(row, column++, Cell{static_cast<std::uint8_t>(c), colour});
  }
}

void fill(Console& con, int row, int from, int to, std::uint8_t colour, char c = ' ') {
  for (int column = from; column <= to; ++column)
    con.screen().putCell(row, column, Cell{static_cast<std::uint8_t>(c), colour});
}

class Shelf {
 public:
  Shelf(Console& console, const std::vector<ShelfBook>& books, std::string_view heading)
      : con_(console), books_(books), heading_(heading) {}

  ProgramEnd run() {
    con_.setTextMode();
    con_.showCursor(false);
    for (;;) {
      draw();
      Key key = con_.waitKey();
      notice_.clear();
      int code = keyCode(key);
      if (isExtended(key)) {
        if (code == scan::kEnd) return ProgramEnd{};
        if ((code == scan::kPgDn || code == scan::kDown) && (first_ + kShelfRows) < count())
          first_ += kShelfRows;
        if ((code == scan::kPgUp || code == scan::kUp) && first_ > 0) first_ -= kShelfRows;
        continue;
      }
      if (code == ' ' && first_ + kShelfRows < count()) first_ += kShelfRows;
      int letter = std::toupper(code) - 'A';
      if (letter >= 0 && letter < kShelfRows && first_ + letter < count())
        open(books_[static_cast<std::size_t>(first_ + letter)]);
    }
  }

 private:
  int count() const { return static_cast<int>(books_.size()); }

  void open(const ShelfBook& book) {
    if (book.error != 0) {
      notice_ = "That book cannot be read: " + errorText(book.error) + ".";
      return;
    }
    ProgramEnd end;
    {
      // Read as if the reader had been started in the book's folder.
      std::unique_ptr<FileSystem> files;
      try {
        files = readerFiles(book.place);
      } catch (const VolumeError& e) {
        // The image or archive has changed since the shelf listed it.
        notice_ = "That book cannot be read: " + std::string(e.what()) + ".";
        return;
      }
      Console bookConsole(con_.ui(), *files, con_.printer());
      end = runReader(bookConsole);
      bookConsole.closeAll();
    }
    // A book that ended by an error leaves its report on the shelf.
    if (!end.report.empty()) notice_ = end.report;
    con_.flushKeyboard();
    con_.setTextMode();
    con_.showCursor(false);
  }

  void draw() {
    con_.setColour(7, 0, 0);
    con_.clearScreen();
    fill(con_, 1, 1, 80, kBand);
    put(con_, 1, 3, kBand, heading_);
    std::string counted = std::to_string(count()) + (count() == 1 ? " book" : " books");
    put(con_, 1, 79 - static_cast<int>(counted.size()), kBand, counted);
    put(con_, 3, 3, kBox, "\xC9" + std::string(74, '\xCD') + "\xBB");
    put(con_, 4, 3, kBox, "\xBA" + std::string(74, ' ') + "\xBA");
    put(con_, 4, 28, kBoxText, "C H O O S E   A   B O O K");
    put(con_, 5, 3, kBox, "\xC8" + std::string(74, '\xCD') + "\xBC");
    for (int i = 0; i < kShelfRows && first_ + i < count(); ++i)
      drawEntry(kFirstRow + i, static_cast<char>('A' + i),
                books_[static_cast<std::size_t>(first_ + i)]);
    drawBars();
  }

  void drawEntry(int row, char letter, const ShelfBook& book) {
    put(con_, row, kLetterColumn, kLetter, std::string{' ', letter, ' '});
    int column = kTitleColumn;
    if (book.error != 0) {
      std::string reason = errorText(book.error);
      put(con_, row, column, kProblem, reason);
      column += static_cast<int>(reason.size());
    } else if (book.title.empty()) {
      put(con_, row, column, kNoTitle, "(no title)");
      column += 10;
    } else {
      put(con_, row, column, kTitle, book.title);
      column += static_cast<int>(book.title.size());
      fill(con_, row, column + 1, kFolderColumn - 2, kLeader, static_cast<char>(kLeaderDot));
    }
    put(con_, row, std::max(kFolderColumn, column + 2), kFolder, book.name);
  }

  void drawBars() {
    bool more = first_ + kShelfRows < count();
    bool before = first_ > 0;
    if (!notice_.empty()) {
      clearBarRow(con_, kMessageRow);
      put(con_, kMessageRow, centredColumn(static_cast<int>(notice_.size())),
          static_cast<std::uint8_t>(0x0E | (kBarBackground << 4)), notice_);
    } else {
      std::string message = "Type the ^letter^ of a book to open it.";
      if (more || before) {
        int last = std::min(first_ + kShelfRows, count());
        message += "  Books " + std::to_string(first_ + 1) + "-" + std::to_string(last) + " of " +
                   std::to_string(count()) + ".";
      }
      showMessage(con_, message);
    }
    std::string help;
    if (before) help += "^PgUp^-Back  ";
    if (more) help += "^PgDn^-Next  ";
    help += "^End^-Quit";
    clearBarRow(con_, kKeyHelpRow);
    con_.setColour(kBarForeground, kBarBackground);
    printHighlighted(con_, help);
    con_.setColour(7, 0);
  }

  Console& con_;
  const std::vector<ShelfBook>& books_;
  std::string heading_;
  int first_ = 0;
  std::string notice_;
};

// The title from the book's issue record; throws BasicError.
std::string readTitle(FileSystem& files) {
  auto issue = files.openInput(kBookFileName);
  return shownTitle(readIssueRecord(readRecordFrom(*issue, kIssueRecord)).title);
}

}  // namespace

std::optional<ShelfBook> readShelfBook(const fs::path& folder) {
  ShelfBook book;
  book.place = {
      .source = folder, .inside = {}, .volume = nullptr, .folder = nullptr, .packed = false};
  book.name = screenName(folder.filename().string());
  PosixFileSystem files(folder);
  try {
    book.title = readTitle(files);
  } catch (const BasicError& e) {
    // No ISSUE: no book. An ISSUE that is a link to nothing is a book that
    // cannot be read.
    std::error_code ignored;
    if (e.number == kFileNotFound &&
        !fs::is_symlink(resolveDosName(folder, kBookFileName), ignored))
      return std::nullopt;
    book.error = e.number;
  }
  return book;
}

std::string screenFileName(std::string_view name) {
  return screenName(name);
}

ShelfBook readShelfBook(const BookPlace& place) {
  ShelfBook book;
  book.place = place;
  std::string name = place.source.filename().string();
  if (!place.inside.empty()) name += "/" + fs::path(place.inside).generic_string();
  std::replace(name.begin(), name.end(), '\\', '/');
  book.name = screenName(name);
  try {
    book.title = readTitle(*place.files());
  } catch (const BasicError& e) {
    book.error = e.number;
  }
  return book;
}

std::vector<ShelfBook> findShelfBooks(const fs::path& folder) {
  std::vector<ShelfBook> books;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    std::error_code ignored;
    if (!it->is_directory(ignored)) continue;
    if (auto book = readShelfBook(it->path())) books.push_back(std::move(*book));
  }
  // Each image or archive is let go once its books are listed: a shelf of
  // many holds no file open for each. A damaged one is passed over.
  for (const fs::path& file : volumeFilesIn(folder)) {
    std::vector<BookPlace> inside;
    try {
      inside = volumeBooks(file);
    } catch (const VolumeError&) {
      continue;
    }
    for (const BookPlace& place : inside) {
      books.push_back(readShelfBook(place));
      books.back().place.release();
    }
  }
  auto key = [](const ShelfBook& b) {
    std::string k = b.place.source.filename().string();
    if (!b.place.inside.empty()) k += "/" + b.place.inside;
    return k;
  };
  std::stable_sort(books.begin(), books.end(),
                   [&](const ShelfBook& a, const ShelfBook& b) { return key(a) < key(b); });
  return books;
}

ProgramEnd runShelf(Console& console, const std::vector<ShelfBook>& books,
                    std::string_view heading) {
  return Shelf(console, books, heading).run();
}

}  // namespace larder

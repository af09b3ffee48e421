#include "launch/shelf.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <optional>
#include <system_error>

#include "base/cp437.h"
#include "base/dos_names.h"
#include "base/error.h"
#include "base/posix_files.h"
#include "base/utf8.h"
#include "bookfile/page_reader.h"
#include "console/console_records.h"
#include "console/keys.h"
#include "drawing/key_help.h"
#include "launch/shelf_hits.h"
#include "launch/shelf_screens.h"
#include "launch/state_bookmark.h"
#include "reader/bookmark.h"
#include "reader/startup.h"
#include "search/term_table.h"
#include "searchdialog/search_dialog.h"
#include "searchdialog/shelf_search.h"
#include "state/screen_layout.h"

namespace larder {

namespace {

namespace fs = std::filesystem;

// Where a bookmark's page name starts on a book's row: here, or two
// columns after the folder's name when that runs on further.
constexpr int kBookmarkColumn = 61;
constexpr std::uint8_t kBookmark = 0x0A;  // light green
constexpr char kBookmarkMark = '\xAF';    // »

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

// The name of the page the book's bookmark names, or empty; the bookmark
// itself is only read.
std::optional<std::string> bookmarkName(Console& con, const ShelfBook& book) {
  if (book.error != 0 || book.notABook) return std::nullopt;
  std::unique_ptr<FileSystem> files;
  try {
    files = readerFiles(book.place);  // a book in an image: its state folder's
  } catch (const VolumeError&) {
    return std::nullopt;
  }
  Console bookConsole(con.ui(), *files, con.printer());
  std::optional<std::string> name;
  try {
    if (std::optional<int> page = bookmarkedPage(bookConsole)) {
      bookConsole.openRecords(kBookFile, kBookFileName);
      ConsoleRecords records(bookConsole, kBookFile);
      name = readPageHeader(records, *page).pageName;
    }
  } catch (const BasicError&) {
    // A page whose header cannot be split has no name to show.
  }
  bookConsole.closeAll();
  return name;
}

// A book's ISSUE with the files it is read from, which it keeps (a book in
// an image or archive needs its volume while it is read).
class ShelfIssue : public InputFile {
 public:
  explicit ShelfIssue(std::unique_ptr<FileSystem> files)
      : files_(std::move(files)), issue_(files_->openInput(kBookFileName)) {}
  std::int64_t length() override { return issue_->length(); }
  std::size_t readAt(std::int64_t offset, std::span<std::uint8_t> into) override {
    return issue_->readAt(offset, into);
  }

 private:
  std::unique_ptr<FileSystem> files_;
  std::unique_ptr<InputFile> issue_;
};

// Opens a book's ISSUE for the shelf search, on its worker threads. An image
// that no longer holds the book is a book that cannot be read.
std::unique_ptr<InputFile> openShelfIssue(const BookPlace& place) {
  try {
    return std::make_unique<ShelfIssue>(place.files());
  } catch (const VolumeError&) {
    throw BasicError(kDeviceIOError);
  }
}

// Whether the sub-folder name of folder (whose descriptor is at) holds an
// entry ISSUE. An ISSUE that is a link to nothing, or no file, still
// counts: a book that cannot be read. The exact name is looked at once,
// here; only without it is the sub-folder listed for the name in another
// case.
bool holdsIssue(int at, const fs::path& folder, std::string_view name) {
  std::string issue(name);
  issue += '/';
  issue += kBookFileName;
  // Whether the entry is there, a link not followed, asking no more of the
  // file system than that.
  if (::faccessat(at, issue.c_str(), F_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) == 0) return true;
  std::error_code ignored;
  return fs::exists(fs::symlink_status(resolveDosName(folder / name, kBookFileName), ignored));
}

class Shelf {
 public:
  Shelf(Console& console, std::vector<ShelfBook> books, std::string_view heading)
      : con_(console), books_(std::move(books)), heading_(heading) {}

  ProgramEnd run() {
    con_.setTextMode();
    con_.showCursor(false);
    for (;;) {
      draw();
      // The next screen's titles are read while the key is awaited, once
      // this screen is shown.
      con_.present();
      readTitles(first_ + kShelfRows);
      std::optional<Key> key = shelfKey(waitKeyOrClick(con_));
      notice_.clear();
      if (!key) continue;
      if (isExtended(*key) && keyCode(*key) == scan::kEnd) return ProgramEnd{};
      if (std::optional<int> first = pagedFirst(*key, first_, count())) {
        first_ = *first;
      } else if (*key == ordinaryKey(ascii::kEnter) || *key == ordinaryKey('/')) {
        search();
      } else if (std::optional<int> chosen = chosenEntry(*key, first_, count())) {
        open(books_[static_cast<std::size_t>(*chosen)]);
      }
    }
  }

 private:
  int count() const { return static_cast<int>(books_.size()); }
  std::string counted() const {
    return std::to_string(count()) + (count() == 1 ? " book" : " books");
  }

  // Reads the titles of the screen of books from first on, those not read.
  void readTitles(int first) {
    for (int i = first; i < first + kShelfRows && i < count(); ++i) {
      ShelfBook& book = books_[static_cast<std::size_t>(i)];
      if (!book.titleRead) readShelfTitle(book);
    }
  }

  void open(const ShelfBook& book) {
    if (book.error != 0) {
      notice_ = "That book cannot be read: " + errorText(book.error) + ".";
      return;
    }
    if (book.notABook) {
      notice_ = "That folder's ISSUE is not a book.";
      return;
    }
    // A book that ended by an error leaves its report on the shelf.
    notice_ = readOnShelf(con_, book, [](Console& c) { return runReader(c); });
    bookmarks_.clear();  // reading a book may have left or taken its bookmark
  }

  // The page book i was left at, read once until a book has been read.
  const std::optional<std::string>& bookmarkOf(std::size_t i) {
    auto it = bookmarks_.find(i);
    if (it == bookmarks_.end()) it = bookmarks_.emplace(i, bookmarkName(con_, books_[i])).first;
    return it->second;
  }

  // The book index's search dialog over the whole shelf; its hits on a
  // screen of their own, and back to the shelf after Escape at any step.
  void search() {
    drawShelfFrame(con_, "S E A R C H   T H E   S H E L F", counted());
    blankRect(con_.screen(), kBarRows, kBarBackground);
    SearchRequest request = askSearch(con_);
    if (request.types.empty()) return;
    std::optional<std::vector<ShelfHit>> hits = searchShelf(
        con_, books_.size(), [this](std::size_t i) { return openShelfIssue(books_[i].place); },
        buildTermTable(request.text), request.types);
    if (!hits) return;
    if (hits->empty()) {
      showNoMatchesNotice(con_);
      return;
    }
    // The hits screen names each book with a hit by its title.
    for (const ShelfHit& hit : *hits) {
      ShelfBook& book = books_[hit.book];
      if (!book.titleRead) readShelfTitle(book);
    }
    runShelfHits(con_, books_, *hits, request);
    bookmarks_.clear();
    con_.setTextMode();
  }

  void draw() {
    drawShelfFrame(con_, "C H O O S E   A   B O O K", counted(), heading_);
    readTitles(first_);
    for (int i = 0; i < kShelfRows && first_ + i < count(); ++i)
      drawBook(kShelfFirstRow + i, static_cast<char>('A' + i),
               static_cast<std::size_t>(first_ + i));
    drawShelfBars(con_,
                  ShelfBars{.notice = notice_,
                            .message = "Type the ^letter^ of a book to open it.",
                            .noun = "Books",
                            .keys = "^\x11\xC4\xD9^ or ^/^-Search  ^End^-Quit"},
                  first_, count());
  }

  void drawBook(int row, char letter, std::size_t i) {
    const ShelfBook& book = books_[i];
    ShelfEntry entry{
        .left = book.title, .leftColour = kShelfTitle, .leadered = true, .right = book.name};
    if (book.error != 0 || book.notABook) {
      entry.left = book.notABook ? "Not a book" : errorText(book.error);
      entry.leftColour = kShelfProblem;
      entry.leadered = false;
    } else if (book.title.empty()) {
      entry.left = "(no title)";
      entry.leftColour = kShelfFaint;
      entry.leadered = false;
    }
    int after = drawShelfEntry(con_, row, letter, entry);
    if (const std::optional<std::string>& page = bookmarkOf(i))
      putShelfText(con_, row, std::max(kBookmarkColumn, after + 2), kBookmark,
                   std::string{kBookmarkMark, ' '} + *page);
  }

  Console& con_;
  std::vector<ShelfBook> books_;
  std::map<std::size_t, std::optional<std::string>> bookmarks_;  // by book, as read
  std::string heading_;
  int first_ = 0;
  std::string notice_;
};

// The title from the book's issue record, or that its first record is no
// issue record; throws BasicError.
void readTitleInto(ShelfBook& book, FileSystem& files) {
  auto issue = files.openInput(kBookFileName);
  Record first = readRecordFrom(*issue, kIssueRecord);
  if (!looksLikeIssueRecord(first)) {
    book.notABook = true;
    return;
  }
  book.title = shownTitle(readIssueRecord(first).title);
}

}  // namespace

void readShelfTitle(ShelfBook& book) {
  book.titleRead = true;
  book.title.clear();
  book.error = 0;
  book.notABook = false;
  try {
    std::unique_ptr<FileSystem> files = book.place.files();
    readTitleInto(book, *files);
  } catch (const BasicError& e) {
    book.error = e.number;
  } catch (const VolumeError&) {
    // The image or archive no longer holds the book it held when listed.
    book.error = kDeviceIOError;
  }
}

std::string screenFileName(std::string_view name) {
  return screenName(name);
}

ShelfBook shelfBookOf(const BookPlace& place) {
  ShelfBook book;
  book.place = place;
  std::string name = place.source.filename().string();
  if (!place.inside.empty()) name += "/" + fs::path(place.inside).generic_string();
  std::replace(name.begin(), name.end(), '\\', '/');
  book.name = screenName(name);
  return book;
}

std::vector<ShelfBook> findShelfBooks(const fs::path& folder) {
  // The folder is read as names, each sub-folder looked at relative to it,
  // and paths made only for the books found, sorted: a shelf of a
  // thousand books starts about as fast as one book.
  std::vector<std::string> names;
  std::vector<std::string> files;  // the other entries, to look for images and archives
  if (DIR* dir = ::opendir(folder.c_str())) {
    const int at = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
      const std::string_view name = entry->d_name;
      if (name == "." || name == "..") continue;
      // A link or an entry of no known type is a folder if what it names is.
      bool isFolder = entry->d_type == DT_DIR;
      if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
        struct stat st {};
        isFolder = ::fstatat(at, entry->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
      }
      if (isFolder && holdsIssue(at, folder, name)) names.emplace_back(name);
      if (!isFolder) files.emplace_back(name);
    }
    ::closedir(dir);
  }
  std::sort(names.begin(), names.end());
  std::vector<ShelfBook> books(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    books[i].place = {.source = folder / names[i],
                      .inside = {},
                      .volume = nullptr,
                      .folder = nullptr,
                      .packed = false};
    books[i].name = screenName(names[i]);
  }
  // Each image or archive is let go once its books are listed: a shelf of
  // many holds no file open for each.
  for (const BookPlace& place : shelfVolumeBooks(folder, files))
    books.push_back(shelfBookOf(place));
  // The folders and files share their parent: their whole paths sort as
  // their names.
  std::stable_sort(books.begin(), books.end(), [](const ShelfBook& a, const ShelfBook& b) {
    return std::tie(a.place.source.native(), a.place.inside) <
           std::tie(b.place.source.native(), b.place.inside);
  });
  return books;
}

ProgramEnd runShelf(Console& console, std::vector<ShelfBook> books, std::string_view heading) {
  return Shelf(console, std::move(books), heading).run();
}

}  // namespace larder

/*
 * Lays a writable bookmark over the read-only files of a book in an image or archive. readerFiles
 * wraps such a book in StateBookmarkFiles, which sends the bookmark's name to a file in the state
 * folder, reads other names from the book and refuses to write them. An empty folder path means
 * there is nowhere to keep bookmarks, so the methods test for it before they use the folder.
 */
#include "launch/state_bookmark.h"

#include <cstdint>
#include <cstdlib>
#include <system_error>

#include "base/dos_names.h"
#include "base/error.h"
#include "base/posix_files.h"
#include "state/reader_state.h"

namespace larder {

namespace fs = std::filesystem;

namespace {

// Letters, digits, "." and "-" as they are; anything else as "_", so that
// the name is one plain file name whatever the image is called.
std::string plainName(std::string_view text) {
  std::string out;
  // The cut at 64 bytes and the underscores can make different names alike; the digest tells them
  // apart. The finished name has at most 64 + 1 + 64 + 1 + 16 = 146 bytes.
  for (char c : text.substr(0, 64)) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 c == '.' || c == '-';
    out += plain ? c : '_';
  }
  return out;
}

// FNV-1a: a digest enough to tell paths apart, the same on every run.
std::uint64_t digest(std::string_view text) {
  std::uint64_t h = 14695981039346656037ull;
  for (char c : text) {
    // The cast keeps bytes above 0x7F from being sign-extended into the upper bits, and the
    // product wraps modulo 2^64. Changing either step renames the bookmarks, so those already
    // written would not be found.
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return h;
}

}  // namespace

fs::path bookmarkFolder(const char* xdgStateHome, const char* home) {
  if (xdgStateHome != nullptr && *xdgStateHome != '\0' && fs::path(xdgStateHome).is_absolute()) {
    return fs::path(xdgStateHome) / "larder" / "bookmarks";
  }
  if (home != nullptr && *home != '\0') return fs::path(home) / ".local/state/larder/bookmarks";
  return {};
}

std::string bookmarkFileName(const BookPlace& book) {
  std::error_code error;
  // Symbolic links are resolved, so that an image reached by two paths has one bookmark.
  fs::path absolute = fs::weakly_canonical(fs::absolute(book.source, error), error);
  if (error) absolute = book.source;
  std::string name = plainName(book.source.filename().string());
  if (!book.inside.empty()) name += "-" + plainName(book.inside);
  static constexpr char kHex[] = "0123456789abcdef";
  // The zero byte marks where the path ends, so "a" with "bc" is not digested as "ab" with "c".
  std::uint64_t h = digest(absolute.string() + '\0' + book.inside);
  name += '-';
  for (int shift = 60; shift >= 0; shift -= 4) name += kHex[(h >> shift) & 0xF];
  return name;
}

StateBookmarkFiles::StateBookmarkFiles(std::unique_ptr<FileSystem> book, fs::path folder,
                                       std::string fileName)
    : book_(std::move(book)), folder_(std::move(folder)), fileName_(std::move(fileName)) {}

bool StateBookmarkFiles::isBookmark(std::string_view dosName) const {
  std::vector<std::string> parts = splitDosName(dosName);
  return parts.size() == 1 && sameDosName(parts[0], kBookmarkFileName);
}

std::unique_ptr<InputFile> StateBookmarkFiles::openInput(std::string_view dosName) {
  if (!isBookmark(dosName)) return book_->openInput(dosName);
  // To the reader this looks as if no bookmark had been written yet.
  if (folder_.empty()) throw BasicError(kFileNotFound);
  return PosixFileSystem(folder_).openInput(fileName_);
}

std::unique_ptr<OutputFile> StateBookmarkFiles::createOutput(std::string_view dosName) {
  if (!isBookmark(dosName) || folder_.empty()) throw BasicError(kDiskWriteProtect);
  std::error_code error;
  fs::create_directories(folder_, error);
  if (error) throw BasicError(errorForErrno(error.value(), true));
  return PosixFileSystem(folder_).createOutput(fileName_);
}

void StateBookmarkFiles::remove(std::string_view dosName) {
  if (!isBookmark(dosName) || folder_.empty()) throw BasicError(kDiskWriteProtect);
  PosixFileSystem(folder_).remove(fileName_);
}

bool StateBookmarkFiles::exists(std::string_view dosName) {
  if (!isBookmark(dosName)) return book_->exists(dosName);
  return !folder_.empty() && PosixFileSystem(folder_).exists(fileName_);
}

std::unique_ptr<FileSystem> readerFiles(const BookPlace& book) {
  if (!book.inVolume()) return book.files();
  return std::make_unique<StateBookmarkFiles>(
      book.files(), bookmarkFolder(std::getenv("XDG_STATE_HOME"), std::getenv("HOME")),
      bookmarkFileName(book));
}

}  // namespace larder

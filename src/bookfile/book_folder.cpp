/*
 * Judges paths by what they name on disk, so that a link or another spelling does not hide that a
 * path leaves the book's folder or is one of the book's own files.
 */
#include "bookfile/book_folder.h"

#include <sys/stat.h>

#include <system_error>

#include "bookfile/format.h"

namespace larder {

namespace fs = std::filesystem;

bool leadsInsideFolder(const fs::path& folder, const fs::path& path) {
  std::error_code ec;
  fs::path inside = fs::canonical(folder, ec);
  if (ec) return false;
  fs::path target = fs::canonical(path, ec);
  if (ec) return false;
  auto rel = target.lexically_relative(inside);
  // Whole path components are compared: against /book, /book2 gives "../book2" and is refused,
  // though the text "/book" begins both.
  return !rel.empty() && *rel.begin() != "..";
}

namespace {

bool isBookFileName(std::string name) {
  for (char& c : name) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  return name == kBookFileName || name == kTitleFileName || name.ends_with(".DOC");
}

bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

std::string bookFileAt(const fs::path& folder, const fs::path& path) {
  struct stat entry {
  }, target{};
  // lstat describes the entry itself, stat what it leads to; a dangling link has only the first.
  bool hasEntry = ::lstat(path.c_str(), &entry) == 0;
  bool hasTarget = ::stat(path.c_str(), &target) == 0;
  if (!hasEntry && !hasTarget) return {};
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    struct stat own {};
    if (!isBookFileName(name) || ::stat(it->path().c_str(), &own) != 0) continue;
    if ((hasEntry && sameFile(entry, own)) || (hasTarget && sameFile(target, own))) return name;
  }
  return {};
}

}  // namespace larder

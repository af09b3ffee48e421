#include "volumes/book_places.h"

#include <algorithm>
#include <system_error>

#include "base/dos_names.h"
#include "base/error.h"
#include "base/posix_files.h"
#include "bookfile/format.h"
#include "volumes/book_volume.h"

namespace larder {

namespace fs = std::filesystem;

namespace {

bool isFolder(const fs::directory_entry& entry) {
  std::error_code error;
  return entry.is_directory(error) && !entry.is_symlink(error);
}

// A file a shelf or a search over many books looks into: one named as
// diskette images and archives are. (A file named on the command line is
// taken for what its bytes are, whatever its name.)
bool isVolumeName(const fs::directory_entry& entry) {
  std::error_code error;
  return entry.is_regular_file(error) && namedAsVolume(entry.path().filename().string());
}

// The books inside the file, or none when it is no image or archive (or a
// damaged one: a shelf and a search over many books pass it over).
std::vector<BookPlace> booksInside(const fs::path& file) {
  try {
    return volumeBooks(file);
  } catch (const VolumeError&) {
    return {};
  } catch (const BasicError&) {
    return {};
  }
}

// A volume folder's files that keep the volume open as long as they are.
class HeldVolumeFiles : public FileSystem {
 public:
  HeldVolumeFiles(std::shared_ptr<Volume> volume, const Volume::Node& folder)
      : volume_(std::move(volume)), files_(volume_->files(folder)) {}
  std::unique_ptr<InputFile> openInput(std::string_view dosName) override {
    return files_->openInput(dosName);
  }
  std::unique_ptr<OutputFile> createOutput(std::string_view dosName) override {
    return files_->createOutput(dosName);
  }
  void remove(std::string_view dosName) override { files_->remove(dosName); }
  bool exists(std::string_view dosName) override { return files_->exists(dosName); }

 private:
  std::shared_ptr<Volume> volume_;
  std::unique_ptr<FileSystem> files_;
};

BookPlace folderBook(const fs::path& folder) {
  return {.source = folder, .inside = {}, .volume = nullptr, .folder = nullptr, .packed = false};
}

void sortByPath(std::vector<BookPlace>& books) {
  std::stable_sort(books.begin(), books.end(),
                   [](const BookPlace& a, const BookPlace& b) { return a.shown() < b.shown(); });
}

}  // namespace

BookPlace BookPlace::opened() const {
  if (!packed || volume) return *this;
  return openBookPlace(shown());
}

void BookPlace::release() {
  volume.reset();
  folder = nullptr;
}

std::unique_ptr<FileSystem> BookPlace::files() const {
  if (!packed) return std::make_unique<PosixFileSystem>(source);
  if (!volume) return opened().files();
  return std::make_unique<HeldVolumeFiles>(volume, *folder);
}

fs::path BookPlace::shown() const {
  if (inside.empty()) return source;
  std::string path = inside;
  std::replace(path.begin(), path.end(), '\\', '/');
  return source / path;
}

bool folderHoldsBook(const fs::path& folder) {
  // Any entry of that name, also one that is no readable file (a folder, a
  // broken link): a book that cannot be read, to be told as such.
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    if (sameDosName(entry.path().filename().string(), kBookFileName)) return true;
  }
  return false;
}

BookPlace openBookPlace(const fs::path& path) {
  std::error_code error;
  if (fs::is_directory(path, error)) return folderBook(path);
  // The longest part of the path that is a file: the image; the rest names
  // the book's folder inside it.
  fs::path file = path;
  fs::path inside;
  while (!file.empty() && !fs::is_regular_file(file, error)) {
    if (!file.has_relative_path() || file.filename().empty()) return folderBook(path);
    inside = inside.empty() ? file.filename() : file.filename() / inside;
    file = file.parent_path();
  }
  if (file.empty()) return folderBook(path);
  std::vector<BookPlace> books = volumeBooks(file);
  if (books.empty()) {
    throw VolumeError("holds no book (no " + std::string(kBookFileName) +
                      " in it or in a folder in it)");
  }
  if (inside.empty()) {
    if (books.size() == 1) return books.front();
    std::string names;
    for (const BookPlace& b : books) names += (names.empty() ? "" : ", ") + b.shown().string();
    throw VolumeError("holds " + std::to_string(books.size()) + " books; name one: " + names);
  }
  std::string wanted = inside.generic_string();
  std::replace(wanted.begin(), wanted.end(), '/', '\\');
  for (const BookPlace& b : books) {
    if (sameDosName(b.inside, wanted)) return b;
  }
  throw VolumeError("holds no book in " + inside.generic_string());
}

std::vector<BookPlace> volumeBooks(const fs::path& file) {
  std::shared_ptr<Volume> volume = openVolume(file);
  std::vector<BookPlace> books;
  for (const VolumeBook& book : findVolumeBooks(*volume)) {
    books.push_back({.source = file,
                     .inside = book.path,
                     .volume = volume,
                     .folder = book.folder,
                     .packed = true});
  }
  return books;
}

bool namedAsVolume(std::string_view fileName) {
  std::string name = dosNameKey(fileName);
  return std::any_of(
      std::begin(kVolumeNameEndings), std::end(kVolumeNameEndings),
      [&](std::string_view end) { return name.size() > end.size() && name.ends_with(end); });
}

std::vector<BookPlace> shelfVolumeBooks(const fs::path& folder,
                                        const std::vector<std::string>& fileNames) {
  std::vector<BookPlace> books;
  for (const std::string& name : fileNames) {
    std::error_code error;
    const fs::path file = folder / name;
    if (!namedAsVolume(name) || !fs::is_regular_file(file, error)) continue;
    for (BookPlace& book : booksInside(file)) {
      book.release();
      books.push_back(std::move(book));
    }
  }
  sortByPath(books);
  return books;
}

BooksBelow booksBelow(const fs::path& folder) {
  BooksBelow found;
  std::vector<fs::path> toList = {folder};
  while (!toList.empty()) {
    fs::path dir = std::move(toList.back());
    toList.pop_back();
    bool book = false;
    std::error_code error;
    fs::directory_iterator it(dir, error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
      // Any entry named ISSUE, also one that is no readable file (a folder,
      // a broken link): a book that cannot be read, to be told as such.
      book = book || sameDosName(it->path().filename().string(), kBookFileName);
      if (isFolder(*it)) {
        toList.push_back(it->path());
      } else if (isVolumeName(*it)) {
        for (BookPlace& inside : booksInside(it->path())) {
          inside.release();
          found.books.push_back(std::move(inside));
        }
      }
    }
    if (error) found.unlisted.push_back({dir, error});
    if (book) found.books.push_back(folderBook(dir));
  }
  sortByPath(found.books);
  std::sort(found.unlisted.begin(), found.unlisted.end(),
            [](const UnlistedFolder& a, const UnlistedFolder& b) { return a.folder < b.folder; });
  return found;
}

}  // namespace larder

#pragma once
// The bookmark of a book read from a diskette image or an archive. Nothing
// is ever written into one, so its BOOKMARK is kept in the user's state
// folder ($XDG_STATE_HOME/larder/bookmarks/, by default
// ~/.local/state/larder/bookmarks/), one file per book, named by the image's
// name, the book's folder inside it and a digest of the image's absolute path,
// so that two images of the same name in different folders never share one.
// It is written as a folder's bookmark is: to a temporary file, then renamed.

#include <filesystem>
#include <memory>
#include <string>

#include "base/files.h"
#include "volumes/book_places.h"

namespace larder {

// The state folder's bookmarks folder from XDG_STATE_HOME and HOME (either
// null or empty: not set; XDG_STATE_HOME counts only when absolute). Empty
// when neither gives one.
std::filesystem::path bookmarkFolder(const char* xdgStateHome, const char* home);

// The file name of the book's bookmark in that folder.
std::string bookmarkFileName(const BookPlace& book);

// The files of a book in an image or archive, its BOOKMARK in the bookmarks
// folder: every other name is the book's (read only), BOOKMARK is the file
// in that folder, which is made when the bookmark is first written. Without
// a bookmarks folder a bookmark cannot be written (70, write-protected).
class StateBookmarkFiles : public FileSystem {
 public:
  StateBookmarkFiles(std::unique_ptr<FileSystem> book, std::filesystem::path folder,
                     std::string fileName);
  std::unique_ptr<InputFile> openInput(std::string_view dosName) override;
  std::unique_ptr<OutputFile> createOutput(std::string_view dosName) override;
  void remove(std::string_view dosName) override;
  bool exists(std::string_view dosName) override;

 private:
  bool isBookmark(std::string_view dosName) const;
  std::unique_ptr<FileSystem> book_;
  std::filesystem::path folder_;
  std::string fileName_;
};

// The files the reader reads the book with: a folder's own, or, for a book
// in an image or archive, those with the bookmark in the state folder (from
// the environment).
std::unique_ptr<FileSystem> readerFiles(const BookPlace& book);

}  // namespace larder

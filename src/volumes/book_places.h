#pragma once
// Where books are: a folder holding ISSUE, or a book folder inside a
// diskette image or an archive. The reader, its shelf and the book tool find
// books by these rules alone, so that everywhere a folder works, an image
// or an archive does too.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "base/files.h"
#include "volumes/volume.h"

namespace larder {

struct BookPlace {
  std::filesystem::path source;  // the book's folder, or the image or archive holding it
  std::string inside;            // in a volume, the DOS path of the book's folder ("" the root)
  // The image or archive while it is open, and the book's folder in it;
  // null for a folder, and for a book in one that has been let go.
  std::shared_ptr<Volume> volume;
  const Volume::Node* folder = nullptr;
  bool packed = false;  // in an image or archive

  bool inVolume() const { return packed; }
  // The place with its image or archive open: opened anew when it had been
  // let go (throws VolumeError when it no longer holds the book).
  BookPlace opened() const;
  // Lets the image or archive go, so that a list of many books does not hold
  // a file open for each; files() and opened() open it again.
  void release();
  // The book's files: the folder's, or the volume folder's (read only),
  // which keep the volume open.
  std::unique_ptr<FileSystem> files() const;
  // The place as a path, for messages and lists: the folder, or the file
  // followed by the folder inside it ("books.iso/SOUPS").
  std::filesystem::path shown() const;
};

// How the names of the files a shelf and a search over many books look into
// end (in capitals): diskette images and the archives libarchive reads.
inline constexpr std::string_view kVolumeNameEndings[] = {
    ".IMG", ".IMA", ".DSK", ".VFD", ".FLP", ".IMD", ".ZIP",  ".7Z",  ".LZH",
    ".LHA", ".CAB", ".RAR", ".TAR", ".TGZ", ".TBZ", ".TBZ2", ".TXZ", ".TZST",
    ".GZ",  ".BZ2", ".XZ",  ".ZST", ".LZ4", ".ISO", ".CPIO"};

// True when the folder has an entry ISSUE (found by its DOS name), even one
// that is no readable file.
bool folderHoldsBook(const std::filesystem::path& folder);

// The book a path names: a folder; a diskette image or archive holding one
// book; or FILE/FOLDER, the book in that folder of an image or archive (as
// shown() names it). A path that names none of them is taken for a folder,
// whose ISSUE is then missing. Throws VolumeError saying what is wrong: a
// file that is no image or archive or a damaged one, one that holds no
// book, or several when none is named.
BookPlace openBookPlace(const std::filesystem::path& path);

// The books of an image or archive file, in the order of their paths
// inside it; throws VolumeError for a file that is none or is damaged.
std::vector<BookPlace> volumeBooks(const std::filesystem::path& file);

// Whether a file of that name is one a shelf or a search over many books
// looks into: named as diskette images and archives are
// (kVolumeNameEndings, letters in any case).
bool namedAsVolume(std::string_view fileName);

// The books inside the images and archives among the files of a folder
// named (those named as namedAsVolume says and that are regular files;
// damaged ones are passed over), as a shelf of that folder lists them
// beside its book folders; in the order of their paths, each let go once
// listed.
std::vector<BookPlace> shelfVolumeBooks(const std::filesystem::path& folder,
                                        const std::vector<std::string>& fileNames);

// A folder that could not be listed, which may hold books, and why.
struct UnlistedFolder {
  std::filesystem::path folder;
  std::error_code reason;
};

// Every book at or below a folder, and the folders below it that cannot be
// listed.
struct BooksBelow {
  std::vector<BookPlace> books;
  std::vector<UnlistedFolder> unlisted;
};

// Every book at or below the folder, looking into images and archives too
// (each let go once listed), in the order of their paths; each folder is
// listed once, links to folders are not followed.
BooksBelow booksBelow(const std::filesystem::path& folder);

}  // namespace larder

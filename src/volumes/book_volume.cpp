#include "volumes/book_volume.h"

#include <algorithm>
#include <array>

#include "base/dos_names.h"
#include "base/error.h"
#include "base/posix_files.h"
#include "bookfile/format.h"
#include "volumes/archive.h"
#include "volumes/fat_image.h"
#include "volumes/imagedisk.h"

namespace larder {

namespace {

// The names raw sector images of diskettes go by.
bool diskImageName(const std::filesystem::path& file) {
  std::string ext = dosNameKey(file.extension().string());
  for (std::string_view known : {".IMG", ".IMA", ".DSK", ".VFD", ".FLP"}) {
    if (ext == known) return true;
  }
  return false;
}

// A master boot record: the boot signature and a partition entry in use.
bool partitionTable(std::span<const std::uint8_t> start) {
  if (start.size() < 512 || start[510] != 0x55 || start[511] != 0xAA) return false;
  for (std::size_t entry = 446; entry < 510; entry += 16) {
    if ((start[entry] == 0x00 || start[entry] == 0x80) && start[entry + 4] != 0) return true;
  }
  return false;
}

bool holdsIssue(const Volume::Node& folder) {
  return std::any_of(folder.children.begin(), folder.children.end(), [](const Volume::Node& n) {
    return !n.folder && sameDosName(n.name, kBookFileName);
  });
}

void collectBooks(const Volume::Node& folder, const std::string& path, int depth,
                  std::vector<VolumeBook>& books) {
  std::vector<const Volume::Node*> folders;
  for (const Volume::Node& child : folder.children) {
    if (child.folder) folders.push_back(&child);
  }
  std::sort(folders.begin(), folders.end(), [](const Volume::Node* a, const Volume::Node* b) {
    return dosNameKey(a->name) < dosNameKey(b->name);
  });
  for (const Volume::Node* child : folders) {
    std::string childPath = path.empty() ? child->name : path + "\\" + child->name;
    if (holdsIssue(*child)) {
      books.push_back({.folder = child, .path = childPath, .name = child->name});
    } else if (depth < 3) {
      collectBooks(*child, childPath, depth + 1, books);
    }
  }
}

}  // namespace

std::unique_ptr<Volume> openVolume(const std::filesystem::path& file) {
  std::unique_ptr<InputFile> input;
  try {
    input = openRegularFile(file);
  } catch (const BasicError& e) {
    throw VolumeError("cannot be read: " + errorText(e.number));
  }
  std::int64_t length = input->length();
  if (length == 0) throw VolumeError("the file is empty");
  std::vector<std::uint8_t> start(static_cast<std::size_t>(std::min<std::int64_t>(length, 515)));
  if (input->readAt(0, start) != start.size()) throw VolumeError("the file cannot be read");

  if (looksLikeImageDisk(start)) {
    std::vector<std::uint8_t> sectors = readImageDisk(*input);
    return openFatImage(std::make_unique<OwnedMemoryFile>(std::move(sectors)));
  }
  if (looksLikeFatImage(start, length)) return openFatImage(std::move(input));
  std::unique_ptr<Volume> archive = openArchive(std::move(input));
  // A blank diskette image reads as an empty tar archive (its zero blocks
  // end one): named as a diskette image, it is a disk that is not FAT.
  bool empty = archive && archive->root().children.empty();
  if (archive && !(empty && diskImageName(file))) return archive;
  if (partitionTable(start)) {
    throw VolumeError(
        "a hard disk image with partitions, which Larder does not read "
        "(only a FAT disk without a partition table)");
  }
  if (diskImageName(file)) throw VolumeError("the boot sector is not that of a FAT disk");
  throw VolumeError("not a book folder (a book is a folder holding " + std::string(kBookFileName) +
                    "), nor a FAT or ImageDisk image or an archive Larder knows");
}

std::vector<VolumeBook> findVolumeBooks(const Volume& volume) {
  std::vector<VolumeBook> books;
  if (holdsIssue(volume.root())) {
    books.push_back({.folder = &volume.root(), .path = "", .name = ""});
  } else {
    collectBooks(volume.root(), "", 1, books);
  }
  return books;
}

bool isVolumeFile(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

}  // namespace larder

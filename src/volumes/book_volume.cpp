#include "volumes/book_volume.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "base/dos_names.h"
#include "base/error.h"
#include "bookfile/format.h"
#include "volumes/archive.h"
#include "volumes/fat_image.h"
#include "volumes/imagedisk.h"

namespace larder {

namespace {

// A regular file, read by position. Opened without blocking so that a FIFO
// or device cannot hold the program in open().
class ReadOnlyFile : public InputFile {
 public:
  explicit ReadOnlyFile(const std::filesystem::path& path) {
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd_ < 0) throw VolumeError(std::strerror(errno));
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(fd_);
      throw VolumeError("not a regular file");
    }
    length_ = st.st_size;
  }
  ~ReadOnlyFile() override { ::close(fd_); }
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
  std::int64_t length() override { return length_; }
  std::size_t readAt(std::int64_t offset, std::span<std::uint8_t> into) override {
    std::size_t done = 0;
    while (done < into.size()) {
      ssize_t n = ::pread(fd_, into.data() + done, into.size() - done,
                          static_cast<off_t>(offset) + static_cast<off_t>(done));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) throw BasicError(kDeviceIOError);
      if (n == 0) break;
      done += static_cast<std::size_t>(n);
    }
    return done;
  }

 private:
  int fd_ = -1;
  std::int64_t length_ = 0;
};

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
  auto input = std::make_unique<ReadOnlyFile>(file);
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
  throw VolumeError("no book folder, no FAT or ImageDisk image and no archive Larder knows");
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

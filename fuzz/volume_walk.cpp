#include "volume_walk.h"

#include <vector>

#include "base/error.h"
#include "fuzz_support.h"
#include "volumes/book_volume.h"

namespace larder::fuzz {

namespace {

// Reads no more of a file than a few of its records: enough to reach every
// cluster or chunk boundary of a small input.
constexpr std::int64_t kReadAtMost = 256 * 1024;

void walk(Volume& volume, const Volume::Node& folder, int& files) {
  for (const Volume::Node& node : folder.children) {
    if (node.folder) {
      walk(volume, node, files);
      continue;
    }
    if (++files > 64) return;
    try {
      std::unique_ptr<InputFile> file = volume.open(node);
      std::int64_t length = file->length();
      FUZZ_CHECK(length >= 0);
      std::vector<std::uint8_t> piece(1000);
      std::int64_t end = std::min(length, kReadAtMost);
      for (std::int64_t at = 0; at < end; at += 1000) {
        std::size_t n = file->readAt(at, piece);
        FUZZ_CHECK(n <= piece.size());
        FUZZ_CHECK(static_cast<std::int64_t>(n) <= length - at);
      }
      FUZZ_CHECK(file->readAt(length, piece) == 0);
    } catch (const BasicError&) {
      // A file that cannot be read is an I/O error for the reader.
    }
  }
}

}  // namespace

void walkVolume(Volume& volume) {
  int files = 0;
  walk(volume, volume.root(), files);
  for (const VolumeBook& book : findVolumeBooks(volume)) {
    std::unique_ptr<FileSystem> fs = volume.files(*book.folder);
    FUZZ_CHECK(fs->exists("ISSUE"));
  }
}

}  // namespace larder::fuzz

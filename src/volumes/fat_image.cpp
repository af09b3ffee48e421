#include "volumes/fat_image.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "base/error.h"

namespace larder {

namespace {

// The layout of a FAT file system, from its boot sector.
struct Layout {
  std::int64_t bytesPerSector = 0;
  std::int64_t sectorsPerCluster = 0;
  std::int64_t reservedSectors = 0;
  std::int64_t fatCount = 0;
  std::int64_t rootEntries = 0;
  std::int64_t totalSectors = 0;
  std::int64_t sectorsPerFat = 0;
  // Derived.
  std::int64_t rootStart = 0;  // in bytes, as are the two below
  std::int64_t dataStart = 0;
  std::int64_t clusterBytes = 0;
  std::uint32_t clusters = 0;  // data clusters, numbered from 2
  bool fat12 = false;
};

// Bounds that keep a damaged or hostile image from costing more than a
// diskette's worth of work: DOS paths hold at most 64 characters, so no
// real disk nests folders deeper than 32.
constexpr int kDeepestFolder = 32;
constexpr int kMostEntries = 65536;
constexpr std::uint32_t kFat12Clusters = 4085;
constexpr std::uint32_t kFat16Clusters = 65525;

unsigned le16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<unsigned>(b[at] | (b[at + 1] << 8));
}
std::uint32_t le32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
         (static_cast<std::uint32_t>(b[at + 2]) << 16) |
         (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

bool powerOfTwo(std::int64_t n, std::int64_t lowest, std::int64_t highest) {
  return n >= lowest && n <= highest && (n & (n - 1)) == 0;
}

// The DOS 1 diskettes, whose boot sector holds no parameter block: they are
// known by their size and the media byte that starts the FAT.
struct Dos1Disk {
  std::int64_t bytes;
  std::uint8_t media;
  int sectorsPerCluster, rootEntries, sectorsPerFat;
};
constexpr std::array<Dos1Disk, 4> kDos1Disks{{
    {163840, 0xFE, 1, 64, 1},   // 160 KB: one side, 8 sectors a track
    {184320, 0xFC, 1, 64, 2},   // 180 KB: one side, 9 sectors
    {327680, 0xFF, 2, 112, 1},  // 320 KB: two sides, 8 sectors
    {368640, 0xFD, 2, 112, 2},  // 360 KB: two sides, 9 sectors
}};

bool plausibleParameters(std::span<const std::uint8_t> s) {
  unsigned media = s[21];
  return powerOfTwo(le16(s, 11), 128, 4096) && powerOfTwo(s[13], 1, 128) && le16(s, 14) >= 1 &&
         s[16] >= 1 && s[16] <= 4 && (media == 0xF0 || media >= 0xF8);
}

std::optional<Layout> dos1Layout(std::span<const std::uint8_t> start, std::int64_t length) {
  if (start.size() < 515) return std::nullopt;
  for (const Dos1Disk& d : kDos1Disks) {
    if (d.bytes == length && start[512] == d.media && start[513] == 0xFF && start[514] == 0xFF) {
      Layout l;
      l.bytesPerSector = 512;
      l.sectorsPerCluster = d.sectorsPerCluster;
      l.reservedSectors = 1;
      l.fatCount = 2;
      l.rootEntries = d.rootEntries;
      l.totalSectors = d.bytes / 512;
      l.sectorsPerFat = d.sectorsPerFat;
      return l;
    }
  }
  return std::nullopt;
}

// Reads exactly into.size() bytes at offset, or says the image is cut short.
void readExactly(InputFile& image, std::int64_t offset, std::span<std::uint8_t> into) {
  if (image.readAt(offset, into) != into.size()) {
    throw VolumeError("the image ends before its file system does");
  }
}

Layout readLayout(InputFile& image) {
  std::int64_t length = image.length();
  std::vector<std::uint8_t> start(static_cast<std::size_t>(std::min<std::int64_t>(length, 515)));
  if (image.readAt(0, start) != start.size() || start.size() < 512) {
    throw VolumeError("too short for a diskette image");
  }
  Layout l;
  if (plausibleParameters(start)) {
    l.bytesPerSector = le16(start, 11);
    l.sectorsPerCluster = start[13];
    l.reservedSectors = le16(start, 14);
    l.fatCount = start[16];
    l.rootEntries = le16(start, 17);
    l.totalSectors = le16(start, 19) != 0 ? le16(start, 19) : le32(start, 32);
    l.sectorsPerFat = le16(start, 22);
    if (l.sectorsPerFat == 0 || l.rootEntries == 0) {
      throw VolumeError("a FAT32 disk, which Larder does not read (only FAT12 and FAT16)");
    }
    if (l.totalSectors == 0) throw VolumeError("the boot sector gives the disk no sectors");
  } else if (auto dos1 = dos1Layout(start, length)) {
    l = *dos1;
  } else {
    throw VolumeError("the boot sector is not that of a FAT disk");
  }
  l.rootStart = (l.reservedSectors + l.fatCount * l.sectorsPerFat) * l.bytesPerSector;
  l.dataStart = l.rootStart +
                (l.rootEntries * 32 + l.bytesPerSector - 1) / l.bytesPerSector * l.bytesPerSector;
  l.clusterBytes = l.sectorsPerCluster * l.bytesPerSector;
  std::int64_t diskBytes = l.totalSectors * l.bytesPerSector;
  if (l.dataStart >= diskBytes) throw VolumeError("the boot sector leaves no room for files");
  std::int64_t clusters = (diskBytes - l.dataStart) / l.clusterBytes;
  if (clusters >= kFat16Clusters) {
    throw VolumeError("a FAT32 disk, which Larder does not read (only FAT12 and FAT16)");
  }
  l.clusters = static_cast<std::uint32_t>(clusters);
  l.fat12 = l.clusters < kFat12Clusters;
  std::int64_t fatNeeds = l.fat12 ? (l.clusters + 2) * 3 / 2 + 1 : (l.clusters + 2) * 2;
  if (l.sectorsPerFat * l.bytesPerSector < fatNeeds) {
    throw VolumeError("the boot sector gives a FAT too small for the disk's clusters");
  }
  if (length < diskBytes) {
    throw VolumeError("the image is cut short: its boot sector gives " + std::to_string(diskBytes) +
                      " bytes, the file holds " + std::to_string(length));
  }
  return l;
}

class FatVolume;

// A file of the disk: its clusters, in order.
class FatFile : public InputFile {
 public:
  FatFile(InputFile& image, const Layout& layout, const std::vector<std::uint32_t>& chain,
          std::int64_t size)
      : image_(image), layout_(layout), chain_(chain), size_(size) {}
  std::int64_t length() override { return size_; }
  std::size_t readAt(std::int64_t offset, std::span<std::uint8_t> into) override {
    if (offset < 0 || offset >= size_) return 0;
    std::size_t want = static_cast<std::size_t>(
        std::min<std::int64_t>(static_cast<std::int64_t>(into.size()), size_ - offset));
    std::size_t done = 0;
    while (done < want) {
      std::int64_t at = offset + static_cast<std::int64_t>(done);
      std::int64_t index = at / layout_.clusterBytes;
      std::int64_t within = at % layout_.clusterBytes;
      // Clusters that follow one another on the disk are read in one go.
      std::int64_t run = layout_.clusterBytes - within;
      for (auto next = static_cast<std::size_t>(index) + 1;
           next < chain_.size() && chain_[next] == chain_[next - 1] + 1 &&
           run < static_cast<std::int64_t>(want - done);
           ++next) {
        run += layout_.clusterBytes;
      }
      std::size_t piece = static_cast<std::size_t>(
          std::min<std::int64_t>(run, static_cast<std::int64_t>(want - done)));
      std::int64_t where =
          layout_.dataStart +
          (static_cast<std::int64_t>(chain_[static_cast<std::size_t>(index)]) - 2) *
              layout_.clusterBytes +
          within;
      if (image_.readAt(where, into.subspan(done, piece)) != piece) {
        throw BasicError(kDeviceIOError);
      }
      done += piece;
    }
    return done;
  }

 private:
  InputFile& image_;
  const Layout& layout_;
  const std::vector<std::uint32_t>& chain_;
  std::int64_t size_;
};

class FatVolume : public Volume {
 public:
  explicit FatVolume(std::unique_ptr<InputFile> image)
      : image_(std::move(image)), layout_(readLayout(*image_)) {
    // The first FAT through the end of the root folder, in one read.
    std::int64_t fatStart = layout_.reservedSectors * layout_.bytesPerSector;
    std::vector<std::uint8_t> system(
        static_cast<std::size_t>(layout_.rootStart + layout_.rootEntries * 32 - fatStart));
    readExactly(*image_, fatStart, system);
    readFat(std::span(system).first(
        static_cast<std::size_t>(layout_.sectorsPerFat * layout_.bytesPerSector)));
    owner_.assign(layout_.clusters + 2, 0);
    std::vector<int> ancestors;
    readFolder(root_,
               std::span(system).subspan(static_cast<std::size_t>(layout_.rootStart - fatStart)),
               "", ancestors, 0);
    // What only the check needed: a shelf of many images keeps none of it.
    fat_ = {};
    owner_ = {};
    paths_ = {};
  }

  std::unique_ptr<InputFile> open(const Node& file) override {
    return std::make_unique<FatFile>(*image_, layout_, chains_[file.locator], file.size);
  }

 private:
  void readFat(std::span<const std::uint8_t> bytes) {
    fat_.resize(layout_.clusters + 2);
    for (std::uint32_t c = 0; c < fat_.size(); ++c) {
      if (layout_.fat12) {
        std::size_t at = c + c / 2;
        unsigned pair = le16(bytes, at);
        fat_[c] = (c & 1) != 0 ? pair >> 4 : pair & 0xFFF;
      } else {
        fat_[c] = le16(bytes, static_cast<std::size_t>(c) * 2);
      }
    }
  }

  // The clusters of the file or folder named path from its first cluster,
  // each marked as owned by owner (an index into paths_).
  std::vector<std::uint32_t> chainOf(std::uint32_t first, int owner, const std::string& path) {
    std::vector<std::uint32_t> chain;
    std::uint32_t endMark = layout_.fat12 ? 0xFF8 : 0xFFF8;
    std::uint32_t badMark = layout_.fat12 ? 0xFF7 : 0xFFF7;
    std::uint32_t c = first;
    while (true) {
      if (c < 2 || c >= layout_.clusters + 2) {
        throw VolumeError("the clusters of " + path + " run past the end of the disk (cluster " +
                          std::to_string(c) + ")");
      }
      if (owner_[c] == owner) throw VolumeError("the clusters of " + path + " run in a loop");
      if (owner_[c] != 0) {
        throw VolumeError(path + " and " + paths_[static_cast<std::size_t>(owner_[c])] +
                          " share cluster " + std::to_string(c) + " (cross-linked)");
      }
      owner_[c] = owner;
      chain.push_back(c);
      std::uint32_t next = fat_[c];
      if (next >= endMark) break;
      if (next == 0) throw VolumeError("the clusters of " + path + " lead to a free cluster");
      if (next == badMark) throw VolumeError("the clusters of " + path + " lead to a bad cluster");
      c = next;
    }
    return chain;
  }

  void readFolder(Node& folder, std::span<const std::uint8_t> entries, const std::string& path,
                  std::vector<int>& ancestors, int depth) {
    for (std::size_t at = 0; at + 32 <= entries.size(); at += 32) {
      std::span<const std::uint8_t> e = entries.subspan(at, 32);
      if (e[0] == 0x00) break;     // no entries after this one
      if (e[0] == 0xE5) continue;  // deleted
      unsigned attributes = e[11];
      if ((attributes & 0x0F) == 0x0F || (attributes & 0x08) != 0) continue;  // long name, label
      std::string name = entryName(e);
      if (name.empty() || name == "." || name == "..") continue;
      if (++entryCount_ > kMostEntries) {
        throw VolumeError("holds more than " + std::to_string(kMostEntries) + " files and folders");
      }
      std::string childPath = path.empty() ? name : path + "\\" + name;
      std::uint32_t first = le16(e, 26);
      std::int64_t size = le32(e, 28);
      Node child{.name = name,
                 .folder = (attributes & 0x10) != 0,
                 .size = 0,
                 .locator = 0,
                 .children = {}};
      int owner = static_cast<int>(paths_.size());
      paths_.push_back(childPath);
      if (child.folder) {
        if (depth + 1 >= kDeepestFolder) {
          throw VolumeError("its folders nest deeper than " + std::to_string(kDeepestFolder));
        }
        if (first == 0 ||
            (first < owner_.size() && owner_[first] != 0 &&
             std::find(ancestors.begin(), ancestors.end(), owner_[first]) != ancestors.end())) {
          throw VolumeError("the folder " + childPath + " contains itself");
        }
        std::vector<std::uint32_t> chain = chainOf(first, owner, childPath);
        std::vector<std::uint8_t> bytes(chain.size() *
                                        static_cast<std::size_t>(layout_.clusterBytes));
        for (std::size_t i = 0; i < chain.size(); ++i) {
          readExactly(*image_, clusterStart(chain[i]),
                      std::span(bytes).subspan(i * static_cast<std::size_t>(layout_.clusterBytes),
                                               static_cast<std::size_t>(layout_.clusterBytes)));
        }
        ancestors.push_back(owner);
        readFolder(child, bytes, childPath, ancestors, depth + 1);
        ancestors.pop_back();
      } else {
        std::vector<std::uint32_t> chain;
        if (first != 0) chain = chainOf(first, owner, childPath);
        if (size > static_cast<std::int64_t>(chain.size()) * layout_.clusterBytes) {
          throw VolumeError(
              childPath + " is larger than its clusters (" + std::to_string(size) + " bytes in " +
              std::to_string(static_cast<std::int64_t>(chain.size()) * layout_.clusterBytes) + ")");
        }
        child.size = size;
        child.locator = chains_.size();
        chains_.push_back(std::move(chain));
      }
      folder.children.push_back(std::move(child));
    }
  }

  std::int64_t clusterStart(std::uint32_t cluster) const {
    return layout_.dataStart + (static_cast<std::int64_t>(cluster) - 2) * layout_.clusterBytes;
  }

  // "NAME.EXT" from the entry's blank-padded 8 and 3 bytes.
  static std::string entryName(std::span<const std::uint8_t> e) {
    auto trimmed = [](std::span<const std::uint8_t> part) {
      std::string s(part.begin(), part.end());
      s.erase(s.find_last_not_of(' ') + 1);
      return s;
    };
    std::string name = trimmed(e.subspan(0, 8));
    if (!name.empty() && static_cast<std::uint8_t>(name[0]) == 0x05) name[0] = '\xE5';
    std::string ext = trimmed(e.subspan(8, 3));
    if (!ext.empty()) name += "." + ext;
    return name;
  }

  std::unique_ptr<InputFile> image_;
  Layout layout_;
  std::vector<std::uint32_t> fat_;
  // Which file or folder owns each cluster: an index into paths_, 0 for none
  // (paths_[0] stands for the root, which owns no cluster).
  std::vector<int> owner_;
  std::vector<std::string> paths_{"\\"};
  std::vector<std::vector<std::uint32_t>> chains_;
  int entryCount_ = 0;
};

}  // namespace

bool looksLikeFatImage(std::span<const std::uint8_t> start, std::int64_t imageLength) {
  if (start.size() < 512) return false;
  return plausibleParameters(start) || dos1Layout(start, imageLength).has_value();
}

std::unique_ptr<Volume> openFatImage(std::unique_ptr<InputFile> image) {
  return std::make_unique<FatVolume>(std::move(image));
}

}  // namespace larder

// The FAT reader against images made by mtools and mkfs.fat, as users make
// them from their diskettes, and against those images damaged byte by byte.
#include "volumes/fat_image.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "base/error.h"
#include "support/test_helpers.h"
#include "volume_fixture.h"
#include "volumes/book_volume.h"

namespace larder::testing {
namespace {

// The quotes cover only the folder's path, so the shell still expands the star after them.
std::string sampleGlob() {
  return shellQuoted(sampleBook()) + "/*";
}

struct DiskFormat {
  const char* name;
  const char* make;  // makes IMG, an empty disk
};

// Every standard diskette, by both tools, and a FAT16 disk without a
// partition table.
const DiskFormat kFormats[] = {
    {"160K", "mformat -C -f 160 -i IMG ::"},
    {"180K", "mformat -C -f 180 -i IMG ::"},
    {"320K", "mformat -C -f 320 -i IMG ::"},
    {"360K", "mformat -C -f 360 -i IMG ::"},
    {"720K", "mformat -C -f 720 -i IMG ::"},
    {"1.2M", "mformat -C -f 1200 -i IMG ::"},
    {"1.44M", "mformat -C -f 1440 -i IMG ::"},
    {"2.88M", "mformat -C -f 2880 -i IMG ::"},
    {"360K mkfs.fat", "mkfs.fat -C IMG 360 >/dev/null"},
    {"1.44M mkfs.fat", "mkfs.fat -C IMG 1440 >/dev/null"},
    {"16M FAT16", "mkfs.fat -F 16 -C IMG 16384 >/dev/null"},
};

// The search starts again from the front after each replacement, so the loop ends only when no IMG
// is left: the image's own path must not hold those three capitals. The lower-case book.img does
// not match.
std::string withImage(std::string command, const std::filesystem::path& image) {
  for (std::size_t at; (at = command.find("IMG")) != std::string::npos;) {
    command.replace(at, 3, shellQuoted(image));
  }
  return command;
}

// An empty disk of the format with the sample book in its root, or in
// FOLDER when one is given.
std::filesystem::path makeDisk(const TempDir& dir, const DiskFormat& format,
                               const std::string& folder = "") {
  std::filesystem::path image = dir.path() / "book.img";
  // The tests make disk after disk under this one name, and mkfs.fat -C refuses to create a file
  // that already exists.
  std::filesystem::remove(image);
  shell(withImage(format.make, image));
  std::string to = "::";
  if (!folder.empty()) {
    shell("mmd -i " + shellQuoted(image) + " ::/" + folder);
    to = "::/" + folder;
  }
  shell("mcopy -i " + shellQuoted(image) + " " + sampleGlob() + " " + to);
  return image;
}

TEST(FatImage, EveryDisketteSizeAndFat16HoldTheSampleBook) {
  TempDir dir;
  for (const DiskFormat& format : kFormats) {
    SCOPED_TRACE(format.name);
    // The empty name puts the book in the root, and a book found there is expected to have the
    // empty path.
    for (std::string folder : {"", "COOKBOOK"}) {
      std::filesystem::path image = makeDisk(dir, format, folder);
      std::unique_ptr<Volume> volume = openVolume(image);
      std::vector<VolumeBook> books = findVolumeBooks(*volume);
      // ASSERT, not EXPECT, because books[0] below needs an element to be there.
      ASSERT_EQ(books.size(), 1u);
      EXPECT_EQ(books[0].path, folder);
      expectSampleBook(*volume, *books[0].folder);
    }
  }
}

// A DOS 1 diskette's boot sector holds no parameter block: its size and the
// media byte at the start of the FAT say what it is.
TEST(FatImage, DosOneDiskettesAreKnownBySizeAndMediaByte) {
  TempDir dir;
  // The first four formats are 160K, 180K, 320K and 360K, so a new row at the front of kFormats
  // would change what is tested here.
  for (const DiskFormat& format : {kFormats[0], kFormats[1], kFormats[2], kFormats[3]}) {
    SCOPED_TRACE(format.name);
    std::filesystem::path image = makeDisk(dir, format);
    std::vector<std::uint8_t> bytes = readBytes(image);
    // Only the first sector is cleared. The FAT begins at byte 512, so its media byte stays for
    // the reader to go by.
    std::fill(bytes.begin(), bytes.begin() + 512, 0);
    writeBytes(image, bytes);
    std::unique_ptr<Volume> volume = openVolume(image);
    expectSampleBook(*volume, volume->root());
  }
}

TEST(FatImage, LongNamesAreLeftOutAndShortNamesMatchAsDosNamesDo) {
  TempDir dir;
  // Format 6 is the 1.44M disk.
  std::filesystem::path image = makeDisk(dir, kFormats[6], "COOKBOOK");
  dir.write("Long recipe name.doc", "long");
  // Copied after the book, so its entry comes last in the folder. mcopy stores the long name and a
  // short one beside it: blanks dropped, capitals, six letters and ~1, which gives LONGRE~1.DOC.
  shell("mcopy -i " + shellQuoted(image) + " " + shellQuoted(dir.path() / "Long recipe name.doc") +
        " ::/COOKBOOK");
  std::unique_ptr<Volume> volume = openVolume(image);
  const Volume::Node* folder = volume->find(volume->root(), "cookbook");
  ASSERT_NE(folder, nullptr);
  std::vector<std::string> names;
  for (const Volume::Node& child : folder->children) names.push_back(child.name);
  // The order counts too: the children are expected as the entries lie in the folder, with no
  // extra child for the long name.
  EXPECT_EQ(names, (std::vector<std::string>{"ISSUE", "LOGO.2", "MEASURES.DOC", "STORE.DOC",
                                             "LONGRE~1.DOC"}));
  // Either slash, a drive letter, a single dot and any mix of case must all lead to the file.
  for (const char* name : {"COOKBOOK\\ISSUE", "a:cookbook\\issue", "CookBook/Logo.2",
                           "COOKBOOK\\.\\STORE.DOC", "cookbook\\longre~1.doc"}) {
    EXPECT_NE(volume->find(volume->root(), name), nullptr) << name;
  }
  // A name that is merely absent gives null, while a path with two dots is expected to end in
  // kBadFileName.
  EXPECT_EQ(volume->find(volume->root(), "COOKBOOK\\Long recipe name.doc"), nullptr);
  EXPECT_EQ(errorOf([&] { volume->find(volume->root(), "..\\ISSUE"); }), kBadFileName);
  std::unique_ptr<FileSystem> files = volume->files(*folder);
  // Creating and removing are refused as on a write-protected diskette, even for ISSUE, which
  // exists; a missing file is a different error.
  EXPECT_EQ(errorOf([&] { files->createOutput("BOOKMARK"); }), kDiskWriteProtect);
  EXPECT_EQ(errorOf([&] { files->remove("ISSUE"); }), kDiskWriteProtect);
  EXPECT_EQ(errorOf([&] { files->openInput("NOTHERE.DOC"); }), kFileNotFound);
}

// A file whose clusters lie in pieces over the disk (written into the gap a
// deleted file left, and on after the file beyond it) reads whole.
TEST(FatImage, AFileInPiecesReadsWhole) {
  TempDir dir;
  std::filesystem::path image = dir.path() / "pieces.img";
  // Clusters here are 1024 bytes, so GAP takes three of them and WALL one. ISSUE, at 21888 bytes,
  // needs 22 and cannot fit in the gap that GAP leaves.
  dir.write("GAP", std::string(3000, 'g'));
  dir.write("WALL", "w");
  std::string at = shellQuoted(image);
  // The order makes the pieces: WALL must be on the disk before GAP is deleted, and the book
  // copied only after that. Joined with &&, the first step that fails fails the whole command.
  shell("mformat -C -f 360 -i " + at + " :: && mcopy -i " + at + " " +
        shellQuoted(dir.path() / "GAP") + " " + shellQuoted(dir.path() / "WALL") +
        " :: && mdel -i " + at + " ::/GAP && mcopy -i " + at + " " + sampleGlob() + " ::");
  std::unique_ptr<Volume> volume = openVolume(image);
  expectSampleBook(*volume, volume->root());
}

// The parts of a 360 KB disk made by mformat, to damage.
struct Disk {
  std::vector<std::uint8_t> bytes;
  // These follow from the format: a boot sector of 512 bytes, two FATs of 1024 each (512 + 2048 =
  // 2560), then 112 root entries of 32 bytes (2560 + 3584 = 6144). Another disk size would need
  // other numbers.
  std::size_t fatStart = 512, rootStart = 2560, dataStart = 6144, clusterBytes = 1024;

  // The offset of the 8.3 entry named (blank-padded to 11) in the folder
  // that starts at offset, or fails.
  std::size_t entry(std::size_t folder, std::string name11) const {
    // Entries are 32 bytes each. The scan is not bounded by the folder but by the end of the
    // image, so the name should be one that occurs in the folder.
    for (std::size_t at = folder; at + 32 <= bytes.size(); at += 32) {
      if (std::equal(name11.begin(), name11.end(), bytes.begin() + static_cast<long>(at))) {
        return at;
      }
    }
    // A fatal ASSERT works only in functions returning void, so the failure is recorded and the
    // caller goes on with offset 0.
    ADD_FAILURE() << "no entry " << name11;
    return 0;
  }
  // The starting cluster is kept at bytes 26 and 27 of an entry, low byte first.
  unsigned first(std::size_t entry) const { return bytes[entry + 26] | bytes[entry + 27] << 8; }
  void setFirst(std::size_t entry, unsigned cluster) {
    bytes[entry + 26] = cluster & 0xFF;
    bytes[entry + 27] = (cluster >> 8) & 0xFF;
  }
  // Data clusters count from 2: cluster 2 lies at 6144 and cluster 3 at 7168. Clusters 0 and 1
  // have no place in the data.
  std::size_t clusterAt(unsigned cluster) const { return dataStart + (cluster - 2) * clusterBytes; }
  // A FAT12 entry is 12 bits, so two entries share three bytes. Cluster 2 is the low 12 bits of
  // the pair at 512 + 2 + 1 = 515, cluster 3 the high 12 bits of the pair at 512 + 3 + 1 = 516.
  unsigned fat(unsigned c) const {
    std::size_t at = fatStart + c + c / 2;
    unsigned pair = bytes[at] | bytes[at + 1] << 8;
    return c & 1 ? pair >> 4 : pair & 0xFFF;
  }
  // The four bits of the pair that belong to the neighbouring cluster are kept. The value must fit
  // 12 bits, and only the first copy of the FAT changes.
  void setFat(unsigned c, unsigned value) {
    std::size_t at = fatStart + c + c / 2;
    unsigned pair = bytes[at] | bytes[at + 1] << 8;
    pair = c & 1 ? (pair & 0x000F) | (value << 4) : (pair & 0xF000) | value;
    bytes[at] = pair & 0xFF;
    bytes[at + 1] = pair >> 8;
  }
};

TEST(FatImage, EachDamageIsOneLineSayingWhatIsWrong) {
  TempDir dir;
  std::filesystem::path made = makeDisk(dir, kFormats[3]);
  // Two nested folders, for the cases where a folder is made to lead back to itself. They are made
  // after the book, so they leave its files as they were.
  shell("mmd -i " + shellQuoted(made) + " ::/SUB ::/SUB/INNER");
  const Disk disk{.bytes = readBytes(made)};
  const std::size_t issue = disk.entry(disk.rootStart, "ISSUE      ");
  const std::size_t logo = disk.entry(disk.rootStart, "LOGO    2  ");
  const std::size_t sub = disk.entry(disk.rootStart, "SUB        ");
  // INNER has its entry in SUB's own cluster, not in the root.
  const std::size_t inner = disk.entry(disk.clusterAt(disk.first(sub)), "INNER      ");
  const unsigned first = disk.first(issue);
  // The loop and the cross-link below take first + 1 for ISSUE's second cluster, which holds only
  // if the file starts in one piece.
  ASSERT_EQ(disk.fat(first), first + 1);

  struct Damage {
    const char* what;
    std::function<void(Disk&)> damage;
    const char* says;
  };
  // The offsets come from the undamaged disk, and each case changes a fresh copy. The disk has
  // (368640 - 6144) / 1024 = 354 clusters, so 0xF00 (3840) is far past the end. A FAT of one
  // sector holds 341 entries of 12 bits, too few for them. The last case overwrites 1024 bytes, so
  // that the media byte at 512 goes too and cannot identify the disk as it does for DOS 1.
  const Damage damages[] = {
      {"a loop", [&](Disk& d) { d.setFat(first + 1, first); },
       "the clusters of ISSUE run in a loop"},
      {"past the end", [&](Disk& d) { d.setFat(first, 0xF00); },
       "the clusters of ISSUE run past the end of the disk (cluster 3840)"},
      {"a free cluster", [&](Disk& d) { d.setFat(first, 0); },
       "the clusters of ISSUE lead to a free cluster"},
      {"a bad cluster", [&](Disk& d) { d.setFat(first, 0xFF7); },
       "the clusters of ISSUE lead to a bad cluster"},
      {"cross-linked", [&](Disk& d) { d.setFirst(logo, first + 1); },
       "LOGO.2 and ISSUE share cluster"},
      {"larger than its clusters",
       [&](Disk& d) {
         // Byte 30 is the third of the four size bytes, low byte first, so 0x10 there adds
         // 0x100000 while the cluster chain stays as it was.
         d.bytes[issue + 30] = 0x10;  // 21888 + 1 MiB
       },
       "ISSUE is larger than its clusters"},
      {"a folder inside itself", [&](Disk& d) { d.setFirst(inner, d.first(sub)); },
       "the folder SUB\\INNER contains itself"},
      {"a folder that is the root", [&](Disk& d) { d.setFirst(sub, 0); },
       "the folder SUB contains itself"},
      {"cut short", [&](Disk& d) { d.bytes.resize(200000); },
       "the image is cut short: its boot sector gives 368640 bytes, the file holds 200000"},
      {"FAT too small", [&](Disk& d) { d.bytes[22] = 1; },
       "the boot sector gives a FAT too small for the disk's clusters"},
      {"no room",
       [&](Disk& d) {
         // Bytes 19 and 20 are the count of sectors. Five is fewer than the 12 that the boot
         // sector, FATs and root take (6144 / 512).
         d.bytes[19] = 5;
         d.bytes[20] = 0;
       },
       "the boot sector leaves no room for files"},
      {"not FAT", [&](Disk& d) { std::fill_n(d.bytes.begin(), 1024, 0x41); },
       "the boot sector is not that of a FAT disk"},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    Disk damaged = disk;
    d.damage(damaged);
    std::filesystem::path image = dir.path() / "damaged.img";
    writeBytes(image, damaged.bytes);
    // The limit catches a reader that goes round a loop many times before it gives up.
    auto start = std::chrono::steady_clock::now();
    std::string error = volumeError(image);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    // Only a part of the message is looked for, as the cross-link text stops before the cluster
    // number. An image that opens gives an empty string and fails here.
    EXPECT_NE(error.find(d.says), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

TEST(FatImage, OtherDisksAreNamedForWhatTheyAre) {
  TempDir dir;
  std::filesystem::path fat32 = dir.path() / "big.img";
  shell("mkfs.fat -F 32 -C " + shellQuoted(fat32) + " 40000 >/dev/null");
  EXPECT_EQ(volumeError(fat32), "a FAT32 disk, which Larder does not read (only FAT12 and FAT16)");

  // 1474560 bytes is exactly a 1.44M diskette, so this shows that a fitting size alone is not
  // enough.
  writeBytes(dir.path() / "blank.img", std::vector<std::uint8_t>(1474560, 0));
  EXPECT_EQ(volumeError(dir.path() / "blank.img"), "the boot sector is not that of a FAT disk");

  // A partition table starts at byte 446 of the first sector: 0x80 marks its first entry active,
  // byte 450 is that entry's type, and 0x55 0xAA closes the sector. The rest stays zero, so there
  // is no parameter block to read.
  std::vector<std::uint8_t> mbr(1 << 20, 0);
  mbr[446] = 0x80;
  mbr[450] = 0x06;
  mbr[510] = 0x55;
  mbr[511] = 0xAA;
  writeBytes(dir.path() / "disk.img", mbr);
  EXPECT_EQ(volumeError(dir.path() / "disk.img"),
            "a hard disk image with partitions, which Larder does not read (only a FAT disk "
            "without a partition table)");
}

}  // namespace
}  // namespace larder::testing

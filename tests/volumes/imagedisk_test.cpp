// The ImageDisk reader against images written from diskettes made by mtools:
// compressed and plain sectors, sectors stored out of order, the optional
// maps, and damaged images.
#include "volumes/imagedisk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "base/files.h"
#include "imagedisk_writer.h"
#include "volume_fixture.h"
#include "volumes/book_volume.h"

namespace larder::testing {
namespace {

// Each call makes raw.img anew and hands back its bytes, so one folder serves for several sizes in
// turn.
std::vector<std::uint8_t> sampleDisk(const TempDir& dir, int kilobytes) {
  std::filesystem::path image = dir.path() / "raw.img";
  std::filesystem::remove(image);
  shell("mformat -C -f " + std::to_string(kilobytes) + " -i " + shellQuoted(image) + " ::");
  shell("mcopy -i " + shellQuoted(image) + " " + shellQuoted(sampleBook()) + "/* ::");
  return readBytes(image);
}

// Decodes in memory without openVolume, so a test sees the bare sector image and can compare it
// with the disk it came from.
std::vector<std::uint8_t> decoded(const std::vector<std::uint8_t>& imd) {
  MemoryFile file(imd);
  return readImageDisk(file);
}

TEST(ImageDisk, TracksBecomeTheSectorImageTheDiskWasMadeFrom) {
  TempDir dir;
  struct Case {
    int kilobytes;
    ImageDiskOptions options;
  };
  // The cases spread the options over the sizes rather than trying every mix. The field unreadable
  // keeps its default of -1, so every sector here has data.
  const Case cases[] = {
      {360, {.compress = true, .interleave = false, .maps = false, .marks = false}},
      {720, {.compress = false, .interleave = true, .maps = false, .marks = false}},
      {1200, {.compress = true, .interleave = true, .maps = true, .marks = false}},
      {1440, {.compress = true, .interleave = true, .maps = false, .marks = true}},
      {2880, {.compress = false, .interleave = false, .maps = true, .marks = true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kilobytes);
    std::vector<std::uint8_t> raw = sampleDisk(dir, c.kilobytes);
    std::vector<std::uint8_t> imd = writeImageDisk(raw, c.options);
    // The image is checked twice: the decoded bytes against the disk, then, through a file and
    // openVolume, the book on it.
    EXPECT_TRUE(decoded(imd) == raw);
    writeBytes(dir.path() / "book.imd", imd);
    std::unique_ptr<Volume> volume = openVolume(dir.path() / "book.imd");
    expectSampleBook(*volume, volume->root());
  }
}

TEST(ImageDisk, ASectorWithoutDataReadsAsZeros) {
  TempDir dir;
  std::vector<std::uint8_t> raw = sampleDisk(dir, 360);
  // Sector 30 covers bytes 15360 to 15871, beyond the 12 sectors that hold the boot sector, FATs
  // and root of a 360 KB disk.
  std::vector<std::uint8_t> got = decoded(writeImageDisk(raw, {.unreadable = 30}));
  // The ranges below reach into got, so a wrong size has to stop the test first.
  ASSERT_EQ(got.size(), raw.size());
  EXPECT_TRUE(
      std::all_of(got.begin() + 30 * 512, got.begin() + 31 * 512, [](auto b) { return b == 0; }));
  // With the same sector cleared in the original, full equality shows that no other sector was
  // touched.
  std::fill(raw.begin() + 30 * 512, raw.begin() + 31 * 512, 0);
  EXPECT_TRUE(got == raw);
}

TEST(ImageDisk, EachDamageIsOneLineSayingWhatIsWrong) {
  TempDir dir;
  // Without compression each sector record is one type byte and 512 of data, 513 in all, so the
  // cases below can reach a byte by plain arithmetic.
  const std::vector<std::uint8_t> good = writeImageDisk(sampleDisk(dir, 360), {.compress = false});
  // The first track record begins just after the 0x1A that ends the header text. From there come 5
  // header bytes, 9 sector numbers and 9 records of 513 bytes.
  const std::size_t track = static_cast<std::size_t>(
      std::find(good.begin(), good.end(), std::uint8_t{0x1A}) - good.begin() + 1);
  using Bytes = std::vector<std::uint8_t>;
  struct Damage {
    const char* what;
    std::function<void(Bytes&)> damage;
    const char* says;
  };
  // Offsets count from the first track: its mode is at 0, side at 2, sector size at 4, second
  // sector number at 6 and first record type at 5 + 9 = 14. The next track starts 14 + 4617 bytes
  // on and is side 1 of the same cylinder, so clearing its side byte repeats track 0 side 0.
  // Cutting at track - 1 takes away the 0x1A itself.
  const Damage damages[] = {
      {"no header end", [&](Bytes& b) { b.resize(track - 1); },
       "the ImageDisk header text has no end (0x1A)"},
      {"no tracks", [&](Bytes& b) { b.resize(track); }, "the ImageDisk image holds no sectors"},
      {"cut in a header", [&](Bytes& b) { b.resize(track + 3); },
       "the ImageDisk image ends inside a track header"},
      {"cut in the data", [&](Bytes& b) { b.resize(track + 5 + 9 + 100); },
       "the ImageDisk image ends inside the record of track 0 side 0"},
      {"a mode", [&](Bytes& b) { b[track] = 9; },
       "the ImageDisk record of track 0 side 0 has an unknown mode (9)"},
      {"a side", [&](Bytes& b) { b[track + 2] = 2; }, "the ImageDisk image has a track on side 2"},
      {"a size", [&](Bytes& b) { b[track + 4] = 0xFF; },
       "the ImageDisk record of track 0 side 0 has an unknown sector size (code 255)"},
      {"a sector numbered twice", [&](Bytes& b) { b[track + 6] = 1; },
       "the ImageDisk record of track 0 side 0 numbers two sectors 1"},
      {"a sector type", [&](Bytes& b) { b[track + 5 + 9] = 9; },
       "the ImageDisk record of track 0 side 0 has a sector of unknown type (9)"},
      {"a track twice", [&](Bytes& b) { b[track + 5 + 9 + 9 * 513 + 2] = 0; },
       "the ImageDisk image holds track 0 side 0 twice"},
      {"sizes that differ",
       [&](Bytes& b) {
         // The first track as 18 sectors of 256 bytes (the same bytes).
         b[track + 3] = 18;
         // Code 1 means 256 bytes. The track still holds 18 * 256 = 9 * 512 = 4608 bytes, so only
         // the sector size sets it apart from the others.
         b[track + 4] = 1;
         Bytes map;
         for (int s = 1; s <= 18; ++s) map.push_back(static_cast<std::uint8_t>(s));
         // The numbering map is replaced before the data. It grows from 9 bytes to 18, which is
         // why the old records are then found at track + 5 + 18.
         b.erase(b.begin() + static_cast<long>(track) + 5,
                 b.begin() + static_cast<long>(track) + 5 + 9);
         b.insert(b.begin() + static_cast<long>(track) + 5, map.begin(), map.end());
         Bytes data;
         for (int s = 0; s < 18; ++s) {
           // Type 2 is a compressed record, here a sector filled with zeros, so each new record is
           // two bytes long.
           data.push_back(2);
           data.push_back(0);
         }
         std::size_t at = track + 5 + 18;
         b.erase(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at) + 9 * 513);
         b.insert(b.begin() + static_cast<long>(at), data.begin(), data.end());
       },
       "the ImageDisk tracks differ in sector size, as no FAT diskette does"},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    Bytes damaged = good;
    d.damage(damaged);
    writeBytes(dir.path() / "damaged.imd", damaged);
    // The whole message must match, not just a part of it.
    EXPECT_EQ(volumeError(dir.path() / "damaged.imd"), d.says);
  }
}

}  // namespace
}  // namespace larder::testing

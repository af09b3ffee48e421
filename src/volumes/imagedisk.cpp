/*
 * Decodes an ImageDisk file held whole in memory, in two passes. The first walks the track
 * records, checks them and notes for each sector only where its bytes lie. The second takes one
 * layout for the whole disk from the extremes found and copies each present sector to its place.
 * The layout depends on all the tracks, so nothing is placed before the walk is done. A fault
 * throws VolumeError, and no partial image comes out.
 */
#include "volumes/imagedisk.h"

#include <algorithm>
#include <string>

#include "volumes/volume.h"

namespace larder {

namespace {

// The largest sector image made: more than any diskette holds (2.88 MB),
// so that a damaged image cannot ask for more memory than a book needs.
constexpr std::int64_t kLargestImage = 16 << 20;
// An ImageDisk file cannot be much larger than its sector image: each
// sector adds a byte and each track a few.
constexpr std::int64_t kLargestFile = kLargestImage + (2 << 20);

// data has a meaning only while present is true; an absent sector keeps 0 there and the copying
// pass skips it.
struct Sector {
  int number;
  std::size_t data;  // offset of its bytes in the file, or of its one byte
  bool compressed;
  bool present;
};

// cylinder and head come from the record's header and decide the place in the image; sectors stay
// in the order of the file.
struct Track {
  int cylinder, head, sectorBytes;
  std::vector<Sector> sectors;
};

std::string trackName(const Track& t) {
  return "track " + std::to_string(t.cylinder) + " side " + std::to_string(t.head);
}

}  // namespace

// The size is tested first, so a start shorter than four bytes gives false without being indexed.
bool looksLikeImageDisk(std::span<const std::uint8_t> start) {
  return start.size() >= 4 && start[0] == 'I' && start[1] == 'M' && start[2] == 'D' &&
         start[3] == ' ';
}

std::vector<std::uint8_t> readImageDisk(InputFile& image) {
  std::int64_t length = image.length();
  if (length > kLargestFile) throw VolumeError("an ImageDisk image larger than any diskette");
  std::vector<std::uint8_t> file(static_cast<std::size_t>(length));
  if (image.readAt(0, file) != file.size()) throw VolumeError("the image cannot be read whole");
  if (!looksLikeImageDisk(file)) throw VolumeError("not an ImageDisk image (no \"IMD\" header)");

  auto headerEnd = std::find(file.begin(), file.end(), std::uint8_t{0x1A});
  if (headerEnd == file.end()) throw VolumeError("the ImageDisk header text has no end (0x1A)");
  std::size_t at = static_cast<std::size_t>(headerEnd - file.begin()) + 1;
  auto cut = [&](const Track& t) {
    return VolumeError("the ImageDisk image ends inside the record of " + trackName(t));
  };

  std::vector<Track> tracks;
  while (at < file.size()) {
    // at never passes file.size(), so the unsigned subtractions here and below cannot wrap round.
    if (file.size() - at < 5) throw VolumeError("the ImageDisk image ends inside a track header");
    int mode = file[at];
    // The low six bits of the head byte are the side and the top two say which optional maps
    // follow: 0x81 is side 1 with a cylinder map.
    Track t{.cylinder = file[at + 1], .head = file[at + 2] & 0x3F, .sectorBytes = 0, .sectors = {}};
    bool cylinderMap = (file[at + 2] & 0x80) != 0;
    bool headMap = (file[at + 2] & 0x40) != 0;
    std::size_t count = file[at + 3];
    int sizeCode = file[at + 4];
    at += 5;
    if (mode > 5) {
      throw VolumeError("the ImageDisk record of " + trackName(t) + " has an unknown mode (" +
                        std::to_string(mode) + ")");
    }
    if (t.head > 1)
      throw VolumeError("the ImageDisk image has a track on side " + std::to_string(t.head));
    if (sizeCode > 6) {
      throw VolumeError("the ImageDisk record of " + trackName(t) +
                        " has an unknown sector size (code " + std::to_string(sizeCode) + ")");
    }
    t.sectorBytes = 128 << sizeCode;
    // Each map has one byte a sector, so 9 sectors with both optional maps take 27 bytes. Only the
    // numbering map is read; the others are stepped over.
    std::size_t maps = count * (1 + (cylinderMap ? 1 : 0) + (headMap ? 1 : 0));
    if (file.size() - at < maps) throw cut(t);
    for (std::size_t i = 0; i < count; ++i) {
      int number = file[at + i];
      // Two sectors of one number would land on the same place in the image, the later over the
      // earlier.
      for (const Sector& s : t.sectors) {
        if (s.number == number) {
          throw VolumeError("the ImageDisk record of " + trackName(t) + " numbers two sectors " +
                            std::to_string(number));
        }
      }
      t.sectors.push_back({.number = number, .data = 0, .compressed = false, .present = false});
    }
    at += maps;
    for (Sector& s : t.sectors) {
      if (at >= file.size()) throw cut(t);
      int type = file[at++];
      if (type > 8) {
        throw VolumeError("the ImageDisk record of " + trackName(t) +
                          " has a sector of unknown type (" + std::to_string(type) + ")");
      }
      // Type 0 has no data bytes: the type of the next sector follows at once.
      if (type == 0) continue;  // the sector could not be read when the image was made
      s.present = true;
      // Even types store one byte that fills the sector, odd ones the sector in full: with
      // 512-byte sectors, type 2 moves at on by 1 and type 1 by 512.
      s.compressed = type % 2 == 0;
      std::size_t bytes = s.compressed ? 1 : static_cast<std::size_t>(t.sectorBytes);
      if (file.size() - at < bytes) throw cut(t);
      s.data = at;
      at += bytes;
    }
    for (const Track& other : tracks) {
      if (other.cylinder == t.cylinder && other.head == t.head) {
        throw VolumeError("the ImageDisk image holds " + trackName(t) + " twice");
      }
    }
    // A track without sectors is checked but not kept, so it has no say in the layout. Each kept
    // track has at least one sector, which the search for the lowest and highest number relies on.
    if (!t.sectors.empty()) tracks.push_back(std::move(t));
  }
  if (tracks.empty()) throw VolumeError("the ImageDisk image holds no sectors");

  // The layout of the sector image: sector numbers from the lowest used.
  int sectorBytes = tracks.front().sectorBytes;
  // Sector numbers are bytes, so starting from 255 and 0 lets the first sector set both.
  int lowest = 255, highest = 0, heads = 1, cylinders = 0;
  for (const Track& t : tracks) {
    if (t.sectorBytes != sectorBytes) {
      throw VolumeError("the ImageDisk tracks differ in sector size, as no FAT diskette does");
    }
    heads = std::max(heads, t.head + 1);
    cylinders = std::max(cylinders, t.cylinder + 1);
    for (const Sector& s : t.sectors) {
      lowest = std::min(lowest, s.number);
      highest = std::max(highest, s.number);
    }
  }
  std::int64_t perTrack = highest - lowest + 1;
  // Worked out in 64 bits and held against the limit before the memory is taken. 40 cylinders, 2
  // heads and sectors 1 to 9 of 512 bytes give 40 * 2 * 9 * 512 = 368640.
  std::int64_t total = std::int64_t{cylinders} * heads * perTrack * sectorBytes;
  if (total > kLargestImage) throw VolumeError("an ImageDisk image larger than any diskette");
  // The zeros remain wherever the file has nothing: absent sectors, whole tracks, and numbers that
  // one track lacks and another uses.
  std::vector<std::uint8_t> sectors(static_cast<std::size_t>(total), 0);
  for (const Track& t : tracks) {
    for (const Sector& s : t.sectors) {
      if (!s.present) continue;
      // With 2 heads and sectors 1 to 9 of 512 bytes, sector 3 of cylinder 1, head 0 lies (1 * 2 +
      // 0) * 9 + 2 = 20 sectors in, at byte 10240.
      std::int64_t place =
          ((std::int64_t{t.cylinder} * heads + t.head) * perTrack + (s.number - lowest)) *
          sectorBytes;
      auto into = sectors.begin() + static_cast<std::ptrdiff_t>(place);
      if (s.compressed) {
        std::fill_n(into, sectorBytes, file[s.data]);
      } else {
        std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(s.data), sectorBytes, into);
      }
    }
  }
  return sectors;
}

}  // namespace larder

#pragma once
// ImageDisk (.imd) images: a text header ending in 0x1A, then one record a
// track (mode, cylinder, head with flags for the optional maps, sector count,
// sector size code, the sector numbering map, the optional cylinder and head
// maps, then one data record a sector: absent, plain or compressed to one
// repeated byte, each also as deleted or with a data error). The tracks are
// turned into the plain sector image a FAT reader reads: track by track in
// cylinder and head order, each track's sectors in the order of their
// numbers, whatever order the image holds them in.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "base/files.h"

namespace larder {

// True when the bytes start as an ImageDisk image does ("IMD ").
bool looksLikeImageDisk(std::span<const std::uint8_t> start);

// The sector image of the ImageDisk image; throws VolumeError saying what is
// wrong. A sector the image marks as unreadable reads as zeros.
std::vector<std::uint8_t> readImageDisk(InputFile& image);

// The bytes, owned, read as a file.
class OwnedMemoryFile : public InputFile {
 public:
  explicit OwnedMemoryFile(std::vector<std::uint8_t> bytes)
      : bytes_(std::move(bytes)), view_(bytes_) {}
  std::int64_t length() override { return view_.length(); }
  std::size_t readAt(std::int64_t offset, std::span<std::uint8_t> into) override {
    return view_.readAt(offset, into);
  }

 private:
  std::vector<std::uint8_t> bytes_;
  MemoryFile view_;
};

}  // namespace larder

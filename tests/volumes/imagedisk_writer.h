#pragma once
// A small ImageDisk writer for the tests, from the format's published
// description: the text header ending in 0x1A, then for each track its mode,
// cylinder, head (0x80: a cylinder map follows, 0x40: a head map), sector
// count and size code, the sector numbering map, the optional maps, and one
// data record a sector (1 plain, 2 compressed to one byte; 3 to 8 the same
// as deleted, with an error, or both; 0 no data).

#include <cstdint>
#include <vector>

namespace larder::testing {

struct ImageDiskOptions {
  bool compress = true;     // a sector of one repeated byte as a compressed record
  bool interleave = false;  // the sectors of each track stored out of order (2:1)
  bool maps = false;        // cylinder and head maps after the numbering map
  bool marks = false;       // every third sector recorded as deleted or with an error
  int unreadable = -1;      // this sector (counted from 0 over the disk) recorded without data
};

// The sector image as ImageDisk: its geometry from the FAT boot sector.
std::vector<std::uint8_t> writeImageDisk(const std::vector<std::uint8_t>& sectors,
                                         const ImageDiskOptions& options = {});

}  // namespace larder::testing

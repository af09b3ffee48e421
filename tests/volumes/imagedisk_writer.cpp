/*
 * Turns the raw sectors of a FAT diskette into an ImageDisk image in memory. The geometry is read
 * from the boot sector, so the input must begin with a filled-in parameter block. The output grows
 * front to back in one vector: the text header, then for each cylinder and head a track header,
 * its maps and its sector records. One list of sector numbers per track drives both the numbering
 * map and the records, which keeps the two in step.
 */
#include "imagedisk_writer.h"

#include <algorithm>
#include <string>

namespace larder::testing {

std::vector<std::uint8_t> writeImageDisk(const std::vector<std::uint8_t>& sectors,
                                         const ImageDiskOptions& options) {
  // These are 16-bit values, low byte first, and none may be zero, as their product divides the
  // size. A 360 KB disk gives 368640 / (512 * 9 * 2) = 40 cylinders.
  const int sectorBytes = sectors[11] | sectors[12] << 8;
  const int perTrack = sectors[24] | sectors[25] << 8;
  const int heads = sectors[26] | sectors[27] << 8;
  const int cylinders = static_cast<int>(sectors.size()) / (sectorBytes * perTrack * heads);
  const int sizeCode = sectorBytes == 128 ? 0 : sectorBytes == 256 ? 1 : sectorBytes == 512 ? 2 : 3;

  std::string header = "IMD 1.18: 25/12/2024 14:00:00\r\nWritten by the tests\r\n";
  std::vector<std::uint8_t> out(header.begin(), header.end());
  out.push_back(0x1A);
  for (int c = 0; c < cylinders; ++c) {
    for (int h = 0; h < heads; ++h) {
      // With interleave, nine sectors are stored as 1 3 5 7 9 2 4 6 8.
      std::vector<int> order;  // sector numbers from 1, in the order stored
      for (int s = 0; s < perTrack; s += options.interleave ? 2 : 1) order.push_back(s + 1);
      if (options.interleave) {
        for (int s = 1; s < perTrack; s += 2) order.push_back(s + 1);
      }
      out.push_back(5);  // 250 kbps MFM
      out.push_back(static_cast<std::uint8_t>(c));
      out.push_back(static_cast<std::uint8_t>(h | (options.maps ? 0xC0 : 0)));
      out.push_back(static_cast<std::uint8_t>(perTrack));
      out.push_back(static_cast<std::uint8_t>(sizeCode));
      for (int n : order) out.push_back(static_cast<std::uint8_t>(n));
      if (options.maps) {
        for (std::size_t i = 0; i < order.size(); ++i) out.push_back(static_cast<std::uint8_t>(c));
        for (std::size_t i = 0; i < order.size(); ++i) out.push_back(static_cast<std::uint8_t>(h));
      }
      for (int n : order) {
        // The sector's place in the raw image, whatever the order stored: cylinder 1, head 0,
        // sector 3 of a 360 KB disk is (1 * 2 + 0) * 9 + 2 = 20.
        int index = (c * heads + h) * perTrack + (n - 1);
        auto first = sectors.begin() + static_cast<long>(index) * sectorBytes;
        auto last = first + sectorBytes;
        if (index == options.unreadable) {
          // Type 0 stands alone, with no data byte after it.
          out.push_back(0);
          continue;
        }
        int mark = options.marks ? index % 3 * 2 : 0;  // 0, 2 (deleted) or 4 (error)
        bool same = std::all_of(first, last, [&](std::uint8_t b) { return b == *first; });
        if (options.compress && same) {
          out.push_back(static_cast<std::uint8_t>(2 + mark));
          out.push_back(*first);
        } else {
          out.push_back(static_cast<std::uint8_t>(1 + mark));
          out.insert(out.end(), first, last);
        }
      }
    }
  }
  return out;
}

}  // namespace larder::testing

#pragma once
// The FAT12 and FAT16 file systems of diskette images (every standard size,
// 160 KB to 2.88 MB, also the DOS 1 diskettes whose boot sector has no
// parameter block) and of larger FAT16 images without a partition table.
// Opening reads the boot sector, the first FAT and every folder, and checks
// each cluster chain: one that leaves the disk, meets a free or bad cluster,
// loops, or shares a cluster with another file or folder is refused, as is a
// folder that contains itself and a file longer than its clusters. Long file
// names are left out; each entry is known by its 8.3 name.

#include <cstdint>
#include <memory>
#include <span>

#include "base/files.h"
#include "volumes/volume.h"

namespace larder {

// True when the first sector (at least 512 bytes of the image, with the
// first bytes of the FAT after it for a DOS 1 diskette) holds a FAT boot
// sector: one that openFatImage takes for FAT and reports on.
bool looksLikeFatImage(std::span<const std::uint8_t> start, std::int64_t imageLength);

// Opens the file system of the image; throws VolumeError saying what is wrong.
std::unique_ptr<Volume> openFatImage(std::unique_ptr<InputFile> image);

}  // namespace larder

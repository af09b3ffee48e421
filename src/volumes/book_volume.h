#pragma once
// A book as it is found: a file that holds a diskette image (raw sectors or
// ImageDisk) or an archive, and where the books are inside it.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "volumes/volume.h"

namespace larder {

// Opens the file as a volume, by what its bytes are: an ImageDisk image, a
// FAT disk, or an archive libarchive knows. Throws VolumeError saying, in
// one line without the file's name, what is wrong: a file that is none of
// them, or one that is damaged.
std::unique_ptr<Volume> openVolume(const std::filesystem::path& file);

// A book inside a volume: a folder holding ISSUE.
struct VolumeBook {
  const Volume::Node* folder;
  std::string path;  // DOS path of the folder ("" for the root, "DISK1\BOOK")
  std::string name;  // the folder's own name ("" for the root)
};

// The books of the volume: the root when it holds ISSUE, or else every
// folder that does, down to three levels (nothing is looked for inside a
// book), in the order of their paths. Empty when there is none.
std::vector<VolumeBook> findVolumeBooks(const Volume& volume);

// True when the path names a file that is no folder (one openVolume may
// take), without reading it.
bool isVolumeFile(const std::filesystem::path& path);

}  // namespace larder

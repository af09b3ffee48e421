// An archive read through libarchive as a volume: a damaged one is one
// VolumeError (or no archive at all), and every file it lists reads within
// its length and its limit.

#include "volumes/archive.h"

#include "volume_walk.h"
#include "volumes/imagedisk.h"

using namespace larder;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::unique_ptr<Volume> volume;
  try {
    volume = openArchive(
        std::make_unique<OwnedMemoryFile>(std::vector<std::uint8_t>(data, data + size)));
  } catch (const VolumeError&) {
    return 0;
  }
  if (volume) fuzz::walkVolume(*volume);
  return 0;
}

// A FAT diskette image, opened as a volume: every fault is one VolumeError,
// and every file it lists reads within its length.

#include "volumes/fat_image.h"

#include "volume_walk.h"
#include "volumes/imagedisk.h"

using namespace larder;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::unique_ptr<Volume> volume;
  try {
    volume = openFatImage(
        std::make_unique<OwnedMemoryFile>(std::vector<std::uint8_t>(data, data + size)));
  } catch (const VolumeError&) {
    return 0;
  }
  fuzz::walkVolume(*volume);
  return 0;
}

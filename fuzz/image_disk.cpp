// An ImageDisk image turned into its sector image, which then opens as a FAT
// volume or is refused, each fault as one VolumeError.

#include "fuzz_support.h"
#include "volume_walk.h"
#include "volumes/fat_image.h"
#include "volumes/imagedisk.h"

using namespace larder;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  MemoryFile file(std::span<const std::uint8_t>(data, size));
  std::unique_ptr<Volume> volume;
  try {
    std::vector<std::uint8_t> sectors = readImageDisk(file);
    FUZZ_CHECK(!sectors.empty() && sectors.size() <= (16u << 20));
    volume = openFatImage(std::make_unique<OwnedMemoryFile>(std::move(sectors)));
  } catch (const VolumeError&) {
    return 0;
  }
  fuzz::walkVolume(*volume);
  return 0;
}

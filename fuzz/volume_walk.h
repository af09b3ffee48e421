#pragma once
// What the volume fuzz targets share: every file of a volume opened and read
// (a bounded part of it), in pieces and at odd offsets, and the books found.

#include "volumes/volume.h"

namespace larder::fuzz {

void walkVolume(Volume& volume);

}  // namespace larder::fuzz

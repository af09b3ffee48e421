#pragma once

#include "console/console.h"

namespace larder {

// Pauses n seconds or until a key, whichever comes first. Keys typed before
// it are discarded; the key that ends it is used up. Timed by the monotonic
// clock, so a pause across midnight lasts its n seconds too.
void waitSeconds(Console& con, int n);

}  // namespace larder

#pragma once
// The colour adapter's sixteen colours, exactly: what a colour byte's
// foreground (0-15) and background (0-7) numbers stand for on every back end
// and in every export.

#include <cstdint>

namespace larder {

struct Rgb {
  std::uint8_t r, g, b;
  bool operator==(const Rgb&) const = default;
};

// The colour adapter's exact colour for PC colour 0-15 (6 is brown, not dark
// yellow); only the low four bits count.
Rgb cgaColour(int pc);

}  // namespace larder

#pragma once
// How a terminal shows the PC's sixteen colours (console/cga_palette). Plain code: the
// terminal back end picks from these by what the terminal can do.
//
// PC colour numbers differ from the ANSI order: PC 1 is blue, 4 red and 6
// brown, where ANSI has 1 red, 3 yellow and 4 blue.

#include <cstdint>

#include "console/cga_palette.h"

namespace larder {

// The nearest colour of the xterm 256-colour cube and grey ramp (16-255);
// the first sixteen are left out because terminal themes redefine them.
int nearestXterm256(Rgb colour);
// The ANSI colour number (0-7, +8 when bright) for PC colour 0-15.
int pcToAnsi(int pc);

// How the monochrome adapter shows a colour byte with intensity, reverse
// and underline: background 7 is reverse video, foreground 1 on black is
// underlined, the intensity bit is bold, and text in exactly its
// background colour is invisible.
struct MonoLook {
  bool bold = false;
  bool reverse = false;
  bool underline = false;
  bool blink = false;
  bool invisible = false;
  bool operator==(const MonoLook&) const = default;
};
MonoLook monoLook(std::uint8_t colourByte);

}  // namespace larder

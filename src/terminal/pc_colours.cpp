/*
 * Turns PC colours into the nearest xterm 256-colour index or an ANSI number, and colour bytes
 * into monochrome attributes, by pure calculation with no shared state.
 */
#include "terminal/pc_colours.h"

#include <array>

namespace larder {

namespace {

// The six levels of each axis of the xterm colour cube.
constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};

int squared(int d) {
  return d * d;
}
int distance(Rgb a, int r, int g, int b) {
  return squared(a.r - r) + squared(a.g - g) + squared(a.b - b);
}

int nearestLevel(int v) {
  int best = 0;
  for (int i = 1; i < 6; ++i)
    if (squared(kCubeLevels[i] - v) < squared(kCubeLevels[best] - v)) best = i;
  return best;
}

}  // namespace

int nearestXterm256(Rgb c) {
  // Squared distance adds up per axis, so the nearest level on each axis gives the nearest cube
  // colour.
  int r = nearestLevel(c.r), g = nearestLevel(c.g), b = nearestLevel(c.b);
  int best = 16 + 36 * r + 6 * g + b;
  int bestDistance = distance(c, kCubeLevels[r], kCubeLevels[g], kCubeLevels[b]);
  for (int i = 0; i < 24; ++i) {
    int level = 8 + 10 * i;
    int d = distance(c, level, level, level);
    // A tie keeps the cube colour. For 85,85,85, cube 59 is 300 away and grey 240 only 27, so grey
    // wins.
    if (d < bestDistance) {
      bestDistance = d;
      best = 232 + i;
    }
  }
  return best;
}

int pcToAnsi(int pc) {
  // PC bit 0 is blue and bit 2 red; ANSI has them the other way round.
  static constexpr std::array<int, 8> kAnsi = {0, 4, 2, 6, 1, 5, 3, 7};
  // Bit 3 passes through as the bright offset: 14 gives 3 + 8 = 11.
  return kAnsi[static_cast<std::size_t>(pc & 7)] + (pc & 8);
}

MonoLook monoLook(std::uint8_t colourByte) {
  int fg = colourByte & 0x0F;
  int bg = (colourByte >> 4) & 0x07;
  MonoLook look;
  look.blink = (colourByte & 0x80) != 0;
  look.bold = (fg & 8) != 0;
  // Intensity counts here: 0x77 is invisible, 0x7F bold reverse.
  if (fg == bg) {
    look.invisible = true;
  } else if (bg == 7) {
    look.reverse = true;
  } else if ((fg & 7) == 1 && bg == 0) {
    look.underline = true;
  }
  return look;
}

}  // namespace larder

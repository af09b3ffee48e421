// How the terminal shows PC colours and characters.
#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <vector>

#include "base/cp437.h"
#include "terminal/pc_colours.h"

namespace larder {
namespace {

TEST(PcColours, AnsiNumbersSwapBlueAndRed) {
  // PC order: black blue green cyan red magenta brown grey.
  const int ansi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(pcToAnsi(pc), ansi[pc]) << "PC colour " << pc;
}

TEST(PcColours, BrownIsNotDarkYellow) {
  EXPECT_EQ(cgaColour(6), (Rgb{0xAA, 0x55, 0x00}));
  EXPECT_EQ(nearestXterm256(cgaColour(6)), 130);  // 175,95,0
  // Greys go to the grey ramp, which is closer than the cube.
  EXPECT_EQ(nearestXterm256(cgaColour(7)), 248);
  EXPECT_EQ(nearestXterm256(cgaColour(8)), 240);
}

struct MonoCase {
  std::uint8_t colour;
  MonoLook look;
};

TEST(PcColours, MonochromeLooks) {
  const std::vector<MonoCase> cases = {
      {0x07, {}},                                 // grey on black: plain
      {0x0F, {.bold = true}},                     // white: intensity
      {0x70, {.reverse = true}},                  // black on grey: reverse
      {0x01, {.underline = true}},                // blue on black: underline
      {0x09, {.bold = true, .underline = true}},  // light blue: bright underline
      {0x17, {}},                                 // grey on blue: plain
      {0x87, {.blink = true}},                    // blinking
      {0x00, {.invisible = true}},                // black on black
      {0x77, {.invisible = true}},                // grey on grey
      {0x7F, {.bold = true, .reverse = true}},    // white on grey stays readable
      {0xF0, {.reverse = true, .blink = true}},   // blinking reverse
  };
  for (const MonoCase& c : cases)
    EXPECT_EQ(monoLook(c.colour), c.look) << "colour byte " << int(c.colour);
}

TEST(PcColours, EveryGlyphTakesOneColumn) {
  // A glyph two columns wide (or none) would shift the rest of its row.
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  for (int code = 1; code < 256; ++code) {
    auto ch = static_cast<wchar_t>(cp437ToUnicode(static_cast<std::uint8_t>(code)));
    EXPECT_EQ(wcwidth(ch), 1) << "code " << code;
  }
  std::setlocale(LC_CTYPE, "C");
}

}  // namespace
}  // namespace larder

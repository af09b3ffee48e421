// The ASCII stand-ins that terminals without UTF-8 show for the PC's glyphs.
#include "base/cp437.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace larder {
namespace {

// Checks the whole byte range. The counter is an int because a std::uint8_t would wrap from 255 to
// 0 and the loop would never end.
TEST(AsciiStandIns, EveryCodeHasAPrintableOne) {
  for (int code = 0; code < 256; ++code) {
    char c = cp437ToAscii(static_cast<std::uint8_t>(code));
    // The range is 0x20 to 0x7E, which leaves out control characters and DEL.
    EXPECT_TRUE(c >= 0x20 && c < 0x7F) << "code " << code;
    // The question mark is kept for the one glyph nothing is nearer to.
    if (code != '?' && code != 168) {
      EXPECT_NE(c, '?') << "code " << code;
    }
  }
}

TEST(AsciiStandIns, AreTheNearestCharacters) {
  struct Case {
    std::uint8_t code;
    char standIn;
    const char* glyph;
  };
  const Case cases[] = {
      {'A', 'A', "letter"},
      {0xFA, '.', "· leader"},
      {0xF9, '.', "∙"},
      {0x82, 'e', "é"},
      {0x80, 'C', "Ç"},
      {0xA4, 'n', "ñ"},
      {0x9A, 'U', "Ü"},
      {0xF8, 'o', "°"},
      {0xC4, '-', "─"},
      {0xCD, '-', "═"},
      {0xB3, '|', "│"},
      {0xBA, '|', "║"},
      {0xC9, '+', "╔"},
      {0xC5, '+', "┼"},
      {0xB0, '#', "░"},
      {0xB2, '#', "▓"},
      {0xDB, '#', "█"},
      {0x10, '>', "►"},
      {0x1B, '<', "←"},
      {0x18, '^', "↑"},
      {0x19, 'v', "↓"},
      {0x04, '*', "♦"},
      {0x07, '*', "•"},
      {0x08, '#', "◘"},
      {0x09, 'o', "○"},
      {0xF1, '+', "±"},
      {0xFD, '2', "²"},
      {0x00, ' ', "blank cell"},
      {0xFF, ' ', "no-break space"},
  };
  // The glyph text takes no part in the check; it names the failing case.
  for (const Case& c : cases) EXPECT_EQ(cp437ToAscii(c.code), c.standIn) << c.glyph;
}

}  // namespace
}  // namespace larder

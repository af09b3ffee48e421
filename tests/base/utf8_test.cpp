// Text from outside the book as it may be printed.
#include "base/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace larder {
namespace {

TEST(ShownText, EscapesControlsBackslashesAndBytesThatAreNoUtf8) {
  struct Case {
    std::string raw;
    std::string shown;
  };
  const Case cases[] = {
      {"soups", "soups"},
      {"crème brûlée", "crème brûlée"},
      {"a\nb\tc", "a\\x0Ab\\x09c"},
      {"\x1b]0;title\x07", "\\x1B]0;title\\x07"},
      {"back\\slash", "back\\x5Cslash"},
      {"latin1 \xe9t\xe9", "latin1 \\xE9t\\xE9"},
      {"cut \xe2\x96", "cut \\xE2\\x96"},
      {"c1 \xc2\x9b", "c1 \\xC2\\x9B"},
      {"del\x7f", "del\\x7F"},
      {"overlong \xc0\x8a", "overlong \\xC0\\x8A"},  // a line feed in disguise
      {"surrogate \xed\xa0\x80", "surrogate \\xED\\xA0\\x80"},
      {"soup \xf0\x9f\x8d\xb2", "soup \xf0\x9f\x8d\xb2"},
  };
  for (const Case& c : cases) EXPECT_EQ(shownText(c.raw), c.shown) << c.shown;
}

TEST(DecodeUtf8, TellsACharacterCutShortFromBytesThatAreNone) {
  struct Case {
    std::string bytes;
    Utf8Char decoded;
  };
  const Case cases[] = {
      {"A", {U'A', 1}},
      {"\xe2\x96\x91", {U'\u2591', 3}},
      {"\xe2\x96", {.cutShort = true}},  // more bytes may yet come
      {"\xf0", {.cutShort = true}},
      {"\xe2z", {}},             // broken: no byte can mend it
      {"\x80", {}},              // a continuation alone
      {"\xc0\x8a", {}},          // overlong
      {"\xf4\x90\x80\x80", {}},  // past U+10FFFF
      {"", {}},
  };
  for (const Case& c : cases) {
    Utf8Char got = decodeUtf8(c.bytes);
    EXPECT_EQ(got.ch, c.decoded.ch) << c.bytes;
    EXPECT_EQ(got.length, c.decoded.length) << c.bytes;
    EXPECT_EQ(got.cutShort, c.decoded.cutShort) << c.bytes;
  }
}

}  // namespace
}  // namespace larder

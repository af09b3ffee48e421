#include "search/folded_find.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace larder {
namespace {

std::size_t find(std::string_view text, std::string_view lower) {
  return findFolded(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(),
                    foldedForm(lower));
}

// What the search stands for: the text with A-Z made small, searched plainly.
std::size_t plainFind(std::string text, std::string_view lower) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  std::size_t at = text.find(lower);
  return at == std::string::npos ? text.size() : at;
}

TEST(FoldedFind, OnlyCapitalsAreReadAsSmallLetters) {
  struct Case {
    std::string text;
    std::string lower;
    std::size_t want;
  };
  const std::vector<Case> cases = {
      {"two EGGs", "egg", 4},
      {"an eGg", "egg", 3},
      {"no eg g", "egg", 7},
      {"the end", "", 0},
      {"", "a", 0},
      {"ab", "abc", 2},
      // Bytes that differ from a letter only in bit 0x20 but are no capital.
      {"^ ~ @ `", "^", 0},
      {"~", "^", 1},
      {"`", "@", 1},
      {"\xC1\xE1", "a", 2},
      {"A[", "a{", 2},
      // A form of blanks and marks is compared exactly.
      {"X^Y x^y", " x^y", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.text + "' for '" + c.lower + "'");
    EXPECT_EQ(find(c.text, c.lower), c.want);
  }
}

// Texts of every length up to a few blocks of places, and forms at every
// place in them, the last place included.
TEST(FoldedFind, FindsWhatThePlainSearchFindsAtEveryPlaceAndLength) {
  std::mt19937 rng(7);
  const std::string alphabet = "aAbBeE ^\x1c\xFFzZ";
  auto pick = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
  };
  const std::vector<std::string> forms = {"e",   "be",  "ab ",
                                          "zeb", "a^b", "ebbzebbzebbzebbzebbzebbzebbzebbzebbze"};
  int compared = 0;
  for (std::size_t length = 0; length <= 100; ++length) {
    for (int round = 0; round < 20; ++round) {
      std::string text;
      for (std::size_t i = 0; i < length; ++i) text += alphabet[pick(alphabet.size())];
      for (const std::string& form : forms) {
        std::string placed = text;
        if (round % 2 == 1 && form.size() <= length) {
          // A form written in mixed case somewhere, the very end included.
          std::size_t at = round == 1 ? length - form.size() : pick(length - form.size() + 1);
          for (std::size_t i = 0; i < form.size(); ++i) {
            char c = form[i];
            placed[at + i] = c >= 'a' && c <= 'z' && pick(2) ? static_cast<char>(c - 32) : c;
          }
        }
        ASSERT_EQ(find(placed, form), plainFind(placed, form))
            << "length " << length << ", form '" << form << "'";
        ++compared;
      }
    }
  }
  EXPECT_GT(compared, 10000);
}

}  // namespace
}  // namespace larder

#include "search/term_table.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace larder {
namespace {

struct Forms {
  std::string upper, lower, capitalised;
};

struct SplitCase {
  std::string text;
  std::vector<Forms> terms;
};

TEST(TermTable, SplitsAtCommasKeepingEveryByteOfEachTerm) {
  const std::vector<SplitCase> cases = {
      {"EGG", {{"EGG", "egg", "Egg"}}},
      {"EGG, BROWN SUGAR",
       {{"EGG", "egg", "Egg"}, {" BROWN SUGAR", " brown sugar", " brown sugar"}}},
      {"", {{"", "", ""}}},
      {"EGG,", {{"EGG", "egg", "Egg"}, {"", "", ""}}},
      {",EGG", {{"", "", ""}, {"EGG", "egg", "Egg"}}},
      {"A,,B", {{"A", "a", "A"}, {"", "", ""}, {"B", "b", "B"}}},
      {"MCINTOSH", {{"MCINTOSH", "mcintosh", "Mcintosh"}}},
      {"1/2 CUP", {{"1/2 CUP", "1/2 cup", "1/2 cup"}}},
      {"[Z]^@", {{"[Z]^@", "[z]^@", "[z]^@"}}},  // only A-Z change case
      {"EGG ", {{"EGG ", "egg ", "Egg "}}},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE("text '" + c.text + "'");
    std::vector<SearchTerm> terms = buildTermTable(c.text);
    ASSERT_EQ(terms.size(), c.terms.size());
    for (std::size_t i = 0; i < terms.size(); ++i) {
      EXPECT_EQ(terms[i].upper, c.terms[i].upper);
      EXPECT_EQ(terms[i].lower, c.terms[i].lower);
      EXPECT_EQ(terms[i].capitalised, c.terms[i].capitalised);
    }
  }
}

TEST(TermTable, MoreThanTwentyTermsLoseOnlyTheirEmptyTerms) {
  // 21 commas and one word: 22 terms, of which 21 are empty.
  std::vector<SearchTerm> terms =
      buildTermTable(std::string(10, ',') + "EGG" + std::string(11, ','));
  ASSERT_EQ(terms.size(), 1u);
  EXPECT_EQ(terms[0].upper, "EGG");

  // Twenty words keep every term, their empty neighbours too.
  std::string twenty = "A,B,C,D,E,F,G,H,I,J,K,L,M,N,O,P,Q,R,S,T";
  EXPECT_EQ(buildTermTable(twenty).size(), 20u);
  EXPECT_EQ(buildTermTable(twenty + ",,").size(), 20u);

  // Only commas: one empty term, found on every page as before.
  terms = buildTermTable(std::string(40, ','));
  ASSERT_EQ(terms.size(), 1u);
  EXPECT_EQ(terms[0].upper, "");

  // More than twenty words is refused, never searched for only some of them.
  EXPECT_THROW(buildTermTable(twenty + ",U"), std::length_error);
}

}  // namespace
}  // namespace larder

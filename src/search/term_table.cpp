/*
 * Cuts typed text at its commas, gives each piece its three case forms, then holds the list to the
 * term limit.
 */
#include "search/term_table.h"

#include <algorithm>
#include <stdexcept>

namespace larder {

namespace {

std::string lowered(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return out;
}

}  // namespace

SearchTerm makeSearchTerm(std::string_view upper) {
  SearchTerm term;
  term.upper = std::string(upper);
  term.lower = lowered(upper);
  term.capitalised = term.lower;
  // Puts back the typed first character, so "WORD" gives "Word"; an empty term has none to index.
  if (!upper.empty()) term.capitalised[0] = upper[0];
  return term;
}

std::vector<SearchTerm> buildTermTable(std::string_view text) {
  std::vector<SearchTerm> terms;
  for (;;) {
    std::size_t comma = text.find(',');
    // With no comma left, substr(0, npos) takes the whole rest, so "A," ends with an empty term.
    terms.push_back(makeSearchTerm(text.substr(0, comma)));
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  if (terms.size() > static_cast<std::size_t>(kMaxSearchTerms)) {
    std::erase_if(terms, [](const SearchTerm& t) { return t.upper.empty(); });
    if (terms.empty()) terms.push_back(SearchTerm{});
  }
  if (terms.size() > static_cast<std::size_t>(kMaxSearchTerms)) {
    throw std::length_error("a search holds at most 20 terms");
  }
  return terms;
}

}  // namespace larder

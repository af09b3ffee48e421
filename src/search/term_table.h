#pragma once
// The terms of a search: the typed text split at its commas, each term held
// in the three forms a page may store it in. Plain code without I/O, shared
// by the reader's search and the book tool.

#include <string>
#include <string_view>
#include <vector>

namespace larder {

// The search holds at most this many comma-separated terms.
inline constexpr int kMaxSearchTerms = 20;

struct SearchTerm {
  std::string upper;        // as typed (letters already capitals)
  std::string lower;        // A-Z made small
  std::string capitalised;  // first character of upper, then lower from the second on
};

// The three forms of one term as typed. Only A-Z change case; every other
// byte, blanks included, is kept as it is.
SearchTerm makeSearchTerm(std::string_view upper);

// Splits the text at every comma into terms kept exactly, blanks included:
// two commas in a row, a comma first or last, and an empty text each give an
// empty term, which every page holds.
//
// A text that splits into more than kMaxSearchTerms terms loses its empty
// terms (keeping one when all are empty): they hold on every page, so the
// pages found are the same. A 40-character field cannot hold more than 20
// non-empty terms; a longer text that still has more is refused with
// std::length_error rather than searched for only some of its words.
std::vector<SearchTerm> buildTermTable(std::string_view text);

}  // namespace larder

#pragma once
// Lays a book source out on 128-byte records: ISSUE (the issue record, then
// the pages in order from record 2), LOGO.2 and the documents. Labels become
// record numbers.
//
// The search finds page starts by a record's first byte "H" alone, so no
// record of ISSUE may begin with "H" unless a page starts there. When a
// record boundary falls on an "H" inside a page, the layout moves it by
// adding filler bytes (1F) where nothing reads or draws them: at the end of
// an earlier line of the page (a body line draws nothing after its text, and
// the reader ignores a header after its eighth separator), or at the start
// of header field 6 (which the reader never uses) for an "H" late in a long
// header. Search terms are typed text, which never holds 1F or a line end,
// so what the search finds does not change either.

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "book_source.h"

namespace larder::booktool {

struct LayoutError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct BuiltBook {
  std::string issue;
  std::string logo;  // empty when the book has no title page
  std::vector<std::pair<std::string, std::string>> documents;  // name, bytes
  std::vector<int> pageNumbers;                                // the first record of each page
  int fillerBytes = 0;  // added to keep "H" off record starts
};

// Throws LayoutError ("page LABEL: ...") when a page cannot be laid out.
BuiltBook layOutBook(const BookSource& book);

// The stored lines of a page (kind bytes included, line ends not), with
// links already given as numbers.
struct ResolvedLinks {
  int previous = 0, next = 0, menu = 0;
  std::vector<int> choices;
};
std::vector<std::string> pageLines(const PageSource& page, const ResolvedLinks& links, int serial);

// A trailer's stored line for these values: kind, serial (4 wide), three
// links (5 wide), and on pages with a choice table the count (4), the keys
// and the choice pages (5 each); numbers right-aligned with blanks.
std::string trailerLine(char kind, int serial, const ResolvedLinks& links, bool choiceTable,
                        const std::vector<std::string>& keys);

// A header line from its fields: "H", eight fields each ended by 1C, the tail.
std::string headerLine(const PageSource& page);

// True when a body line's text ends inside a colour or run code.
bool endsInsideCode(const std::string& text);

}  // namespace larder::booktool

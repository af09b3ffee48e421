#pragma once
// Lays a book source out on 128-byte records: ISSUE (the issue record, then
// the pages in order from record 2), LOGO.2 and the documents. Labels become
// record numbers.
// Pages never begin a record with "H" except at their start (see
// bookfile/record_starts.h).

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "book_source.h"

namespace larder::booktool {

// What stops a layout, each at the source line that causes it (0 when the
// book was not read from a source).
struct LayoutProblem {
  int line = 0;
  std::string what;
};
struct LayoutError : std::runtime_error {
  explicit LayoutError(std::vector<LayoutProblem> all)
      : std::runtime_error(all.front().what), problems(std::move(all)) {}
  LayoutError(int line, const std::string& what)
      : LayoutError(std::vector{LayoutProblem{line, what}}) {}
  std::vector<LayoutProblem> problems;
};

struct BuiltBook {
  std::vector<long> pageStarts;  // the first record of each page, in source order
  std::string issue;
  std::string logo;  // empty when the book has no title page
  std::vector<std::pair<std::string, std::string>> documents;  // name, bytes
};

// Throws LayoutError ("page LABEL: ...") when a page cannot be laid out or a
// label names no page (every such label at once).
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

}  // namespace larder::booktool

/*
 * Builds a book's bytes in memory: one issue record, then each page padded to whole records, with
 * the record number where each page starts.
 */
#include "support/raw_book.h"

#include <algorithm>
#include <cstdio>

namespace larder::testing {

RawBook makeRawBook(const std::vector<RawPage>& pages, int contentsPage) {
  RawBook book;
  char issue[129];
  std::snprintf(issue, sizeof issue, "%-16s%5d%5d", "TEST BOOK", 1, contentsPage);
  std::string first(issue);
  first.resize(128, ' ');
  book.bytes.assign(first.begin(), first.end());
  const char sep = 28;
  for (const RawPage& p : pages) {
    std::string text = "H" + p.name + sep + "-" + sep + "-" + sep + p.type + sep + sep + sep +
                       p.message + sep + p.target + sep + '\0';
    for (const std::string& line : p.lines) text += "T" + line + '\0';
    text += p.trailer + '\0';
    // Rounds up to whole records: 128 bytes need one, 129 need two.
    std::size_t records = std::max<std::size_t>((text.size() + 127) / 128, p.minRecords);
    text.resize(records * 128, ' ');
    for (std::size_t r = 1; r < records; ++r) {
      if (text[r * 128] == 'H') text[r * 128] = 'h';
    }
    // Taken before the page is appended; records count from 1, so after the issue record alone
    // this is 128 / 128 + 1 = 2.
    book.pageStarts.push_back(static_cast<int>(book.bytes.size() / 128) + 1);
    book.bytes.insert(book.bytes.end(), text.begin(), text.end());
  }
  return book;
}

}  // namespace larder::testing

#pragma once
// Book bytes made by hand for the search tests: an issue record, then pages
// of a header line, body lines and a trailer, each page padded with blanks
// to whole 128-byte records.

#include <cstdint>
#include <string>
#include <vector>

namespace larder::testing {

struct RawPage {
  std::string name = "PAGE";
  char type = 'I';
  std::vector<std::string> lines;  // body line texts, without kind byte
  std::string message;
  std::string target;
  std::string trailer = "E   0    0    0    0";
  int minRecords = 1;  // padded to at least this many records
};

struct RawBook {
  std::vector<std::uint8_t> bytes;
  std::vector<int> pageStarts;  // first record of each page
};

// Lays the pages out from record 2. A record other than a page's first that
// would begin with "H" gets "h" there instead, so that page starts are the
// pages given.
RawBook makeRawBook(const std::vector<RawPage>& pages, int contentsPage = 2);

}  // namespace larder::testing

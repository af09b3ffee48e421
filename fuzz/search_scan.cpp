// The search scan over arbitrary bytes and search texts gives what the
// plain record-by-record scan gives: the same hit pages in the same order,
// the same record after each, the same last progress figure.

#include <stdexcept>

#include "base/files.h"
#include "fuzz_support.h"
#include "search/literal_scan.h"
#include "search/scan_core.h"

using namespace larder;
using larder::testing::fastScan;
using larder::testing::literalScan;
using larder::testing::ScanOutcome;

// Parts: the search text; two bytes choosing the wanted types and the size
// of the blocks read; the book.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> parts = fuzz::splitParts(data, size, 3);
  if (parts[0].size() > 80) return 0;
  static const char* const kTypes[] = {"I", "IT", "T", "S", "ITS", ""};
  static const int kBlocks[] = {kScanBlockRecords, 1, 2, 3, 8};
  std::string types = kTypes[parts[1].empty() ? 0 : static_cast<std::uint8_t>(parts[1][0]) % 6];
  int blockRecords = kBlocks[parts[1].size() < 2 ? 0 : static_cast<std::uint8_t>(parts[1][1]) % 5];
  std::vector<std::uint8_t> book(parts[2].begin(), parts[2].end());

  std::vector<SearchTerm> terms;
  try {
    terms = buildTermTable(parts[0]);
  } catch (const std::length_error&) {
    return 0;  // the search refuses such a text
  }
  int start = kFirstPage, hitPage = 0;
  for (int round = 0; round < 200; ++round) {
    ScanOutcome want = literalScan(book, start, hitPage, terms, types);
    ScanOutcome got = fastScan(book, start, hitPage, terms, types, blockRecords);
    FUZZ_CHECK(got.hit == want.hit);
    FUZZ_CHECK(got.hitPage == want.hitPage);
    FUZZ_CHECK(got.scanRecord == want.scanRecord);
    FUZZ_CHECK(got.lastProgress == want.lastProgress);
    if (!want.hit) break;
    start = want.scanRecord;
    hitPage = want.hitPage;
  }
  return 0;
}

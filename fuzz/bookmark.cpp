// The bookmark through the start-up's choice of the first page: whatever
// BOOKMARK and ISSUE hold, the reading resumes only at the first record of a
// page of the book, and otherwise starts from the beginning.

#include "reader/bookmark.h"

#include "base/error.h"
#include "fuzz_support.h"

using namespace larder;

// Parts: BOOKMARK; ISSUE; the answer keys.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> parts = fuzz::splitParts(data, size, 3);
  const fuzz::FuzzFolder& dir = fuzz::folder();
  dir.clear();
  dir.write("BOOKMARK", parts[0]);
  dir.write("ISSUE", parts[1]);
  fuzz::Session s;
  fuzz::scriptKeys(s.backend, parts[2]);
  bool fromBeginning = false;
  try {
    fromBeginning = chooseFirstPage(s.reader);
  } catch (const ScriptEnded&) {
    return 0;  // the question waits for a key that never comes
  }
  int page = s.reader.nav.currentPage;
  if (fromBeginning) {
    FUZZ_CHECK(page == kFirstPage);
  } else {
    const std::string& issue = parts[1];
    FUZZ_CHECK(page >= kFirstPage && page <= kLastAddressableRecord);
    std::size_t at = static_cast<std::size_t>(page - 1) * kRecordLength;
    FUZZ_CHECK(at < issue.size() && issue[at] == kHeaderKind);
  }
  FUZZ_CHECK(!s.console.isOpen(kBookFile));
  return 0;
}

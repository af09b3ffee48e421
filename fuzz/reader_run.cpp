// A whole run of the reader: a book of any bytes (ISSUE, LOGO.2, a document,
// a BOOKMARK) and a sequence of keys, until the reader ends or the keys run
// out.

#include "fuzz_support.h"
#include "reader/startup.h"

using namespace larder;

// Parts: the keys; ISSUE; LOGO.2 (none when empty); NOTES.DOC; BOOKMARK
// (none when empty).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> parts = fuzz::splitParts(data, size, 5);
  const fuzz::FuzzFolder& dir = fuzz::folder();
  dir.clear();
  dir.write("ISSUE", parts[1]);
  if (!parts[2].empty()) dir.write("LOGO.2", parts[2]);
  dir.write("NOTES.DOC", parts[3]);
  if (!parts[4].empty()) dir.write("BOOKMARK", parts[4]);
  fuzz::Session s;
  fuzz::scriptKeys(s.backend, parts[0]);
  try {
    ProgramEnd end = runReader(s.console);
    FUZZ_CHECK(end.status == 0 || end.status == 1);
    FUZZ_CHECK(end.status == 0 || !end.report.empty());
  } catch (const ScriptEnded&) {
  }
  return 0;
}

// A document of any bytes shown in the viewer and moved through with keys
// until they run out.

#include "dialogs/text_viewer.h"

#include "base/error.h"
#include "fuzz_support.h"

using namespace larder;

// Parts: the keys; the document.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> parts = fuzz::splitParts(data, size, 2);
  const fuzz::FuzzFolder& dir = fuzz::folder();
  dir.clear();
  dir.write("NOTES.DOC", parts[1]);
  fuzz::Session s;
  fuzz::scriptKeys(s.backend, parts[0]);
  try {
    // Esc and F8 leave the viewer; the rest of the keys view it again.
    while (!s.backend.scriptDone())
      viewTextFile(s.console, s.reader.viewer, s.reader.layout, s.reader.page, "NOTES.DOC");
  } catch (const ScriptEnded&) {
  } catch (const BasicError&) {
  }
  return 0;
}

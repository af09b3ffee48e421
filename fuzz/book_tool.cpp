// The book tool's source parser, layout, dump and writer. The first byte
// chooses what the rest is:
//  - even: a book source. When it builds, dumping the built book and
//    building the dump gives back the same files, byte for byte.
//  - odd: a book's ISSUE and LOGO.2 (two parts). Whatever they hold, the
//    dump is a source that builds, and the bounded reading of the checks
//    finds in each page what the whole reading of the dump does.

#include <optional>
#include <stdexcept>

#include "base/error.h"
#include "book_reader.h"
#include "dump.h"
#include "fuzz_support.h"
#include "layout.h"
#include "source_parser.h"
#include "source_writer.h"

using namespace larder;
using namespace larder::booktool;

namespace {

// False when a file cannot be written (a document name too long for the
// file system): the build reports that and fails, so there is no book.
bool writeBuilt(const fuzz::FuzzFolder& dir, const BuiltBook& built) {
  bool written = dir.write("ISSUE", built.issue);
  if (!built.logo.empty()) written = dir.write("LOGO.2", built.logo) && written;
  for (const auto& [name, bytes] : built.documents) written = dir.write(name, bytes) && written;
  return written;
}

// The dump of the folder's book, which must parse and lay out unless the
// dump said that a page cannot be built as it is stored.
std::optional<BuiltBook> dumpAndBuild(const fuzz::FuzzFolder& dir,
                                      std::vector<std::string>& notes) {
  BookFolder folder(dir.path());
  ReadBook book = readBook(folder, Keeping::kWhole);
  std::string text = writeBookSource(dumpBook(folder, book, notes), "fuzz");
  try {
    return layOutBook(parseBookSource(text, "dump"));
  } catch (const std::exception& e) {
    for (const std::string& note : notes)
      if (note.find("the source does not build until") != std::string::npos) return std::nullopt;
    std::fprintf(stderr, "the dump does not build: %s\n", e.what());
    FUZZ_CHECK(!"a dump is a source that builds");
  }
}

bool sameFacts(const PageFacts& whole, const PageFacts& bounded) {
  if (whole.header.has_value() != bounded.header.has_value()) return false;
  if (whole.header) {
    // The bounded reading keeps each field's first kHeaderFieldKept bytes.
    const PageHeader &w = *whole.header, &b = *bounded.header;
    auto kept = [](const std::string& field) { return field.substr(0, kHeaderFieldKept); };
    if (kept(w.pageName) != b.pageName || kept(w.pageType) != b.pageType ||
        kept(w.pageMessage) != b.pageMessage || kept(w.pageTarget) != b.pageTarget)
      return false;
  }
  if (whole.links.has_value() != bounded.links.has_value()) return false;
  if (whole.links && (whole.links->previousPage != bounded.links->previousPage ||
                      whole.links->nextPage != bounded.links->nextPage ||
                      whole.links->menuPage != bounded.links->menuPage))
    return false;
  if (whole.choices.has_value() != bounded.choices.has_value()) return false;
  return !whole.choices || (whole.choices->choiceKeys == bounded.choices->choiceKeys &&
                            whole.choices->choicePages == bounded.choices->choicePages);
}

void checkBoundedReading(const fuzz::FuzzFolder& dir) {
  BookFolder folder(dir.path());
  std::optional<ReadBook> whole, bounded;
  try {
    whole = readBook(folder, Keeping::kWhole);
    bounded = readBook(folder, Keeping::kBounded);
  } catch (const UnreadableBookFile&) {
    return;
  }
  std::vector<const ReadPage*> wholePages, boundedPages;
  for (const ReadPage& page : whole->pages) wholePages.push_back(&page);
  for (const ReadPage& page : bounded->pages) boundedPages.push_back(&page);
  if (whole->logo) wholePages.push_back(&*whole->logo);
  if (bounded->logo) boundedPages.push_back(&*bounded->logo);
  FUZZ_CHECK(wholePages.size() == boundedPages.size());
  for (std::size_t i = 0; i < wholePages.size(); ++i) {
    const ReadPage &w = *wholePages[i], &b = *boundedPages[i];
    FUZZ_CHECK(w.number == b.number && w.bodyLines == b.bodyLines &&
               w.trailerLength == b.trailerLength && w.trailerRecord == b.trailerRecord &&
               w.trailerEnd == b.trailerEnd && w.lastRecord == b.lastRecord &&
               w.pastEnd == b.pastEnd && w.innerHRecords == b.innerHRecords);
    FUZZ_CHECK(w.wideLines.size() == b.wideLines.size());
    for (std::size_t j = 0; j < w.wideLines.size(); ++j)
      FUZZ_CHECK(w.wideLines[j].line == b.wideLines[j].line &&
                 w.wideLines[j].width == b.wideLines[j].width);
    FUZZ_CHECK(w.header().starts_with(kHeaderKind) == b.header().starts_with(kHeaderKind));
    FUZZ_CHECK(w.trailer().substr(0, kTrailerKept) == b.trailer());
    FUZZ_CHECK(sameFacts(pageFacts(w), pageFacts(b)));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > 64 * 1024) return 0;
  const fuzz::FuzzFolder& dir = fuzz::folder();
  dir.clear();
  std::vector<std::string> notes;
  if (data[0] % 2 == 0) {
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    BuiltBook first;
    try {
      first = layOutBook(parseBookSource(text, "source"));
    } catch (const SourceError&) {
      return 0;
    } catch (const LayoutError&) {
      return 0;
    }
    if (!writeBuilt(dir, first)) return 0;
    std::optional<BuiltBook> rebuilt = dumpAndBuild(dir, notes);
    FUZZ_CHECK(rebuilt.has_value());
    const BuiltBook& again = *rebuilt;
    FUZZ_CHECK(again.issue == first.issue);
    FUZZ_CHECK(again.logo == first.logo);
    FUZZ_CHECK(again.documents.size() == first.documents.size());
    for (const auto& [name, bytes] : first.documents) {
      bool same = false;
      for (const auto& [otherName, otherBytes] : again.documents)
        same |= otherName == name && otherBytes == bytes;
      FUZZ_CHECK(same);
    }
  } else {
    std::vector<std::string> parts = fuzz::splitParts(data + 1, size - 1, 2);
    dir.write("ISSUE", parts[0]);
    if (!parts[1].empty()) dir.write("LOGO.2", parts[1]);
    try {
      dumpAndBuild(dir, notes);
    } catch (const BasicError&) {
      // ISSUE cannot be read: the tool says so and stops.
    }
    checkBoundedReading(dir);
  }
  return 0;
}

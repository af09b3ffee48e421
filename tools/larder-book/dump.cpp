/*
 * Turns a book already read from its files back into source form. Each page first gets a label;
 * then the issue record, the title page, the pages and the documents are described in that order,
 * because links look their labels up and the documents are found through the dumped pages. Issue
 * record, headers and trailers follow one pattern: the fields are taken out, the layout's own
 * functions build the bytes from them again, and where the two differ the stored bytes go into a
 * raw member instead. What a reader of the source should know beyond that is added to the caller's
 * notes.
 */
#include "dump.h"

#include <algorithm>
#include <map>
#include <set>

#include "base/dos_names.h"
#include "base/error.h"
#include "base/numbers.h"
#include "bookfile/book_folder.h"
#include "bookfile/record_starts.h"
#include "file_io.h"
#include "layout.h"
#include "source_parser.h"

namespace larder::booktool {

namespace {

// Runs of other characters shrink to one "-", and none stands at either end: "PLUM & TART!" gives
// "plum-tart". A second page of that name gets "plum-tart-2".
std::string labelFor(const std::string& name, std::set<std::string>& used, long number) {
  std::string label;
  for (char c : name) {
    // The ranges are spelled out, so the result does not depend on the locale, and bytes outside
    // ASCII count as separators.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    bool plain = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (plain) {
      label += c;
    } else if (!label.empty() && label.back() != '-') {
      label += '-';
    }
  }
  while (!label.empty() && label.back() == '-') label.pop_back();
  // A name without a letter or digit leaves nothing to use, and "logo" is what dumpPage calls the
  // title page. Such pages take their number, as in "page-12".
  if (label.empty() || label == "none" || label == "logo") label = "page-" + std::to_string(number);
  std::string unique = label;
  // Each candidate is tested, not just counted: when "tart" and "tart-2" are both taken, the next
  // "tart" becomes "tart-3".
  for (int n = 2; used.contains(unique); ++n) unique = label + "-" + std::to_string(n);
  used.insert(unique);
  return unique;
}

// The bytes past the eighth separator of a header line.
std::string headerTail(const std::string& line) {
  // Each search starts just past the separator found before. A failed find gives npos, and npos +
  // 1 is 0, so a line with fewer than eight starts over from its beginning; dumpPage compares the
  // rebuilt line with the stored one afterwards.
  std::size_t pos = 0;
  for (int i = 0; i < 8; ++i) pos = line.find('\x1C', pos) + 1;
  return line.substr(pos);
}

// Also true for no bytes at all.
bool allZero(const std::string& bytes) {
  return bytes.find_first_not_of('\0') == std::string::npos;
}

// Keeps references to the folder, the book and the notes, so all three must outlive it. It is made
// for one run.
class Dumper {
 public:
  Dumper(BookFolder& folder, const ReadBook& book, std::vector<std::string>& notes)
      : folder_(folder), book_(book), notes_(notes) {}

  // Labels are given out in a pass of their own, since a page may link to one that comes after it.
  BookSource run() {
    std::set<std::string> used = {"logo"};
    for (const auto& page : book_.pages) {
      PageFacts facts = pageFacts(page);
      labels_[page.number] = labelFor(facts.name(), used, page.number);
    }
    BookSource source;
    dumpIssue(source);
    // The title page is dumped with its links as plain numbers. Its ordinal is 0 because
    // layOutBook gives it the serial 0, so a stored 0 can be left out.
    if (book_.logo) source.logo = dumpPage(*book_.logo, false, 0);
    for (std::size_t i = 0; i < book_.pages.size(); ++i) {
      const ReadPage& page = book_.pages[i];
      // Ordinals count from 1, as the serials do that layOutBook hands out.
      source.pages.push_back(dumpPage(page, true, static_cast<int>(i) + 1));
      if (page.pastEnd)
        notes_.push_back("page " + std::to_string(page.number) +
                         " runs past the end of the file; its empty trailer is written out");
      if (!page.innerHRecords.empty()) notes_.push_back(innerHNote(page));
    }
    if (book_.pages.empty())
      notes_.push_back(
          "ISSUE holds no page after its issue record; the source does not build until a page "
          "is added");
    // A file of 1000 bytes is seven records of 128 and 104 bytes over, so it gets the note; one of
    // 1024 bytes does not.
    if (book_.fileLength % kRecordLength != 0)
      notes_.push_back("ISSUE ends inside a record; the build pads it to a whole record");
    // Comes after the pages, whose targets decide which documents are listed first.
    dumpDocuments(source);
    return source;
  }

 private:
  // A number becomes a label when a page starts at that record, and the link then follows the page
  // if the source is edited. Any other number is kept as it stands, and 0 means no link.
  PageLink link(int number, bool toLabels) const {
    PageLink l;
    if (number == 0) return l;
    auto it = labels_.find(number);
    if (toLabels && it != labels_.end()) {
      l.kind = PageLink::Kind::kLabel;
      l.label = it->second;
    } else {
      l.kind = PageLink::Kind::kNumber;
      l.number = number;
    }
    return l;
  }

  // What the build does with a record beginning with "H" inside the page:
  // moves it off the record start with filler, or, where no filler can go
  // (the "H" lies after the trailer, or before any line that can take
  // filler), refuses the page, so that the source builds only once the page
  // is mended.
  static std::string innerHNote(const ReadPage& page) {
    std::string where = "page " + std::to_string(page.number);
    // A copy, since the trial below may change the lines; the result is thrown away and the note
    // depends just on whether the call throws.
    std::vector<bookwriter::Bytes> lines(page.lines.begin(), page.lines.end());
    try {
      bookwriter::keepHOffRecordStarts(lines, page.after);
    } catch (const std::invalid_argument& e) {
      return where + ": " + e.what() + "; the source does not build until the page is mended";
    }
    return where + " has a record beginning with \"H\" that the build moves off the record start";
  }

  // Reads the title from bytes 0 to 15, the issue number from 16 to 20 and the contents link from
  // 21 to 25. The fields stand alone if they build the same record; otherwise rawIssue is set too,
  // and layOutBook then uses that.
  void dumpIssue(BookSource& source) {
    std::string bytes(book_.issue.begin(), book_.issue.end());
    try {
      // The trailing blanks are padding. If a title was padded with something else, the comparison
      // below finds it and the record is kept raw.
      std::string title = bytes.substr(0, 16);
      while (!title.empty() && title.back() == ' ') title.pop_back();
      source.title = title;
      // A record of fewer than 16 bytes makes this substr throw, which leads to the raw form like
      // every other failure here.
      source.issueNumber = parseNumber(std::string_view(bytes).substr(16, 5));
      source.contents = link(parseNumber(std::string_view(bytes).substr(21, 5)), true);
      if (layOutIssue(source) == bytes) return;
    } catch (const std::exception&) {
    }
    source.rawIssue = bytes;
  }

  // The issue record that a source with these fields builds.
  std::string layOutIssue(const BookSource& source) const {
    // A book without pages, so that laying it out yields little more than the issue record.
    BookSource alone;
    alone.title = source.title;
    alone.issueNumber = source.issueNumber;
    alone.contents = source.contents;
    // The book built here has no pages and so no labels; the label is turned back into its record
    // number, or layOutBook would report it as unknown. Labels are unique, so at most one entry
    // matches.
    if (alone.contents.kind == PageLink::Kind::kLabel) {
      alone.contents.kind = PageLink::Kind::kNumber;
      for (const auto& [number, label] : labels_)
        if (label == source.contents.label) alone.contents.number = static_cast<int>(number);
    }
    // An empty result differs from the stored record, so a title with a zero byte is kept raw.
    if (alone.title.find('\0') != std::string::npos) return {};
    return layOutBook(alone).issue.substr(0, kRecordLength);
  }

  // Describes one page; inBook is false for the title page, which has a fixed label and keeps its
  // links as numbers.
  PageSource dumpPage(const ReadPage& page, bool inBook, int ordinal) {
    PageSource out;
    // at() throws for a page without a label, so run must have filled labels_ first.
    out.label = inBook ? labels_.at(page.number) : "logo";
    PageFacts facts = pageFacts(page);

    // Header: the fields when they give back the stored line.
    if (facts.header && page.header().starts_with(kHeaderKind)) {
      const PageHeader& h = *facts.header;
      out.header.name = h.pageName;
      out.header.field2 = h.field2;
      out.header.field3 = h.field3;
      out.header.type = h.pageType;
      out.header.field5 = h.field5;
      out.header.field6 = h.field6;
      out.header.message = h.pageMessage;
      out.header.target = h.pageTarget;
      out.header.afterFields = headerTail(page.header());
    }
    // rawHeader must still be unset here: headerLine returns it when present, and the comparison
    // would then hold for any page. The second and third fields must also be exactly one character
    // each.
    if (!facts.header || headerLine(out) != page.header() || out.header.field2.size() != 1 ||
        out.header.field3.size() != 1) {
      out.rawHeader = page.header();
    }

    // Leaves out the header and the trailer: of five lines, numbers 1 to 3 are body. The sum on
    // the left keeps an empty list from wrapping below zero. A body line holds at least its kind
    // byte.
    for (std::size_t i = 1; i + 1 < page.lines.size(); ++i)
      out.body.push_back({page.lines[i][0], page.lines[i].substr(1)});

    dumpTrailer(page, facts, out, inBook, ordinal);

    // Zeros that just fill up the trailer's record are dropped, as the build pads them again.
    // Zeros that reach into further records are kept, or the pages after this one would start
    // earlier.
    if (!(allZero(page.after) && page.lastRecord == page.trailerRecord)) out.after = page.after;
    return out;
  }

  // Takes the trailer apart into fields and checks them by building the line again. Everything
  // that does not fit is thrown as an exception, so that there is a single way back to the raw
  // line.
  void dumpTrailer(const ReadPage& page, const PageFacts& facts, PageSource& out, bool inBook,
                   int ordinal) {
    const std::string& stored = page.trailer();
    try {
      if (stored.empty() || !facts.links) throw std::invalid_argument("no fields");
      out.trailerKind = stored[0];
      std::string_view text = std::string_view(stored).substr(1);
      out.serial = parseNumber(text.substr(0, std::min<std::size_t>(4, text.size())));
      // The stored numbers, not labels, because trailerLine works on links already resolved.
      ResolvedLinks numbers{
          facts.links->previousPage, facts.links->nextPage, facts.links->menuPage, {}};
      std::vector<std::string> keys;
      // A table with no choices still counts as one, since its count is stored in the line.
      out.choiceTable = facts.choices.has_value();
      if (facts.choices) {
        const ChoiceTable& table = *facts.choices;
        // The loop below reads both lists with one index, so they must be equally long.
        if (table.choiceKeys.size() != table.choicePages.size())
          throw std::invalid_argument("short table");
        for (std::size_t i = 0; i < table.choiceKeys.size(); ++i) {
          keys.push_back(table.choiceKeys.substr(i, 1));
          numbers.choices.push_back(table.choicePages[i]);
          out.choices.push_back({keys.back(), link(table.choicePages[i], inBook)});
        }
      }
      // Catches what parsing lets through, such as a number aligned to the left where the build
      // aligns it to the right.
      if (trailerLine(out.trailerKind, *out.serial, numbers, out.choiceTable, keys) != stored)
        throw std::invalid_argument("differs");
      // Set after the comparison, so a page kept raw has none of these links beside its stored
      // line.
      out.previous = link(numbers.previous, inBook);
      out.next = link(numbers.next, inBook);
      out.menu = link(numbers.menu, inBook);
      // A serial that equals the page's place is left out and the build counts it anew: on the
      // third page a stored 3 goes, a stored 7 stays. Pages can then be moved without renumbering.
      if (*out.serial == ordinal) out.serial.reset();
    } catch (const std::exception&) {
      out.rawTrailer = stored;
      // The choices were filled before the check, so they are taken back; layOutBook would
      // otherwise still resolve their links.
      out.choices.clear();
    }
  }

  // The documents the pages name, in the order they are first named, then
  // the other .DOC files of the folder.
  void dumpDocuments(BookSource& source) {
    if (folder_.place.inVolume()) {
      dumpVolumeDocuments(source);
      return;
    }
    std::vector<std::filesystem::path> paths;
    for (const auto& page : source.pages) {
      if (page.rawHeader || !namesDocument(page.header.type, page.header.target)) continue;
      try {
        // A target that ends in a BasicError adds no document, and the dump goes on.
        paths.push_back(resolveDosName(folder_.dir, page.header.target));
      } catch (const BasicError&) {
      }
    }
    std::vector<std::filesystem::path> others;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.dir)) {
      std::string name = entry.path().filename().string();
      // Capitals serve the comparison alone, so that "soup.doc" is found too; the entry keeps its
      // own spelling.
      for (char& c : name) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
      if (name.ends_with(".DOC")) others.push_back(entry.path());
    }
    // A directory is listed in no fixed order; sorting gives the same source for the same folder.
    std::sort(others.begin(), others.end());
    paths.insert(paths.end(), others.begin(), others.end());

    std::set<std::string> seen;
    for (const auto& path : paths) {
      // The name as the folder spells it, not where a link leads.
      std::string name = path.lexically_relative(folder_.dir).generic_string();
      // A document named by several pages, or by a page and the listing, is taken once and noted
      // at most once.
      if (!seen.insert(name).second) continue;
      // This test follows links, so a link to a file gets past it and is judged by
      // leadsInsideFolder below.
      if (!std::filesystem::is_regular_file(path)) continue;
      if (!isPlainDocumentName(name)) {
        notes_.push_back("the document " + name +
                         " is not a name of the book's own folder ending in \".DOC\", which "
                         "is all a source names; it is left out");
        continue;
      }
      if (!leadsInsideFolder(folder_.dir, path)) {
        notes_.push_back("the document " + name +
                         " is a link to a file outside the book's folder; it is left out");
        continue;
      }
      source.documents.push_back(documentFrom(name, readWholeFile(path)));
    }
  }

  // The same for a book in an image or archive: its folder's entries by
  // their names as stored (no entry there is a link).
  void dumpVolumeDocuments(BookSource& source) {
    // Both pointers are followed unchecked; dumpDocuments calls this just for a book in a volume.
    const Volume& volume = *folder_.place.volume;
    const Volume::Node& folder = *folder_.place.folder;
    std::vector<std::string> names;
    for (const auto& page : source.pages) {
      if (page.rawHeader || page.header.type != kRecipePageType ||
          targetKindOf(page.header.target) != TargetKind::kDocument)
        continue;
      try {
        const Volume::Node* node = volume.find(folder, page.header.target);
        if (node != nullptr && !node->folder) names.push_back(node->name);
      } catch (const BasicError&) {
      }
    }
    std::vector<std::string> others;
    for (const Volume::Node& node : folder.children) {
      if (!node.folder && dosNameKey(node.name).ends_with(".DOC")) others.push_back(node.name);
    }
    std::sort(others.begin(), others.end());
    names.insert(names.end(), others.begin(), others.end());
    std::set<std::string> seen;
    for (const std::string& name : names) {
      // Compares by key but keeps the first spelling met.
      if (!seen.insert(dosNameKey(name)).second) continue;
      if (!isPlainDocumentName(name)) {
        notes_.push_back("the document " + name +
                         " is not a name of the book's own folder ending in \".DOC\", which "
                         "is all a source names; it is left out");
        continue;
      }
      source.documents.push_back(documentFrom(name, readWholeInput(name)));
    }
  }

  // Cuts the buffer to the count readAt gives, so a short read leaves no zeros at the end.
  std::string readWholeInput(const std::string& name) {
    std::unique_ptr<InputFile> file = folder_.files.openInput(name);
    std::string bytes(static_cast<std::size_t>(file->length()), '\0');
    std::size_t n =
        file->readAt(0, std::span(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size()));
    bytes.resize(n);
    return bytes;
  }

  // Splits at CR LF; a lone CR or LF stays inside its line. "a" CR LF "b" gives two lines and
  // finalNewline false, "a" CR LF gives one line and true, and an empty file gives no lines, from
  // which layOutBook joins the same bytes again.
  static DocumentSource documentFrom(const std::string& name, const std::string& bytes) {
    DocumentSource doc{name, {}, true, 0, {}};
    std::size_t pos = 0;
    while (pos < bytes.size()) {
      std::size_t end = bytes.find("\r\n", pos);
      if (end == std::string::npos) {
        doc.lines.push_back(bytes.substr(pos));
        doc.finalNewline = false;
        break;
      }
      doc.lines.push_back(bytes.substr(pos, end - pos));
      pos = end + 2;
    }
    return doc;
  }

  BookFolder& folder_;
  const ReadBook& book_;
  std::vector<std::string>& notes_;
  // The label of each page by its number, the value links store; filled at the start of run and
  // read from then on.
  std::map<long, std::string> labels_;
};

}  // namespace

BookSource dumpBook(BookFolder& folder, const ReadBook& book, std::vector<std::string>& notes) {
  return Dumper(folder, book, notes).run();
}

}  // namespace larder::booktool

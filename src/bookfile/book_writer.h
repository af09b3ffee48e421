#pragma once
// Writes books on 128-byte records: pages described in code become the
// bytes of ISSUE (or LOGO.2). Used by the book tool and the tests.
//
// Three parts:
//  - raw control: line encoders that take any bytes and any numbers, and a
//    RecordFile where streams and bytes go to explicit records and offsets
//    (for odd fixtures: short files, bad headers, lines on record edges);
//  - the layout engine, layOutPages, the one place that decides where pages
//    go and keeps "H" off the records that do not start a page;
//  - a BookBuilder, where pages refer to each other by label and the engine
//    fills in the record numbers.
//
// Byte strings are std::string (any byte value, zeros included).

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "bookfile/format.h"

namespace larder::bookwriter {

using Bytes = std::string;

// --- Lines (each without its line end)

// The text of a body line, built from pieces: plain characters, colour
// changes (0xFF c), runs (0x7F n ch) and the visible end (0x1F).
class BodyText {
 public:
  BodyText() = default;
  BodyText(std::string_view text) : bytes_(text) {}    // NOLINT: plain text reads naturally
  BodyText(const char* text) : bytes_(text) {}         // NOLINT
  BodyText(const std::string& text) : bytes_(text) {}  // NOLINT

  BodyText& text(std::string_view characters);
  BodyText& colour(std::uint8_t colourByte);
  BodyText& run(std::uint8_t count, std::uint8_t character);
  BodyText& end();

  const Bytes& bytes() const { return bytes_; }

 private:
  Bytes bytes_;
};

struct Header {
  std::string name;
  std::string field2 = "-";
  std::string field3 = "-";
  std::string type = "T";
  std::string field5;
  std::string field6;
  std::string message;
  std::string target;
  std::string afterFields;  // bytes after the eighth separator, ignored by the reader
};

// "H" and the eight fields, each followed by the separator, then afterFields.
Bytes headerLine(const Header& header);
// The kind byte ('T' or 'C') and the text.
Bytes bodyLine(const BodyText& text, char kind = 'T');

struct TrailerNumbers {
  char kind = 'E';  // any byte but 'T', 'C' and 0 ends the page
  int serial = 0;   // positions 1-4, given no meaning by the reader
  int previousPage = 0;
  int nextPage = 0;
  int menuPage = 0;
  // Menu pages: the choice keys and their pages, in the same order. Written
  // only when withChoices (a menu page), count first.
  bool withChoices = false;
  std::string choiceKeys;
  std::vector<int> choicePages;
};

// The trailer: kind, then the numbers in their fixed widths (4, 5, 5, 5,
// and on menu pages 4, the keys, 5 each), right-aligned in blanks.
Bytes trailerLine(const TrailerNumbers& trailer);

// A number right-aligned in blanks. Throws std::invalid_argument when it does
// not fit the width.
Bytes numberField(long value, int width);

// The lines of one page joined into its stream, each followed by the line end.
Bytes pageStream(const std::vector<Bytes>& lines);

// --- Records

// A file of 128-byte records under construction. Bytes never written are
// 0x00 (what the reader also sees past the end of a file).
class RecordFile {
 public:
  // Writes bytes at (record, offset), offset counted from 0, running on into
  // the following records. The file grows to hold them.
  void put(long record, int offset, std::string_view bytes);
  // Writes a stream from byte 0 of firstRecord; returns the number of
  // records it takes (at least 1).
  long putStream(long firstRecord, std::string_view stream);
  // Makes sure the file has at least this many records.
  void reserve(long records);
  long recordCount() const { return static_cast<long>(bytes_.size() / kRecordLength); }
  // The whole records, ready for a file.
  const Bytes& bytes() const { return bytes_; }
  // One record's 128 bytes.
  Bytes record(long record) const;

 private:
  Bytes bytes_;
};

// The number of records a stream of this length takes.
long recordsFor(std::size_t streamLength);

// --- The layout engine

// A page that cannot be laid out: which one (counted from 0), and why.
class PageLayoutError : public std::invalid_argument {
 public:
  PageLayoutError(std::size_t pageIndex, const std::string& why)
      : std::invalid_argument(why), page(pageIndex) {}
  std::size_t page;
};

// The lines of page i (header first, trailer last, kind bytes included, line
// ends not), its links resolved through starts, the first record of every
// page. starts is empty when the pages are being placed: links are then 0
// (every number has a fixed width, so the records a page takes do not
// depend on them).
using PageLinesFor =
    std::function<std::vector<Bytes>(std::size_t i, const std::vector<long>& starts)>;
// The bytes stored after page i's trailer (nothing, for most pages).
using BytesAfter = std::function<Bytes(std::size_t i)>;

struct LaidOutPages {
  std::vector<long> starts;  // the first record of each page
  Bytes records;             // the records from kFirstPage on, whole
};

// Lays count pages out from record kFirstPage on, each beginning in the
// record after the previous page's last. Where a record of a page would
// begin with "H", filler moves it (keepHOffRecordStarts), so that the
// search takes no record inside a page for a page start. Throws
// PageLayoutError when that cannot be done or the book grows past the last
// addressable record.
LaidOutPages layOutPages(std::size_t count, const PageLinesFor& linesFor,
                         const BytesAfter& afterOf);

// --- The issue record

struct Issue {
  std::string title;     // bytes 1-16, blank-padded (cut at 16)
  int number = 0;        // bytes 17-21, given no meaning by the reader
  int contentsPage = 0;  // bytes 22-26
};

// The 128 bytes of record 1: title, number, contents page, then blanks.
Bytes issueRecord(const Issue& issue);

// --- Books by label

// A link to another page: a label (filled in by the builder), or a raw
// number (0 for none; anything else for odd fixtures).
struct Link {
  Link() = default;
  Link(const char* pageLabel) : label(pageLabel) {}             // NOLINT
  Link(std::string pageLabel) : label(std::move(pageLabel)) {}  // NOLINT
  Link(int pageNumber) : number(pageNumber) {}                  // NOLINT
  std::string label;
  int number = 0;
};

struct Choice {
  char key;  // stored as typed; the reader compares with bit 5 cleared
  Link page;
};

struct Page {
  std::string label;
  Header header;
  std::vector<Bytes> lines;  // body lines with their kind bytes
  char trailerKind = 'E';
  int trailerSerial = 0;
  Link previous;
  Link next;
  Link menu;
  std::vector<Choice> choices;  // written on menu pages ("S")

  Page& type(std::string_view pageType);
  Page& name(std::string_view pageName);
  Page& message(std::string_view text);
  Page& target(std::string_view text);
  // A body line; kind 'T' or 'C'.
  Page& line(const BodyText& text, char kind = 'T');
  // A body line of raw bytes, kind byte included.
  Page& rawLine(Bytes bytes);
  Page& links(Link previousPage, Link nextPage, Link menuPage = {});
  Page& choice(char key, Link page);
};

class BookBuilder {
 public:
  // Title and the number in bytes 17-21 of the issue record.
  BookBuilder& title(std::string_view text, int number = 0);
  BookBuilder& contents(Link page);
  // Adds a page after the ones already added; the first one is page 2. The
  // reference stays valid while more pages are added.
  Page& page(std::string label);

  // The bytes of ISSUE, laid out by layOutPages. Throws
  // std::invalid_argument for a label that no page has, a number that does
  // not fit its field, or a page that cannot be laid out.
  Bytes build() const;
  // The page number a label gets in the built book.
  int pageNumber(std::string_view label) const;
  // The contents page written into the issue record.
  int contentsPageNumber() const;

 private:
  LaidOutPages layout() const;
  std::map<std::string, int, std::less<>> numbers(const std::vector<long>& starts) const;

  std::string title_;
  int titleNumber_ = 0;
  Link contents_;
  std::deque<Page> pages_;
};

// The lines of a page as they would be written, labels resolved through
// numbers (a missing label is std::invalid_argument).
std::vector<Bytes> pageLines(const Page& page,
                             const std::map<std::string, int, std::less<>>& numbers);

// A title file: the one page from record 1 (its links must be raw numbers).
Bytes titleFile(const Page& page);

// Writes bytes to folder/name, replacing any file of that name in one step
// (replaceFile); throws std::system_error.
void writeFile(const std::filesystem::path& folder, std::string_view name, std::string_view bytes);
// Writes ISSUE, and LOGO.2 when a title page is given.
void writeBook(const std::filesystem::path& folder, const BookBuilder& book,
               const std::optional<Page>& titlePage = std::nullopt);

}  // namespace larder::bookwriter

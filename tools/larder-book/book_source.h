#pragma once
// A book as its source describes it: pages in book order, referring to each
// other by label, their texts already turned into stored bytes (code page
// 437 with the line codes). The parser fills it, the layout turns it into
// files, and the dump fills it from an existing book.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bookfile/book_writer.h"

namespace larder::booktool {

// A reference to a page: none, a label, or a record number as it is.
struct PageLink {
  enum class Kind { kNone, kLabel, kNumber } kind = Kind::kNone;
  std::string label;
  int number = 0;
};

// Every part a source describes keeps the number of the source line that
// gave it (0 when it was not read from a source), so that a problem found in
// the built book names that line.
struct ChoiceSource {
  std::string key;  // one byte, as stored
  PageLink page;
  int sourceLine = 0;
};

struct BodyLineSource {
  char kind = 'T';
  std::string text;  // stored bytes after the kind byte
  int sourceLine = 0;
};

struct PageSource {
  std::string label;
  int sourceLine = 0;                     // where the page begins in the source
  std::map<std::string, int> fieldLines;  // each field's line, by its word

  // Header fields. A raw header, when set, is the whole stored line (kind
  // byte included) and replaces them.
  bookwriter::Header header;
  std::optional<std::string> rawHeader;

  std::vector<BodyLineSource> body;

  // Trailer. A raw trailer, when set, is the whole stored line and replaces
  // these fields.
  char trailerKind = 'E';
  std::optional<int> serial;  // positions 1-4; the page's place in the book by default
  PageLink previous, next, menu;
  std::vector<ChoiceSource> choices;
  bool choiceTable = false;  // written on "S" pages and pages with choices
  std::optional<std::string> rawTrailer;

  // Bytes stored after the trailer's line end; zeros fill the last record
  // when this is empty.
  std::string after;
};

struct DocumentSource {
  std::string name;
  std::vector<std::string> lines;  // stored bytes of each line
  bool finalNewline = true;
  int sourceLine = 0;            // the "document" line
  std::vector<int> sourceLines;  // the line of each of its lines
};

struct BookSource {
  std::string title;                    // issue record bytes 1-16, padded with blanks
  int issueNumber = 1;                  // bytes 17-21
  PageLink contents;                    // bytes 22-26; the rest of the record is blanks
  std::optional<std::string> rawIssue;  // all 128 bytes, replacing the fields
  std::optional<PageSource> logo;
  std::vector<PageSource> pages;
  std::vector<DocumentSource> documents;
  int bookLine = 0;      // the "book" line
  int contentsLine = 0;  // the "contents" field
};

}  // namespace larder::booktool

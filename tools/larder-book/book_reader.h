#pragma once
// Reads an existing book (a folder with ISSUE, maybe LOGO.2) the way the
// reader does: each page's lines through the book library's line reader,
// from record 2 on. A page runs from its first record to its trailer; the
// records that follow it up to the next record beginning with "H" belong to
// it too (the search sees them as part of its text, the reader never reads
// them).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/files.h"
#include "bookfile/page_reader.h"
#include "volumes/book_places.h"

namespace larder::booktool {

// How much of a page a reading keeps.
enum class Keeping {
  // Every line whole and the bytes after the trailer: what a dump needs to
  // give the book back byte for byte.
  kWhole,
  // What the checks and the page list read, in memory that does not grow
  // with a line: the header as readHeaderLine keeps it, no body lines (their
  // count and the widths of the wide ones are kept), the trailer's first
  // kTrailerKept bytes, nothing after the trailer.
  kBounded,
};

// A body line that draws wider than the screen.
struct WideLine {
  int line = 0;  // from 1
  long width = 0;
};

struct ReadPage {
  long number = 0;                  // its first record
  std::vector<std::string> lines;   // header, body lines (kWhole), trailer; kind bytes included
  int bodyLines = 0;                // how many body lines the page has
  std::vector<WideLine> wideLines;  // the body lines wider than the screen
  std::size_t trailerLength = 0;    // the trailer's bytes after its kind byte, whole
  long trailerRecord = 0;           // the record in which the trailer ends
  int trailerEnd = 0;               // bytes of that record read, its line end included
  long lastRecord = 0;              // the last record that belongs to the page
  std::string after;     // the bytes after the trailer's line end, to lastRecord (kWhole)
  bool pastEnd = false;  // the page ran past the end of the file
  std::vector<long> innerHRecords;  // records of its lines that begin with "H"

  const std::string& header() const { return lines.front(); }
  const std::string& trailer() const { return lines.back(); }
};

// The files of a book, reached by DOS names as the reader reaches them: a
// folder's, or those of a book in a diskette image or archive (read in
// place, never written).
struct BookFolder {
  // The book the path names (openBookPlace). Throws VolumeError naming the
  // path and what is wrong when it is an image or archive that cannot be.
  explicit BookFolder(const std::filesystem::path& path);
  explicit BookFolder(const BookPlace& book);
  BookFolder(const BookFolder&) = delete;
  BookFolder& operator=(const BookFolder&) = delete;

  BookPlace place;
  std::filesystem::path dir;  // the folder, or the image followed by the book's folder in it
  std::unique_ptr<FileSystem> owned;
  FileSystem& files;
};

// For a book read from an image or archive, which is never written: says on
// stderr that the output would be written over it, and gives true; false
// for any other output, and for a book in a folder.
bool refusesImageAsOutput(const BookFolder& book, const std::filesystem::path& output);

struct ReadBook {
  std::int64_t fileLength = 0;
  long recordCount = 0;  // whole or partial records
  Record issue{};
  std::vector<ReadPage> pages;
  std::optional<ReadPage> logo;
};

// A file of the book (ISSUE or LOGO.2) that cannot be read, with the error
// the reader would meet.
struct UnreadableBookFile {
  std::string fileName;  // kBookFileName or kTitleFileName
  int number = 0;
};

// Opens ISSUE (and LOGO.2 when present) in the folder and reads every page,
// keeping of each what `keeping` says. Throws UnreadableBookFile naming the
// file that cannot be read.
ReadBook readBook(BookFolder& folder, Keeping keeping);
// readBook for a command: when a file cannot be read it says so on stderr,
// in one line naming the file, and gives nothing.
std::optional<ReadBook> readBookForCommand(BookFolder& folder, Keeping keeping);

// What the reader makes of a page's header and trailer. A part that the
// reader would stop on is left empty, with the error number.
struct PageFacts {
  std::optional<PageHeader> header;
  int headerError = 0;
  std::optional<PageTrailer> links;
  int linksError = 0;
  std::optional<ChoiceTable> choices;  // "S" pages
  int choicesError = 0;
  std::string name() const { return header ? header->pageName : std::string(); }
  std::string type() const { return header ? header->pageType : std::string(); }
};
PageFacts pageFacts(const ReadPage& page);

// The index of the page that starts at a record, or -1.
int pageIndexAt(const ReadBook& book, long record);

}  // namespace larder::booktool

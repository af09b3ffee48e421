#pragma once
// Reading pages of the book format from any source of records: the book
// file, the title file, or bytes in memory. Decoding a page into its header,
// lines and trailer needs no screen and no reader state. A refusal is a
// BasicError with the number the reader reports.

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/files.h"
#include "bookfile/format.h"

namespace larder {

// Where the records of a book come from. Record r counts from 1; one past the
// end of the file reads as zeros (so every line ends); below 1 is error 63.
class RecordSource {
 public:
  virtual ~RecordSource() = default;
  virtual Record readRecord(long record) = 0;
};

// Record r of a file: its bytes, zeros past the file's end; below 1 error 63.
Record readRecordFrom(InputFile& file, long record);

// The records of an open file (the book as a file, or bytes in memory).
class FileRecords : public RecordSource {
 public:
  explicit FileRecords(InputFile& file) : file_(file) {}
  Record readRecord(long record) override { return readRecordFrom(file_, record); }

 private:
  InputFile& file_;
};

struct IssueRecord {
  std::string title;  // not used by the reader
  int contentsPage = 0;
};

struct PageHeader {
  std::string pageName;
  std::string field2;
  std::string field3;
  std::string pageType;
  std::string field5;
  std::string field6;
  std::string pageMessage;
  std::string pageTarget;
};

struct BodyLine {
  char kind = kTextLineKind;  // 'T' or 'C'
  std::string text;           // the row's bytes with their colour and run codes
};

struct PageTrailer {
  int previousPage = 0;
  int nextPage = 0;
  int menuPage = 0;
};

struct ChoiceTable {
  std::string choiceKeys;
  std::vector<int> choicePages;
};

IssueRecord readIssueRecord(const Record& record);
// The title as a book's title is shown: without the blanks and zero bytes
// that pad it to its field.
std::string shownTitle(std::string_view title);
// Whether a first record can be an issue record: its title holds no control
// character (zeros pad it) and its two number fields only blanks, zeros,
// digits and signs. A file that fails this is no book at all (a system's
// /etc/issue under the name), not a book with an odd title.
bool looksLikeIssueRecord(const Record& record);

// Splits a header line (with its kind byte); fewer than eight separators is
// error 5.
PageHeader splitHeader(std::string_view line);
// The same split as views into the line, in the order of PageHeader's
// fields, for a caller that copies none of them.
std::array<std::string_view, kHeaderFields> headerFields(std::string_view line);
// Reads the links of a trailer line given without its kind byte.
PageTrailer readTrailer(std::string_view trailerText);
// The serial number a trailer holds in front of its links (no meaning to
// the reader; the book tool keeps it).
int trailerSerial(std::string_view trailerText);
// The choice table of an "S" page's trailer (without its kind byte): as many
// entries as its count says, keys cut short where the line ends and missing
// numbers read as 0. A count below 0 or above kChoiceTableSize is error 9.
ChoiceTable readChoiceTable(std::string_view trailerText);

// Where a reading of lines stands in the page being read. Plain state: the
// source is given to each call.
struct LineReader {
  LineReader() { recordText.fill(' '); }
  Record recordText;     // the record last read
  long nextRecord = 0;   // the record read when recordText is used up
  int readPosition = 0;  // bytes of recordText already consumed
};

// Reads record firstRecord into the line reader.
void beginPage(LineReader& lines, RecordSource& source, long firstRecord);
// The next line without its line end, reading on into the following records.
std::string readLine(LineReader& lines, RecordSource& source);
// The same line handed to `piece` a record's worth at a time, so that a
// line of any length is read in bounded memory.
void readLinePieces(LineReader& lines, RecordSource& source,
                    const std::function<void(std::string_view)>& piece);
// The next line as readLine reads it, holding at most `keep` bytes of its
// start; the rest is read past.
std::string readLineStart(LineReader& lines, RecordSource& source, std::size_t keep);
// The most a header field is kept of: more than any field is used for (a
// message shows on one row, a target names a file).
inline constexpr std::size_t kHeaderFieldKept = 4096;
// The next line, a header: its kind byte and fields as readLine reads them,
// each field cut to kHeaderFieldKept bytes, nothing after the eighth
// separator (which nothing reads); in bounded memory.
std::string readHeaderLine(LineReader& lines, RecordSource& source);
// The most of a trailer line that is read: its links and a choice table of
// kChoiceTableSize entries.
inline constexpr std::size_t kTrailerKept = 1 + choiceTrailerLength(kChoiceTableSize);

// The header of the page that begins at firstRecord: its first line, read
// on into the following records as far as it runs, split into its fields.
PageHeader readPageHeader(RecordSource& source, long firstRecord);

// A page as stored: the header line, the body lines and the trailer's line,
// kind bytes included (the trailer is empty when the page ends at an empty
// line). The page ends at its trailer: the first line that is not a body line.
struct StoredPage {
  long firstRecord = 0;
  std::string headerLine;
  std::vector<std::string> bodyLines;
  std::string trailerLine;
  long trailerRecord = 0;   // the record in which the trailer's line end is
  int trailerEnd = 0;       // bytes of that record read, its line end included
  Record lastRecordText{};  // the bytes of trailerRecord
};
StoredPage readStoredPage(RecordSource& source, long firstRecord);

// The trailer's text without its kind byte.
inline std::string_view trailerText(std::string_view trailerLine) {
  return trailerLine.empty() ? trailerLine : trailerLine.substr(1);
}

// A page decoded: its header's fields, its body lines and its links (the
// choice table on menu pages). Throws as the reader would stop on it.
struct DecodedPage {
  PageHeader header;
  std::vector<BodyLine> body;
  PageTrailer links;
  ChoiceTable choices;  // empty unless a menu page
};
DecodedPage decodePage(const StoredPage& page);

}  // namespace larder

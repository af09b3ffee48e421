/*
 * Turns the fixed-length records of a book into lines, and the lines into headers, body lines,
 * links and choice tables. A line may run across records, so the line readers share a LineReader
 * as their cursor: beginPage has to load it first, and readLinePieces then moves it on for
 * readLine, readLineStart and readHeaderLine, which differ in how much they keep. readStoredPage
 * gathers a page's raw lines this way, and decodePage splits them without going back to the
 * source.
 */
#include "bookfile/page_reader.h"

#include <algorithm>
#include <string>

#include "base/error.h"
#include "base/numbers.h"

namespace larder {

namespace {

// The bytes of a field (counted from 1); the positions past the text's end
// are left out, which reads as blanks in a number.
std::string_view positions(std::string_view text, std::size_t from, std::size_t width) {
  // substr throws when it starts past the end, so such a field is answered as empty first. One
  // that begins inside the text is cut at its end: from 4 with width 6 in a text of 5 bytes gives
  // bytes 4 and 5. from must be at least 1, as 0 would wrap round in from - 1.
  if (from > text.size()) return {};
  return text.substr(from - 1, width);
}

int numberAt(std::string_view text, std::size_t from, std::size_t width) {
  return parseNumber(positions(text, from, width));
}

int numberAt(std::string_view text, NumberField field) {
  return numberAt(text, static_cast<std::size_t>(field.position),
                  static_cast<std::size_t>(field.width));
}

}  // namespace

Record readRecordFrom(InputFile& file, long record) {
  if (record < 1) throw BasicError(kBadRecordNumber);
  Record r{};
  // Widened before the multiplication, so the offset is worked out in 64 bits: record 1 is at 0,
  // record 3 at 2 * kRecordLength.
  file.readAt(static_cast<std::int64_t>(record - 1) * kRecordLength, r);
  return r;
}

IssueRecord readIssueRecord(const Record& record) {
  std::string_view bytes(reinterpret_cast<const char*>(record.data()), record.size());
  IssueRecord issue;
  issue.title = std::string(positions(bytes, kIssueTitle.position, kIssueTitle.width));
  issue.contentsPage = numberAt(bytes, kIssueContents);
  return issue;
}

std::string shownTitle(std::string_view title) {
  while (!title.empty() && (title.back() == ' ' || title.back() == '\0')) title.remove_suffix(1);
  return std::string(title);
}

bool looksLikeIssueRecord(const Record& record) {
  auto byte = [&](int position) { return record[static_cast<std::size_t>(position - 1)]; };
  for (int p = kIssueTitle.position; p < kIssueTitle.position + kIssueTitle.width; ++p)
    if (byte(p) != 0 && (byte(p) < 32 || byte(p) == 127)) return false;
  // The characters are checked but not their order, so a field holding "1-2" passes too.
  for (NumberField field : {kIssueNumber, kIssueContents}) {
    for (int p = field.position; p < field.position + field.width; ++p) {
      std::uint8_t c = byte(p);
      if (c != 0 && c != ' ' && c != '+' && c != '-' && (c < '0' || c > '9')) return false;
    }
  }
  return true;
}

std::array<std::string_view, kHeaderFields> headerFields(std::string_view line) {
  if (!line.empty()) line.remove_prefix(1);  // the kind byte
  // One pass over the bytes: a header is short, and a search names every
  // hit page by it.
  std::array<std::string_view, kHeaderFields> fields;
  std::size_t field = 0, start = 0;
  // A separator closes the field before it, so the last field needs one of its own: eight fields
  // with seven separators between them are refused below.
  for (std::size_t i = 0; i < line.size() && field < fields.size(); ++i) {
    if (line[i] == kFieldSeparator) {
      // The views point into the caller's line, which has to outlive them.
      fields[field++] = line.substr(start, i - start);
      start = i + 1;
    }
  }
  if (field < fields.size()) throw BasicError(kIllegalFunctionCall);
  return fields;
}

PageHeader splitHeader(std::string_view line) {
  std::array<std::string_view, kHeaderFields> f = headerFields(line);
  return PageHeader{std::string(f[0]), std::string(f[1]), std::string(f[2]), std::string(f[3]),
                    std::string(f[4]), std::string(f[5]), std::string(f[6]), std::string(f[7])};
}

PageTrailer readTrailer(std::string_view trailerText) {
  PageTrailer trailer;
  trailer.previousPage = numberAt(trailerText, kTrailerPrevious);
  trailer.nextPage = numberAt(trailerText, kTrailerNext);
  trailer.menuPage = numberAt(trailerText, kTrailerMenu);
  return trailer;
}

int trailerSerial(std::string_view trailerText) {
  return numberAt(trailerText, kTrailerSerial);
}

ChoiceTable readChoiceTable(std::string_view trailerText) {
  int count = numberAt(trailerText, kChoiceCount);
  // A count outside the table is refused before anything is read from it.
  if (count < 0 || count > kChoiceTableSize) throw BasicError(kSubscriptOutOfRange);
  auto n = static_cast<std::size_t>(count);
  ChoiceTable table;
  table.choiceKeys = std::string(positions(trailerText, kChoiceKeysPosition, n));
  for (std::size_t i = 0; i < n; ++i) {
    // The numbers begin right after the n keys, so their place depends on the count: with n = 3
    // the first is at kChoiceKeysPosition + 3. A short line still gives n pages but may give fewer
    // keys, so the two can differ in length.
    table.choicePages.push_back(
        numberAt(trailerText, kChoiceKeysPosition + n + kChoicePageWidth * i, kChoicePageWidth));
  }
  return table;
}

void beginPage(LineReader& lines, RecordSource& source, long firstRecord) {
  lines.recordText = source.readRecord(firstRecord);
  lines.nextRecord = firstRecord + 1;
  lines.readPosition = 0;
}

void readLinePieces(LineReader& lines, RecordSource& source,
                    const std::function<void(std::string_view)>& piece) {
  for (;;) {
    // readPosition may stand just past the record's last byte, when that byte was a line end; the
    // search then finds nothing and the next record is loaded.
    auto begin = lines.recordText.begin() + lines.readPosition;
    auto end = std::find(begin, lines.recordText.end(), static_cast<std::uint8_t>(kLineEnd));
    if (end != begin) {
      // The view points into recordText, which the next record overwrites, so piece must copy what
      // it keeps.
      piece(std::string_view(reinterpret_cast<const char*>(&*begin),
                             static_cast<std::size_t>(end - begin)));
    }
    if (end != lines.recordText.end()) {
      lines.readPosition = static_cast<int>(end - lines.recordText.begin()) + 1;
      return;
    }
    // The line goes on in the next record (past the end of the file records
    // read as zeros, so every line ends).
    lines.recordText = source.readRecord(lines.nextRecord);
    ++lines.nextRecord;
    lines.readPosition = 0;
  }
}

std::string readLine(LineReader& lines, RecordSource& source) {
  std::string line;
  readLinePieces(lines, source, [&](std::string_view piece) { line += piece; });
  return line;
}

std::string readLineStart(LineReader& lines, RecordSource& source, std::size_t keep) {
  std::string line;
  readLinePieces(lines, source, [&](std::string_view piece) {
    // Further pieces are dropped once the line is full, but reading goes on, so the cursor still
    // ends behind the line end. With keep = 10, pieces of 6 and 8 bytes add 6 and then 4.
    if (line.size() < keep) line += piece.substr(0, keep - line.size());
  });
  return line;
}

std::string readHeaderLine(LineReader& lines, RecordSource& source) {
  // These four live outside the callback because a field may begin in one record and end in the
  // next.
  std::string line;
  bool kind = true;
  int separators = 0;
  std::size_t fieldBytes = 0;
  readLinePieces(lines, source, [&](std::string_view piece) {
    for (char c : piece) {
      if (kind) {
        line += c;
        kind = false;
      } else if (separators >= kHeaderFields) {
        // Leaves this piece alone; readLinePieces still runs on to the line end.
        return;
      } else if (c == kFieldSeparator) {
        line += c;
        ++separators;
        fieldBytes = 0;
      } else if (fieldBytes < kHeaderFieldKept) {
        line += c;
        ++fieldBytes;
      }
    }
  });
  return line;
}

PageHeader readPageHeader(RecordSource& source, long firstRecord) {
  LineReader lines;
  beginPage(lines, source, firstRecord);
  return splitHeader(readHeaderLine(lines, source));
}

StoredPage readStoredPage(RecordSource& source, long firstRecord) {
  StoredPage page;
  page.firstRecord = firstRecord;
  LineReader lines;
  beginPage(lines, source, firstRecord);
  page.headerLine = readLine(lines, source);
  for (;;) {
    std::string line = readLine(lines, source);
    if (line.empty() || !isBodyKind(line[0])) {
      page.trailerLine = std::move(line);
      break;
    }
    page.bodyLines.push_back(std::move(line));
  }
  // nextRecord is one ahead of the record held in recordText, where the trailer's line ended.
  page.trailerRecord = lines.nextRecord - 1;
  page.trailerEnd = lines.readPosition;
  page.lastRecordText = lines.recordText;
  return page;
}

DecodedPage decodePage(const StoredPage& page) {
  DecodedPage decoded;
  decoded.header = splitHeader(page.headerLine);
  for (const std::string& line : page.bodyLines) {
    // line[0] needs a line of at least one byte, which readStoredPage ensures by ending the page
    // at an empty line.
    decoded.body.push_back(BodyLine{line[0], line.substr(1)});
  }
  std::string_view trailer = trailerText(page.trailerLine);
  decoded.links = readTrailer(trailer);
  if (holdsChoiceTable(decoded.header.pageType)) decoded.choices = readChoiceTable(trailer);
  return decoded;
}

}  // namespace larder

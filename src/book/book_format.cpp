#include "book/book_format.h"

#include <algorithm>
#include <string>

#include "console/error.h"
#include "console/numbers.h"

namespace larder {

namespace {

// The bytes at positions from..from+width-1 (counted from 1) of a text; the
// positions past its end are left out, which reads as blanks in a number.
std::string_view positions(std::string_view text, std::size_t from, std::size_t width) {
  if (from > text.size()) return {};
  return text.substr(from - 1, width);
}

int numberAt(std::string_view text, std::size_t from, std::size_t width) {
  return parseNumber(positions(text, from, width));
}

}  // namespace

IssueRecord readIssueRecord(const Record& record) {
  std::string_view bytes(reinterpret_cast<const char*>(record.data()), record.size());
  IssueRecord issue;
  issue.title = std::string(bytes.substr(0, 16));
  issue.contentsPage = numberAt(bytes, 22, 5);
  return issue;
}

PageHeader splitHeader(std::string_view line, char fieldSeparator) {
  if (!line.empty()) line.remove_prefix(1);  // the kind byte
  std::string* fields[8];
  PageHeader header;
  fields[0] = &header.pageName;
  fields[1] = &header.field2;
  fields[2] = &header.field3;
  fields[3] = &header.pageType;
  fields[4] = &header.field5;
  fields[5] = &header.field6;
  fields[6] = &header.pageMessage;
  fields[7] = &header.pageTarget;
  for (std::string* field : fields) {
    std::size_t end = line.find(fieldSeparator);
    if (end == std::string_view::npos) throw BasicError(kIllegalFunctionCall);
    *field = std::string(line.substr(0, end));
    line.remove_prefix(end + 1);
  }
  return header;
}

PageTrailer readTrailer(std::string_view trailerText) {
  PageTrailer trailer;
  trailer.previousPage = numberAt(trailerText, 5, 5);
  trailer.nextPage = numberAt(trailerText, 10, 5);
  trailer.menuPage = numberAt(trailerText, 15, 5);
  return trailer;
}

void readChoices(Reader& reader, std::string_view trailerText) {
  int count = numberAt(trailerText, 20, 4);
  // The table holds kChoiceTableSize entries; a count outside it is refused
  // before anything changes, rather than stored past the table's end.
  if (count < 0 || count > kChoiceTableSize) throw BasicError(kSubscriptOutOfRange);
  auto n = static_cast<std::size_t>(count);
  reader.choiceKeys = std::string(positions(trailerText, 24, n));
  for (std::size_t i = 0; i < n; ++i) {
    reader.choicePages[i] = numberAt(trailerText, 24 + n + 5 * i, 5);
  }
}

void beginPage(Reader& reader, int file, long firstRecord) {
  LineReader& lr = reader.lineReader;
  lr.recordText = reader.console.readRecord(file, firstRecord);
  lr.nextRecord = firstRecord + 1;
  lr.readPosition = 0;
}

std::string readLine(Reader& reader) {
  LineReader& lr = reader.lineReader;
  std::string line;
  for (;;) {
    auto begin = lr.recordText.begin() + lr.readPosition;
    auto end = std::find(begin, lr.recordText.end(), std::uint8_t{0});
    line.append(begin, end);
    if (end != lr.recordText.end()) {
      lr.readPosition = static_cast<int>(end - lr.recordText.begin()) + 1;
      return line;
    }
    // The line goes on in the next record (past the end of the file records
    // read as zeros, so every line ends).
    lr.recordText = reader.console.readRecord(reader.lineSourceFile, lr.nextRecord);
    ++lr.nextRecord;
    lr.readPosition = 0;
  }
}

}  // namespace larder

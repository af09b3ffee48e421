#include "book_reader.h"

#include <iostream>

#include "book/book_format.h"
#include "console/error.h"
#include "console/numbers.h"

namespace larder::booktool {

namespace {

constexpr int kBookFile = 1;
constexpr int kTitleFile = 2;

bool isBodyLine(const std::string& line) {
  return !line.empty() && (line[0] == 'T' || line[0] == 'C');
}

ReadPage readPageLines(Reader& reader, int file, long first) {
  ReadPage page;
  page.number = first;
  reader.lineSourceFile = file;
  beginPage(reader, file, first);
  page.lines.push_back(readLine(reader));
  for (;;) {
    std::string line = readLine(reader);
    bool body = isBodyLine(line);
    page.lines.push_back(std::move(line));
    if (!body) break;
  }
  page.trailerRecord = reader.lineReader.nextRecord - 1;
  page.trailerEnd = reader.lineReader.readPosition;
  page.lastRecord = page.trailerRecord;
  const Record& last = reader.lineReader.recordText;
  page.after.assign(last.begin() + page.trailerEnd, last.end());
  return page;
}

}  // namespace

BookFolder::BookFolder(const std::filesystem::path& d)
    : dir(d), backend(d), console(backend), reader(console) {}

ReadBook readBook(BookFolder& folder) {
  Console& console = folder.console;
  Reader& reader = folder.reader;
  ReadBook book;
  console.closeAll();
  console.openRecords(kBookFile, "ISSUE");
  book.fileLength = console.fileLength(kBookFile);
  book.recordCount = static_cast<long>((book.fileLength + kRecordLength - 1) / kRecordLength);
  book.issue = console.readRecord(kBookFile, 1);

  auto beginsWithH = [&](long r) { return console.readRecord(kBookFile, r)[0] == 'H'; };
  long record = 2;
  while (record <= book.recordCount) {
    ReadPage page = readPageLines(reader, kBookFile, record);
    page.pastEnd = page.trailerRecord > book.recordCount;
    for (long r = record + 1; r <= std::min(page.trailerRecord, book.recordCount); ++r)
      if (beginsWithH(r)) page.innerHRecords.push_back(r);
    // The records up to the next page start belong to this page.
    long next = page.trailerRecord + 1;
    while (next <= book.recordCount && !beginsWithH(next)) {
      Record r = console.readRecord(kBookFile, next);
      page.after.append(r.begin(), r.end());
      ++next;
    }
    if (page.pastEnd) page.after.clear();
    page.lastRecord = next - 1;
    book.pages.push_back(std::move(page));
    record = next;
  }
  console.closeFile(kBookFile);

  if (console.fileExists("LOGO.2")) {
    console.openRecords(kTitleFile, "LOGO.2");
    long titleRecords =
        static_cast<long>((console.fileLength(kTitleFile) + kRecordLength - 1) / kRecordLength);
    ReadPage logo = readPageLines(reader, kTitleFile, 1);
    logo.pastEnd = logo.trailerRecord > titleRecords;
    for (long r = logo.trailerRecord + 1; r <= titleRecords; ++r) {
      Record rec = console.readRecord(kTitleFile, r);
      logo.after.append(rec.begin(), rec.end());
    }
    if (logo.pastEnd) logo.after.clear();
    logo.lastRecord = std::max(titleRecords, logo.trailerRecord);
    book.logo = std::move(logo);
    console.closeFile(kTitleFile);
  }
  reader.lineSourceFile = kBookFile;
  return book;
}

PageFacts pageFacts(Reader& reader, const ReadPage& page) {
  PageFacts facts;
  std::string_view trailer = page.trailer();
  if (!trailer.empty()) trailer.remove_prefix(1);  // the kind byte
  try {
    facts.header = splitHeader(page.header(), reader.fieldSeparator);
  } catch (const BasicError& e) {
    facts.headerError = e.number;
  }
  try {
    facts.links = readTrailer(trailer);
  } catch (const BasicError& e) {
    facts.linksError = e.number;
  }
  if (facts.type() == "S") {
    try {
      readChoices(reader, trailer);
      ChoiceTable table;
      table.choiceKeys = reader.choiceKeys;
      int count = parseNumber(trailer.size() >= 20 ? trailer.substr(19, 4) : std::string_view());
      table.choicePages.assign(reader.choicePages.begin(), reader.choicePages.begin() + count);
      facts.choices = std::move(table);
    } catch (const BasicError& e) {
      facts.choicesError = e.number;
    }
  }
  return facts;
}

int pageIndexAt(const ReadBook& book, long record) {
  for (std::size_t i = 0; i < book.pages.size(); ++i)
    if (book.pages[i].number == record) return static_cast<int>(i);
  return -1;
}

std::optional<ReadBook> readBookForCommand(BookFolder& folder) {
  try {
    return readBook(folder);
  } catch (const BasicError& e) {
    std::cerr << (folder.dir / "ISSUE").string() << ": cannot be read: " << errorText(e.number)
              << "\n";
    return std::nullopt;
  }
}

}  // namespace larder::booktool

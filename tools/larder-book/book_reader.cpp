/*
 * Turns the stored files of a book into ReadBook values and, page by page, into PageFacts. A
 * BookFolder settles what the path names and holds the file access; readBook then walks ISSUE from
 * kFirstPage, giving each page the records after its trailer until one begins with "H", where the
 * next page starts. LOGO.2, when there is one, is read as a single page. Keeping picks one of two
 * page readers that fill the same ReadPage fields. Parsing header and trailer is left to
 * pageFacts, which records an error number instead of throwing.
 */
#include "book_reader.h"

#include <iostream>

#include "base/error.h"
#include "bookfile/body_text.h"
#include "console/screen.h"
#include "markup.h"

namespace larder::booktool {

namespace {

// A free function, so that the constructor below can call it before any member exists.
BookPlace placeNamed(const std::filesystem::path& path) {
  try {
    return openBookPlace(path);
  } catch (const VolumeError& e) {
    throw VolumeError(path.string() + ": " + e.what());
  }
}

}  // namespace

BookFolder::BookFolder(const std::filesystem::path& path) : BookFolder(placeNamed(path)) {}

bool refusesImageAsOutput(const BookFolder& book, const std::filesystem::path& output) {
  std::error_code error;
  // equivalent compares the files themselves, not the spelling of their paths, so a link to the
  // image is caught too. With an error code it gives false instead of throwing when the output
  // does not exist yet, and a new file is not refused.
  if (!book.place.inVolume() || !std::filesystem::equivalent(output, book.place.source, error))
    return false;
  std::cerr << escapeControls(output.string())
            << ": is the image the book is read from; it is not written over\n";
  return true;
}

// The members are set in the order they are declared: files refers to what owned holds, so owned
// has to stay declared before it.
BookFolder::BookFolder(const BookPlace& book)
    : place(book.opened()), dir(place.shown()), owned(place.files()), files(*owned) {}

namespace {

long recordsIn(std::int64_t length) {
  // Rounds up, so that a partial last record counts: 128 bytes give 1, 129 give (129 + 127) / 128
  // = 2, and 0 give 0.
  return static_cast<long>((length + kRecordLength - 1) / kRecordLength);
}

void noteBodyLine(ReadPage& page, long width) {
  ++page.bodyLines;
  if (width > Screen::kColumns) page.wideLines.push_back({page.bodyLines, width});
}

ReadPage readWholePage(RecordSource& source, long first) {
  StoredPage stored = readStoredPage(source, first);
  ReadPage page;
  page.number = first;
  page.lines.push_back(std::move(stored.headerLine));
  for (std::string& line : stored.bodyLines) {
    // The kind byte is not drawn, so it is left out of the width. Measure before the move below
    // empties the line.
    noteBodyLine(page, drawnWidth(std::string_view(line).substr(1)));
    page.lines.push_back(std::move(line));
  }
  page.trailerLength = trailerText(stored.trailerLine).size();
  page.lines.push_back(std::move(stored.trailerLine));
  page.trailerRecord = stored.trailerRecord;
  page.trailerEnd = stored.trailerEnd;
  page.lastRecord = page.trailerRecord;
  // Only the rest of the trailer's own record; readBookFiles appends the whole records that
  // follow.
  page.after.assign(stored.lastRecordText.begin() + page.trailerEnd, stored.lastRecordText.end());
  return page;
}

// The page as readStoredPage reads it (it ends at the first line that is
// not a body line), each line read in pieces: of a body line only its
// width is kept, of the trailer its start and its length.
ReadPage readBoundedPage(RecordSource& source, long first) {
  ReadPage page;
  page.number = first;
  LineReader lines;
  beginPage(lines, source, first);
  page.lines.push_back(readHeaderLine(lines, source));
  for (;;) {
    std::string start;
    std::size_t length = 0;
    BodyTextPrefix text(0);  // keeps nothing, counts the columns
    readLinePieces(lines, source, [&](std::string_view piece) {
      // Whether a line is the trailer is known only at its end, so the start of every line is
      // kept, up to kTrailerKept bytes gathered over as many pieces as it takes.
      if (start.size() < kTrailerKept) start += piece.substr(0, kTrailerKept - start.size());
      text.feed(length == 0 ? piece.substr(1) : piece);  // all but the kind byte
      length += piece.size();
    });
    if (start.empty() || !isBodyKind(start[0])) {
      // An empty line ends the page as well; without the test, length - 1 would wrap round to a
      // huge number.
      page.trailerLength = length == 0 ? 0 : length - 1;
      page.lines.push_back(std::move(start));
      break;
    }
    noteBodyLine(page, text.width());
  }
  page.trailerRecord = lines.nextRecord - 1;
  page.trailerEnd = lines.readPosition;
  page.lastRecord = page.trailerRecord;
  return page;
}

ReadPage readPageLines(RecordSource& source, long first, Keeping keeping) {
  return keeping == Keeping::kWhole ? readWholePage(source, first) : readBoundedPage(source, first);
}

}  // namespace

namespace {

// Sets `reading` before each file is touched, so that readBook can name the file when an error
// comes out of any call in here.
ReadBook readBookFiles(BookFolder& folder, Keeping keeping, std::string_view& reading) {
  const bool whole = keeping == Keeping::kWhole;
  ReadBook book;
  reading = kBookFileName;
  std::unique_ptr<InputFile> issueFile = folder.files.openInput(kBookFileName);
  FileRecords records(*issueFile);
  book.fileLength = issueFile->length();
  book.recordCount = recordsIn(book.fileLength);
  book.issue = records.readRecord(kIssueRecord);

  auto beginsWithH = [&](long r) { return records.readRecord(r)[0] == kHeaderKind; };
  long record = kFirstPage;
  while (record <= book.recordCount) {
    ReadPage page = readPageLines(records, record, keeping);
    // The line reader can go on beyond the last record, so a missing trailer shows as a trailer
    // record greater than the count.
    page.pastEnd = page.trailerRecord > book.recordCount;
    for (long r = record + 1; r <= std::min(page.trailerRecord, book.recordCount); ++r)
      if (beginsWithH(r)) page.innerHRecords.push_back(r);
    // The records up to the next page start belong to this page.
    long next = page.trailerRecord + 1;
    // Skips to the next page start. With a trailer in record 5 and the next "H" in record 8,
    // records 6 and 7 go to this page and the walk goes on at 8.
    while (next <= book.recordCount && !beginsWithH(next)) {
      if (whole) {
        Record r = records.readRecord(next);
        page.after.append(r.begin(), r.end());
      }
      ++next;
    }
    // Bytes gathered beyond the end of the file are not part of the book.
    if (page.pastEnd) page.after.clear();
    page.lastRecord = next - 1;
    book.pages.push_back(std::move(page));
    record = next;
  }

  reading = kTitleFileName;
  if (folder.files.exists(kTitleFileName)) {
    std::unique_ptr<InputFile> titleFile = folder.files.openInput(kTitleFileName);
    FileRecords title(*titleFile);
    long titleRecords = recordsIn(titleFile->length());
    ReadPage logo = readPageLines(title, kTitlePage, keeping);
    logo.pastEnd = logo.trailerRecord > titleRecords;
    // The title file holds one page, so all records after its trailer belong to it, whatever byte
    // they begin with.
    for (long r = logo.trailerRecord + 1; whole && r <= titleRecords; ++r) {
      Record rec = title.readRecord(r);
      logo.after.append(rec.begin(), rec.end());
    }
    if (logo.pastEnd) logo.after.clear();
    // trailerRecord is the greater one when the page ran past the end of the file.
    logo.lastRecord = std::max(titleRecords, logo.trailerRecord);
    book.logo = std::move(logo);
  }
  return book;
}

}  // namespace

ReadBook readBook(BookFolder& folder, Keeping keeping) {
  std::string_view reading;
  try {
    return readBookFiles(folder, keeping, reading);
  } catch (const BasicError& e) {
    // Gives the bare error number the name of the file that was being read.
    throw UnreadableBookFile{std::string(reading), e.number};
  }
}

// Header, links and choices are each parsed in a try of their own, so that one bad part does not
// hide the others. The choices depend on the type, which is empty when the header could not be
// split.
PageFacts pageFacts(const ReadPage& page) {
  PageFacts facts;
  std::string_view trailer = trailerText(page.trailer());
  try {
    facts.header = splitHeader(page.header());
  } catch (const BasicError& e) {
    facts.headerError = e.number;
  }
  try {
    facts.links = readTrailer(trailer);
  } catch (const BasicError& e) {
    facts.linksError = e.number;
  }
  if (holdsChoiceTable(facts.type())) {
    try {
      facts.choices = readChoiceTable(trailer);
    } catch (const BasicError& e) {
      facts.choicesError = e.number;
    }
  }
  return facts;
}

// Finds only the first record of a page; a record inside a page gives -1.
int pageIndexAt(const ReadBook& book, long record) {
  for (std::size_t i = 0; i < book.pages.size(); ++i)
    if (book.pages[i].number == record) return static_cast<int>(i);
  return -1;
}

std::optional<ReadBook> readBookForCommand(BookFolder& folder, Keeping keeping) {
  try {
    return readBook(folder, keeping);
  } catch (const UnreadableBookFile& e) {
    std::cerr << escapeControls((folder.dir / e.fileName).string())
              << ": cannot be read: " << errorText(e.number) << "\n";
    return std::nullopt;
  }
}

}  // namespace larder::booktool

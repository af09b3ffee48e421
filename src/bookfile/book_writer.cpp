/*
 * Encodes pages as lines, joins the lines into streams and lays the streams out on whole records.
 * A page described in code goes through pageLines, which encodes header, body and trailer, and
 * pageStream, which ends each line. BookBuilder holds labelled pages and hands them to
 * layOutPages, which asks for every page's lines twice: once to find where pages start, once to
 * fill in the links. build then puts the issue record in front. RecordFile is a separate way to
 * place bytes at chosen records, used here for the title file.
 */
#include "bookfile/book_writer.h"

#include <stdexcept>

#include "base/replacing_file.h"
#include "bookfile/record_starts.h"

namespace larder::bookwriter {

BodyText& BodyText::text(std::string_view characters) {
  bytes_ += characters;
  return *this;
}

BodyText& BodyText::colour(std::uint8_t colourByte) {
  bytes_ += static_cast<char>(kColourCode);
  bytes_ += static_cast<char>(colourByte);
  return *this;
}

// The decoder takes the two bytes after the run code as they are, so a run can draw 0x1F or 0xFF
// as a character, which plain text cannot.
BodyText& BodyText::run(std::uint8_t count, std::uint8_t character) {
  bytes_ += static_cast<char>(kRunCode);
  bytes_ += static_cast<char>(count);
  bytes_ += static_cast<char>(character);
  return *this;
}

BodyText& BodyText::end() {
  bytes_ += static_cast<char>(kTextEnd);
  return *this;
}

Bytes headerLine(const Header& header) {
  Bytes line(1, kHeaderKind);
  for (const std::string* field :
       {&header.name, &header.field2, &header.field3, &header.type, &header.field5, &header.field6,
        &header.message, &header.target}) {
    line += *field;
    line += kFieldSeparator;
  }
  line += header.afterFields;
  return line;
}

Bytes bodyLine(const BodyText& text, char kind) {
  return Bytes(1, kind) + text.bytes();
}

// 42 in width 5 becomes three blanks and "42". A minus sign takes a place too. Refusing a number
// that is too long keeps the fields after it in their positions.
Bytes numberField(long value, int width) {
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) > width) {
    throw std::invalid_argument("number " + digits + " does not fit " + std::to_string(width) +
                                " places");
  }
  return std::string(static_cast<std::size_t>(width) - digits.size(), ' ') + digits;
}

Bytes trailerLine(const TrailerNumbers& trailer) {
  Bytes line(1, trailer.kind);
  line += numberField(trailer.serial, kTrailerSerial.width);
  line += numberField(trailer.previousPage, kTrailerPrevious.width);
  line += numberField(trailer.nextPage, kTrailerNext.width);
  line += numberField(trailer.menuPage, kTrailerMenu.width);
  if (trailer.withChoices) {
    if (trailer.choiceKeys.size() != trailer.choicePages.size()) {
      throw std::invalid_argument("choice keys and choice pages differ in number");
    }
    // The fields so far fill positions 1-19, so the count lands at 20 and the keys at 24. With 3
    // choices the keys take 24-26 and the pages 27-41. A menu page without choices still gets a
    // count of 0.
    line += numberField(static_cast<long>(trailer.choiceKeys.size()), kChoiceCount.width);
    line += trailer.choiceKeys;
    for (int page : trailer.choicePages) line += numberField(page, kChoicePageWidth);
  }
  return line;
}

Bytes pageStream(const std::vector<Bytes>& lines) {
  Bytes stream;
  for (const Bytes& line : lines) {
    stream += line;
    stream += kLineEnd;
  }
  return stream;
}

// Only ever grows the file, and by whole records, so bytes_ stays a multiple of the record length;
// record and recordCount rely on this.
void RecordFile::reserve(long records) {
  auto size = static_cast<std::size_t>(records) * kRecordLength;
  if (bytes_.size() < size) bytes_.resize(size, '\0');
}

void RecordFile::put(long record, int offset, std::string_view bytes) {
  if (record < 1 || offset < 0) throw std::invalid_argument("records count from 1");
  auto start =
      static_cast<std::size_t>(record - 1) * kRecordLength + static_cast<std::size_t>(offset);
  // Growing first makes room for the whole range, so the replace below overwrites bytes without
  // shifting any. 200 bytes at record 2, offset 10 start at byte 138 and end before 338, which
  // needs 3 records.
  reserve(static_cast<long>(recordsFor(start + bytes.size())));
  bytes_.replace(start, bytes.size(), bytes);
}

long RecordFile::putStream(long firstRecord, std::string_view stream) {
  // Matters for an empty stream: at record 3, put alone would grow the file to only 2 records, yet
  // the stream is counted as taking one.
  reserve(firstRecord);
  put(firstRecord, 0, stream);
  return recordsFor(stream.size());
}

// A record outside the file, below 1 or past the end, comes back as zeros rather than as an error.
Bytes RecordFile::record(long record) const {
  auto start = static_cast<std::size_t>(record - 1) * kRecordLength;
  if (record < 1 || start >= bytes_.size()) return Bytes(kRecordLength, '\0');
  return bytes_.substr(start, kRecordLength);
}

// Rounds up: 128 bytes take 1 record and 129 take 2. An empty stream still takes one.
long recordsFor(std::size_t streamLength) {
  if (streamLength == 0) return 1;
  return static_cast<long>((streamLength + kRecordLength - 1) / kRecordLength);
}

// Both callbacks run twice for each page and must agree with themselves: afterOf must return the
// same bytes, and linesFor a trailer of the same length, or the starts from the first pass no
// longer match the records.
LaidOutPages layOutPages(std::size_t count, const PageLinesFor& linesFor,
                         const BytesAfter& afterOf) {
  LaidOutPages laidOut;
  // First the pages are placed with their links at 0, and filler keeps "H"
  // off their inner record starts; then the links are filled in. The lines
  // keep the filler the first pass gave them: only the trailer, whose
  // numbers have fixed widths and hold no "H", is written again.
  std::vector<std::vector<Bytes>> placed;
  long record = kFirstPage;
  for (std::size_t i = 0; i < count; ++i) {
    std::vector<Bytes> lines = linesFor(i, {});
    Bytes after = afterOf(i);
    try {
      keepHOffRecordStarts(lines, after);
    } catch (const std::invalid_argument& e) {
      // Adds the page's index to the reason. Errors thrown by linesFor itself, such as an unknown
      // label, are raised outside this try and pass through unchanged.
      throw PageLayoutError(i, e.what());
    }
    laidOut.starts.push_back(record);
    // A page at record 2 whose bytes number 300 takes records 2-4, so the next page starts at 5.
    // The last record used is therefore record - 1.
    record += recordsFor(pageStream(lines).size() + after.size());
    if (record - 1 > kLastAddressableRecord)
      throw PageLayoutError(i,
                            "the book grows past record " + std::to_string(kLastAddressableRecord));
    placed.push_back(std::move(lines));
  }
  for (std::size_t i = 0; i < count; ++i) {
    std::vector<Bytes> numbered = linesFor(i, laidOut.starts);
    std::vector<Bytes>& lines = placed[i];
    // Taking all of the numbered lines would lose the filler that the first pass put into the
    // placed ones.
    if (!numbered.empty() && !lines.empty()) lines.back() = std::move(numbered.back());
    Bytes stream = pageStream(lines) + afterOf(i);
    // Padding to whole records makes the next page begin exactly at the start recorded for it.
    stream.resize(static_cast<std::size_t>(recordsFor(stream.size())) * kRecordLength, '\0');
    laidOut.records += stream;
  }
  return laidOut;
}

// Title, number and contents page fill the first 26 bytes. The rest is padded with blanks, unlike
// page records, which are padded with zeros.
Bytes issueRecord(const Issue& issue) {
  auto titleWidth = static_cast<std::size_t>(kIssueTitle.width);
  Bytes record = issue.title.substr(0, titleWidth);
  record.resize(titleWidth, ' ');
  record += numberField(issue.number, kIssueNumber.width);
  record += numberField(issue.contentsPage, kIssueContents.width);
  record.resize(kRecordLength, ' ');
  return record;
}

Page& Page::type(std::string_view pageType) {
  header.type = pageType;
  return *this;
}

Page& Page::name(std::string_view pageName) {
  header.name = pageName;
  return *this;
}

Page& Page::message(std::string_view text) {
  header.message = text;
  return *this;
}

Page& Page::target(std::string_view text) {
  header.target = text;
  return *this;
}

Page& Page::line(const BodyText& text, char kind) {
  lines.push_back(bodyLine(text, kind));
  return *this;
}

Page& Page::rawLine(Bytes bytes) {
  lines.push_back(std::move(bytes));
  return *this;
}

Page& Page::links(Link previousPage, Link nextPage, Link menuPage) {
  previous = std::move(previousPage);
  next = std::move(nextPage);
  menu = std::move(menuPage);
  return *this;
}

Page& Page::choice(char key, Link page) {
  choices.push_back({key, std::move(page)});
  return *this;
}

namespace {

using Numbers = std::map<std::string, int, std::less<>>;

// A label takes precedence over the number; a default Link has neither and gives 0, meaning no
// link.
int resolve(const Link& link, const Numbers& numbers) {
  if (link.label.empty()) return link.number;
  auto it = numbers.find(link.label);
  if (it == numbers.end()) throw std::invalid_argument("no page is labelled " + link.label);
  return it->second;
}

}  // namespace

// Every link is resolved on each call, so a label missing from numbers throws even while pages are
// only being placed. Choices are resolved on all page types, though written only on menu pages.
std::vector<Bytes> pageLines(const Page& page, const Numbers& numbers) {
  std::vector<Bytes> lines;
  lines.push_back(headerLine(page.header));
  lines.insert(lines.end(), page.lines.begin(), page.lines.end());
  TrailerNumbers trailer;
  trailer.kind = page.trailerKind;
  trailer.serial = page.trailerSerial;
  trailer.previousPage = resolve(page.previous, numbers);
  trailer.nextPage = resolve(page.next, numbers);
  trailer.menuPage = resolve(page.menu, numbers);
  trailer.withChoices = holdsChoiceTable(page.header.type);
  for (const Choice& c : page.choices) {
    trailer.choiceKeys += c.key;
    trailer.choicePages.push_back(resolve(c.page, numbers));
  }
  lines.push_back(trailerLine(trailer));
  return lines;
}

BookBuilder& BookBuilder::title(std::string_view text, int number) {
  title_ = text;
  titleNumber_ = number;
  return *this;
}

BookBuilder& BookBuilder::contents(Link page) {
  contents_ = std::move(page);
  return *this;
}

// Labels are the keys of the number map, so a second page with the same label would take over the
// first one's links. The empty label counts as a label here.
Page& BookBuilder::page(std::string label) {
  for (const Page& p : pages_) {
    if (p.label == label) throw std::invalid_argument("two pages are labelled " + label);
  }
  pages_.push_back(Page{});
  pages_.back().label = std::move(label);
  return pages_.back();
}

LaidOutPages BookBuilder::layout() const {
  return layOutPages(
      pages_.size(),
      [&](std::size_t i, const std::vector<long>& starts) {
        return pageLines(pages_[i], numbers(starts));
      },
      [](std::size_t) { return Bytes(); });
}

// Every label's page number; all 0 while the pages are being placed.
Numbers BookBuilder::numbers(const std::vector<long>& starts) const {
  Numbers numbers;
  for (std::size_t i = 0; i < pages_.size(); ++i)
    numbers[pages_[i].label] = starts.empty() ? 0 : static_cast<int>(starts[i]);
  return numbers;
}

int BookBuilder::pageNumber(std::string_view label) const {
  // Lays out the whole book again on each call, so the answer reflects the pages as they are now
  // and can change when more are edited. The local variable hides the method, hence this->.
  Numbers numbers = this->numbers(layout().starts);
  auto it = numbers.find(label);
  if (it == numbers.end()) throw std::invalid_argument("no page is labelled " + std::string(label));
  return it->second;
}

int BookBuilder::contentsPageNumber() const {
  return resolve(contents_, numbers(layout().starts));
}

// The issue record is exactly one record long, so the laid-out pages after it begin at record 2,
// the number their starts were counted from.
Bytes BookBuilder::build() const {
  LaidOutPages pages = layout();
  Bytes issue = issueRecord({title_, titleNumber_, resolve(contents_, numbers(pages.starts))});
  return issue + pages.records;
}

// With no labels to look up, any labelled link throws. The page bypasses layOutPages, so no filler
// is added.
Bytes titleFile(const Page& page) {
  RecordFile file;
  file.putStream(1, pageStream(pageLines(page, {})));
  return file.bytes();
}

void writeFile(const std::filesystem::path& folder, std::string_view name, std::string_view bytes) {
  replaceFile(folder / name, bytes);
}

void writeBook(const std::filesystem::path& folder, const BookBuilder& book,
               const std::optional<Page>& titlePage) {
  // The book is built in full before the file is replaced, so a layout or label error leaves an
  // existing ISSUE as it was.
  writeFile(folder, kBookFileName, book.build());
  if (titlePage) writeFile(folder, kTitleFileName, titleFile(*titlePage));
}

}  // namespace larder::bookwriter

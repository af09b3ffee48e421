/*
 * Builds the bytes of a book from pages that refer to each other by label. Page collects a header,
 * encoded lines and links; BookBuilder holds the pages and works out at which record each one
 * starts, since a page's number is its first record. Links can be written only once those numbers
 * are known, so the pages are encoded with trial numbers first and with the settled ones last.
 * RecordFile then lays the streams out on record boundaries, with the issue record first and the
 * pages from record 2.
 */
#include "bookwriter/book_writer.h"

#include <fstream>
#include <stdexcept>

namespace larder::bookwriter {

// Each call adds to the end and returns the same object, so chained calls give the bytes in the
// order written.
BodyText& BodyText::text(std::string_view characters) {
  bytes_ += characters;
  return *this;
}

BodyText& BodyText::colour(std::uint8_t colourByte) {
  bytes_ += kColourCode;
  bytes_ += static_cast<char>(colourByte);
  return *this;
}

BodyText& BodyText::run(std::uint8_t count, std::uint8_t character) {
  bytes_ += kRunCode;
  bytes_ += static_cast<char>(count);
  bytes_ += static_cast<char>(character);
  return *this;
}

// The end code is not added by bodyLine, so a line has it only where the caller asks for it.
BodyText& BodyText::end() {
  bytes_ += kTextEnd;
  return *this;
}

// Every field is followed by a separator, the last and the empty ones too, so a field is known by
// its position.
Bytes headerLine(const Header& header) {
  Bytes line = "H";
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

// Pads on the left: 42 in 5 places is three blanks and 42. A minus sign takes a place. A number
// too wide throws, because it would shift every field after it.
Bytes numberField(long value, int width) {
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) > width) {
    throw std::invalid_argument("number " + digits + " does not fit " + std::to_string(width) +
                                " places");
  }
  return std::string(static_cast<std::size_t>(width) - digits.size(), ' ') + digits;
}

// The kind and four numbers make 1 + 4 + 5 + 5 + 5 = 20 bytes. Two choices add a count of 4, two
// key bytes and two pages of 5, which gives 36.
Bytes trailerLine(const TrailerNumbers& trailer) {
  Bytes line(1, trailer.kind);
  line += numberField(trailer.number, 4);
  line += numberField(trailer.previousPage, 5);
  line += numberField(trailer.nextPage, 5);
  line += numberField(trailer.menuPage, 5);
  if (trailer.withChoices) {
    // One count is written for both lists, so they must be equally long.
    if (trailer.choiceKeys.size() != trailer.choicePages.size()) {
      throw std::invalid_argument("choice keys and choice pages differ in number");
    }
    line += numberField(static_cast<long>(trailer.choiceKeys.size()), 4);
    line += trailer.choiceKeys;
    for (int page : trailer.choicePages) line += numberField(page, 5);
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

// Only ever grows the file; a smaller number changes nothing. New records are filled with zeros.
void RecordFile::reserve(long records) {
  auto size = static_cast<std::size_t>(records) * kRecordBytes;
  if (bytes_.size() < size) bytes_.resize(size, '\0');
}

void RecordFile::put(long record, int offset, std::string_view bytes) {
  if (record < 1 || offset < 0) throw std::invalid_argument("records count from 1");
  auto start =
      static_cast<std::size_t>(record - 1) * kRecordBytes + static_cast<std::size_t>(offset);
  // Whole records are made first: replace throws when start lies past the end, and the file's
  // length must stay a multiple of the record size. Bytes longer than a record run on into the
  // next ones.
  reserve(static_cast<long>(recordsFor(start + bytes.size())));
  bytes_.replace(start, bytes.size(), bytes);
}

long RecordFile::putStream(long firstRecord, std::string_view stream) {
  // An empty stream still owns one record, which put would not make, as it counts only up to the
  // start of the empty text.
  reserve(firstRecord);
  put(firstRecord, 0, stream);
  return recordsFor(stream.size());
}

Bytes RecordFile::record(long record) const {
  auto start = static_cast<std::size_t>(record - 1) * kRecordBytes;
  // A record outside the file reads as zeros. For record 0 the start above wraps round, but the
  // first test catches it before it is used.
  if (record < 1 || start >= bytes_.size()) return Bytes(kRecordBytes, '\0');
  return bytes_.substr(start, kRecordBytes);
}

// Rounds up: one byte more than a full record takes two. An empty stream counts as one, so that no
// two streams start at the same record.
long recordsFor(std::size_t streamLength) {
  if (streamLength == 0) return 1;
  return static_cast<long>((streamLength + kRecordBytes - 1) / kRecordBytes);
}

// Steps by the same count that putStream fills, so streams put at these starts do not overlap.
std::vector<long> placeStreams(const std::vector<Bytes>& streams, long firstRecord) {
  std::vector<long> starts;
  long record = firstRecord;
  for (const Bytes& stream : streams) {
    starts.push_back(record);
    record += recordsFor(stream.size());
  }
  return starts;
}

Bytes issueRecord(const Issue& issue) {
  // The title is cut or padded to exactly 16 bytes, which puts the number at byte 16 and the
  // contents page at 21. The rest of this record is blanks, not zeros.
  Bytes record = issue.title.substr(0, 16);
  record.resize(16, ' ');
  record += numberField(issue.number, 5);
  record += numberField(issue.contentsPage, 5);
  record.resize(kRecordBytes, ' ');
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

// The text is encoded at once, so changing it afterwards does not alter the page.
Page& Page::line(const BodyText& text, char kind) {
  lines.push_back(bodyLine(text, kind));
  return *this;
}

// The bytes go in as they are, with no kind byte in front; pageStream still adds the line end.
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

int resolve(const Link& link, const Numbers& numbers) {
  // A link with a label is looked up, and its number is then ignored. Without one the number is
  // used as given, whether or not a page starts there.
  if (link.label.empty()) return link.number;
  auto it = numbers.find(link.label);
  if (it == numbers.end()) throw std::invalid_argument("no page is labelled " + link.label);
  return it->second;
}

}  // namespace

std::vector<Bytes> pageLines(const Page& page, const Numbers& numbers) {
  std::vector<Bytes> lines;
  lines.push_back(headerLine(page.header));
  lines.insert(lines.end(), page.lines.begin(), page.lines.end());
  TrailerNumbers trailer;
  trailer.kind = page.trailerKind;
  trailer.number = page.trailerNumber;
  trailer.previousPage = resolve(page.previous, numbers);
  trailer.nextPage = resolve(page.next, numbers);
  trailer.menuPage = resolve(page.menu, numbers);
  // Choices are written only for pages of type S. On other pages their labels are still resolved,
  // so an unknown one throws there too.
  trailer.withChoices = page.header.type == "S";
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

Page& BookBuilder::page(std::string label) {
  for (const Page& p : pages_) {
    // Labels are the keys of the layout, where a second page would replace the first. The empty
    // label counts as well, so at most one page can go without.
    if (p.label == label) throw std::invalid_argument("two pages are labelled " + label);
  }
  pages_.push_back(Page{});
  pages_.back().label = std::move(label);
  return pages_.back();
}

std::vector<Bytes> BookBuilder::encode(const Numbers& numbers) const {
  std::vector<Bytes> streams;
  for (const Page& p : pages_) streams.push_back(pageStream(pageLines(p, numbers)));
  return streams;
}

Numbers BookBuilder::layout() const {
  // The numbers fill fixed-width fields, so a page's length does not depend
  // on them; still the layout is repeated until it settles, so that a layout
  // rule looking at the bytes of the records may move pages.
  Numbers numbers;
  // Every label needs some number before the first round, or resolve would throw on it.
  for (const Page& p : pages_) numbers[p.label] = 0;
  for (int round = 0; round < 8; ++round) {
    std::vector<long> starts = placeStreams(encode(numbers), 2);
    Numbers placed;
    for (std::size_t i = 0; i < pages_.size(); ++i) {
      // The limit also keeps page numbers within the five places of their trailer fields.
      if (starts[i] > 32767) throw std::invalid_argument("the book has more than 32767 records");
      placed[pages_[i].label] = static_cast<int>(starts[i]);
    }
    // The layout has settled when pages encoded with these numbers start at these same numbers.
    // Normally the first round replaces the zeros and the second confirms the result; a book
    // without pages is settled at once.
    if (placed == numbers) return numbers;
    numbers = std::move(placed);
  }
  throw std::logic_error("the page layout does not settle");
}

int BookBuilder::pageNumber(std::string_view label) const {
  // The layout is worked out anew on each call, so the answer holds only until a page is added or
  // changed.
  Numbers numbers = layout();
  auto it = numbers.find(label);
  if (it == numbers.end()) throw std::invalid_argument("no page is labelled " + std::string(label));
  return it->second;
}

int BookBuilder::contentsPageNumber() const {
  return resolve(contents_, layout());
}

Bytes BookBuilder::build() const {
  Numbers numbers = layout();
  std::vector<Bytes> streams = encode(numbers);
  // Must start at 2 as layout does, or the links in the streams would point to the wrong records.
  std::vector<long> starts = placeStreams(streams, 2);
  RecordFile file;
  file.put(1, 0, issueRecord({title_, titleNumber_, resolve(contents_, numbers)}));
  for (std::size_t i = 0; i < streams.size(); ++i) file.putStream(starts[i], streams[i]);
  return file.bytes();
}

Bytes titleFile(const Page& page) {
  RecordFile file;
  // There is no table of numbers here, so a link with a label throws; a title page may link by
  // number only.
  file.putStream(1, pageStream(pageLines(page, {})));
  return file.bytes();
}

void writeFile(const std::filesystem::path& folder, std::string_view name, std::string_view bytes) {
  std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + (folder / name).string());
}

void writeBook(const std::filesystem::path& folder, const BookBuilder& book,
               const std::optional<Page>& titlePage) {
  writeFile(folder, "ISSUE", book.build());
  // Without a title page no LOGO.2 is written, and one already in the folder stays.
  if (titlePage) writeFile(folder, "LOGO.2", titleFile(*titlePage));
}

}  // namespace larder::bookwriter

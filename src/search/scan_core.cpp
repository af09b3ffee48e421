#include "search/scan_core.h"

#include <string.h>

#include <algorithm>
#include <cmath>

#include "console/error.h"

namespace larder {

namespace {

constexpr std::int64_t kRecordBytes = 128;
// The book is read in blocks of this many bytes.
constexpr std::size_t kReadBlock = 256 * 1024;

bool occursIn(std::span<const std::uint8_t> text, std::string_view form) {
  if (form.empty()) return true;
  return memmem(text.data(), text.size(), form.data(), form.size()) != nullptr;
}

std::int64_t offsetOf(const PageScan& scan, int record) {
  return (static_cast<std::int64_t>(record) - scan.book.firstRecord) * kRecordBytes;
}

std::size_t pageCount(const PageScan& scan) {
  return scan.pageStarts.size() - 1;
}

std::span<const std::uint8_t> textOfPage(const PageScan& scan, std::size_t page) {
  auto from = static_cast<std::size_t>(offsetOf(scan, scan.pageStarts[page]));
  auto to = static_cast<std::size_t>(offsetOf(scan, scan.pageStarts[page + 1]));
  return std::span(scan.book.bytes).subspan(from, to - from);
}

// The page whose records hold the byte at that offset of the book text.
std::size_t pageAt(const PageScan& scan, std::size_t offset) {
  int record = scan.book.firstRecord + static_cast<int>(offset / kRecordBytes);
  auto it = std::upper_bound(scan.pageStarts.begin(), scan.pageStarts.end(), record);
  return static_cast<std::size_t>(it - scan.pageStarts.begin()) - 1;
}

bool isFormAt(const PageScan& scan, const SearchTerm& term, std::size_t pos) {
  const std::uint8_t* at = scan.book.bytes.data() + pos;
  std::size_t n = term.upper.size();
  return memcmp(at, term.upper.data(), n) == 0 || memcmp(at, term.lower.data(), n) == 0 ||
         memcmp(at, term.capitalised.data(), n) == 0;
}

// The offset of the term's first occurrence in one of its forms from `from`
// up to `to` that lies inside one page, or npos. An occurrence that runs
// into the next page does not count, and neither does any later one that
// starts in the same page.
std::size_t findTerm(const PageScan& scan, std::size_t term, std::size_t from, std::size_t to) {
  const SearchTerm& t = scan.terms[term];
  const std::uint8_t* folded = scan.folded.data();
  const std::size_t n = t.lower.size();
  for (std::size_t at = from; at < to;) {
    const void* hit = memmem(folded + at, to - at, t.lower.data(), n);
    if (!hit) break;
    auto pos = static_cast<std::size_t>(static_cast<const std::uint8_t*>(hit) - folded);
    auto end = static_cast<std::size_t>(offsetOf(scan, scan.pageStarts[pageAt(scan, pos) + 1]));
    if (pos + n > end) {
      at = end;
    } else if (isFormAt(scan, t, pos)) {
      return pos;
    } else {
      at = pos + 1;
    }
  }
  return std::string::npos;
}

// The first page from `from` on that holds the term, or pageCount when none
// does.
std::size_t nextPageHolding(PageScan& scan, std::size_t term, std::size_t from) {
  auto offset = static_cast<std::size_t>(offsetOf(scan, scan.pageStarts[from]));
  PageScan::Ahead& a = scan.ahead[term];
  if (!(a.known && offset >= a.from && (a.at == std::string::npos || a.at >= offset))) {
    a = {true, offset, findTerm(scan, term, offset, scan.folded.size())};
  }
  return a.at == std::string::npos ? pageCount(scan) : pageAt(scan, a.at);
}

// Whether the page under examination holds the term. What is known of the
// term ahead answers without a search; otherwise only the page is searched.
bool holdsTerm(PageScan& scan, std::size_t term) {
  if (scan.alwaysHeld[term]) return true;
  auto start = static_cast<std::size_t>(offsetOf(scan, scan.pageStarts[scan.page]));
  auto end = static_cast<std::size_t>(offsetOf(scan, scan.pageStarts[scan.page + 1]));
  PageScan::Ahead& a = scan.ahead[term];
  if (a.known && a.from <= start && (a.at == std::string::npos || a.at >= start)) {
    return a.at != std::string::npos && a.at < end;
  }
  std::size_t pos = findTerm(scan, term, start, end);
  if (pos == std::string::npos) return false;
  a = {true, start, pos};
  return true;
}

}  // namespace

int addressableRecords(std::int64_t fileLength) {
  if (fileLength <= 0) return 0;
  return static_cast<int>(
      std::min<std::int64_t>(fileLength / kRecordBytes, kLastAddressableRecord));
}

long progressFigure(int scanRecord, std::int64_t fileLength) {
  if (fileLength <= 0) return 0;
  return static_cast<long>(
      std::floor(static_cast<double>(scanRecord) / static_cast<double>(fileLength) * 12800.0));
}

bool startsPage(std::span<const std::uint8_t> record) {
  return !record.empty() && record[0] == 'H';
}

char searchPageType(std::span<const std::uint8_t> pageText, char separator) {
  const void* sep = memchr(pageText.data(), static_cast<unsigned char>(separator), pageText.size());
  std::size_t at = 4;
  if (sep)
    at = static_cast<std::size_t>(static_cast<const std::uint8_t*>(sep) - pageText.data()) + 5;
  return at < pageText.size() ? static_cast<char>(pageText[at]) : '\0';
}

bool isIndexPage(std::span<const std::uint8_t> pageText) {
  static constexpr std::string_view kIndex = "HINDEX";
  return pageText.size() >= kIndex.size() &&
         std::equal(kIndex.begin(), kIndex.end(), pageText.begin());
}

bool pageHoldsTerm(std::span<const std::uint8_t> pageText, const SearchTerm& term) {
  return occursIn(pageText, term.upper) || occursIn(pageText, term.lower) ||
         occursIn(pageText, term.capitalised);
}

bool pageHoldsTerms(std::span<const std::uint8_t> pageText, std::span<const SearchTerm> terms) {
  return std::all_of(terms.begin(), terms.end(),
                     [&](const SearchTerm& t) { return pageHoldsTerm(pageText, t); });
}

bool isHitPage(std::span<const std::uint8_t> pageText, std::span<const SearchTerm> terms,
               std::string_view types) {
  char type = searchPageType(pageText);
  return pageHoldsTerms(pageText, terms) && type != '\0' &&
         types.find(type) != std::string_view::npos && !isIndexPage(pageText);
}

BookText bookTextFromBytes(std::span<const std::uint8_t> file, int firstRecord) {
  if (firstRecord < 1) throw BasicError(kBadRecordNumber);
  BookText book;
  book.firstRecord = firstRecord;
  book.fileLength = static_cast<std::int64_t>(file.size());
  book.lastRecord = addressableRecords(book.fileLength);
  if (book.lastRecord >= firstRecord) {
    auto from = static_cast<std::size_t>((firstRecord - 1) * kRecordBytes);
    auto to = static_cast<std::size_t>(book.lastRecord * kRecordBytes);
    book.bytes.assign(file.begin() + static_cast<std::ptrdiff_t>(from),
                      file.begin() + static_cast<std::ptrdiff_t>(to));
  }
  return book;
}

BookText readBookText(InputFile& file, int firstRecord) {
  if (firstRecord < 1) throw BasicError(kBadRecordNumber);
  BookText book;
  book.firstRecord = firstRecord;
  book.fileLength = file.length();
  book.lastRecord = addressableRecords(book.fileLength);
  if (book.lastRecord < firstRecord) return book;
  std::int64_t start = (firstRecord - 1) * kRecordBytes;
  book.bytes.resize(static_cast<std::size_t>((book.lastRecord - firstRecord + 1) * kRecordBytes));
  // Bytes the file no longer has read as zeros, as records past its end do.
  for (std::size_t done = 0; done < book.bytes.size();) {
    std::size_t want = std::min(kReadBlock, book.bytes.size() - done);
    std::size_t got = file.readAt(start + static_cast<std::int64_t>(done),
                                  std::span(book.bytes).subspan(done, want));
    if (got == 0) break;
    done += got;
  }
  return book;
}

PageScan beginScan(BookText book, std::vector<SearchTerm> terms, std::string types) {
  PageScan scan;
  scan.book = std::move(book);
  scan.terms = std::move(terms);
  scan.types = std::move(types);
  for (const SearchTerm& t : scan.terms) {
    scan.alwaysHeld.push_back(t.upper.empty() || t.lower.empty() || t.capitalised.empty());
    scan.ahead.emplace_back();
    scan.order.push_back(scan.order.size());
  }
  // Written without a branch, so that the compiler does it many bytes at once.
  scan.folded.resize(scan.book.bytes.size());
  std::transform(
      scan.book.bytes.begin(), scan.book.bytes.end(), scan.folded.begin(), [](std::uint8_t c) {
        return static_cast<std::uint8_t>(c + (static_cast<std::uint8_t>(c - 'A') < 26) * 32);
      });
  const BookText& b = scan.book;
  if (b.lastRecord >= b.firstRecord) {
    scan.pageStarts.push_back(b.firstRecord);
    for (int r = b.firstRecord + 1; r <= b.lastRecord; ++r) {
      if (b.bytes[static_cast<std::size_t>(offsetOf(scan, r))] == 'H') scan.pageStarts.push_back(r);
    }
  }
  scan.pageStarts.push_back(std::max(b.lastRecord, b.firstRecord - 1) + 1);
  return scan;
}

bool hasPages(const PageScan& scan) {
  return pageCount(scan) > 0;
}

int pageRecord(const PageScan& scan) {
  return scan.pageStarts[scan.page];
}

int followingRecord(const PageScan& scan) {
  return scan.pageStarts[std::min(scan.page + 1, pageCount(scan))];
}

std::span<const std::uint8_t> pageText(const PageScan& scan) {
  return textOfPage(scan, scan.page);
}

ScanStep scanStep(PageScan& scan) {
  if (!hasPages(scan)) return {ScanResult::kEnd, 0};
  const std::size_t last = pageCount(scan) - 1;
  if (scan.afterHit) {
    scan.afterHit = false;
    if (scan.page == last) return {ScanResult::kEnd, 0};
    ++scan.page;
    scan.term = 0;
    return {ScanResult::kGoingOn, 0};
  }
  std::span<const std::uint8_t> text = textOfPage(scan, scan.page);
  if (scan.term < scan.terms.size()) {
    std::size_t t = scan.order[scan.term];
    if (holdsTerm(scan, t)) {
      ++scan.term;
      return {ScanResult::kGoingOn, 0};
    }
    std::rotate(scan.order.begin(), scan.order.begin() + static_cast<std::ptrdiff_t>(scan.term),
                scan.order.begin() + static_cast<std::ptrdiff_t>(scan.term) + 1);
    // No page before the next one that holds this term can be a hit.
    std::size_t next =
        scan.page == last ? pageCount(scan) : nextPageHolding(scan, t, scan.page + 1);
    scan.term = 0;
    if (next == pageCount(scan)) {
      int progress = scan.page < last ? scan.pageStarts[last] : 0;
      scan.page = last;
      return {ScanResult::kEnd, progress};
    }
    scan.page = next;
    return {ScanResult::kGoingOn, scan.pageStarts[next]};
  }
  char type = searchPageType(text);
  if (type != '\0' && scan.types.find(type) != std::string::npos && !isIndexPage(text)) {
    scan.afterHit = true;
    return {ScanResult::kHit, 0};
  }
  scan.term = 0;
  if (scan.page == last) return {ScanResult::kEnd, 0};
  ++scan.page;
  return {ScanResult::kGoingOn, scan.pageStarts[scan.page]};
}

std::vector<int> findHitPages(BookText book, std::vector<SearchTerm> terms, std::string types) {
  PageScan scan = beginScan(std::move(book), std::move(terms), std::move(types));
  std::vector<int> hits;
  for (;;) {
    ScanStep step = scanStep(scan);
    if (step.result == ScanResult::kHit) hits.push_back(pageRecord(scan));
    if (step.result == ScanResult::kEnd) return hits;
  }
}

}  // namespace larder

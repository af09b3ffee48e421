#include "search/scan_core.h"

#include <string.h>

#include <algorithm>
#include <cmath>
#include <limits>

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

// The first page from `from` on that holds the term, or pageCount when none
// does. Each form is looked for in the rest of the book at once; an
// occurrence that runs into the next page does not count. Once a page is
// known, later forms are looked for only up to its end.
std::size_t nextPageHolding(const PageScan& scan, std::size_t term, std::size_t from) {
  const std::vector<std::uint8_t>& bytes = scan.book.bytes;
  std::size_t best = pageCount(scan);
  std::size_t limit = bytes.size();
  for (const std::string& form : scan.forms[term]) {
    auto at = static_cast<std::size_t>(offsetOf(scan, scan.pageStarts[from]));
    while (at < limit) {
      const void* hit = memmem(bytes.data() + at, limit - at, form.data(), form.size());
      if (!hit) break;
      auto pos = static_cast<std::size_t>(static_cast<const std::uint8_t*>(hit) - bytes.data());
      std::size_t page = pageAt(scan, pos);
      auto end = static_cast<std::size_t>(offsetOf(scan, scan.pageStarts[page + 1]));
      if (pos + form.size() <= end) {
        best = page;
        limit = end;
        break;
      }
      // Any later occurrence that starts in this page runs past its end too.
      at = end;
    }
  }
  return best;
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
    std::vector<std::string> forms;
    bool always = false;
    for (const std::string* form : {&t.upper, &t.lower, &t.capitalised}) {
      if (form->empty()) always = true;
      if (std::find(forms.begin(), forms.end(), *form) == forms.end()) forms.push_back(*form);
    }
    if (always) forms.clear();
    scan.forms.push_back(std::move(forms));
    scan.alwaysHeld.push_back(always);
  }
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
  std::size_t last = pageCount(scan) - 1;
  if (!hasPages(scan)) return {ScanResult::kEnd, 0};
  if (scan.afterHit) {
    scan.afterHit = false;
    if (scan.page == last) return {ScanResult::kEnd, 0};
    ++scan.page;
    scan.term = 0;
    return {ScanResult::kGoingOn, 0};
  }
  std::span<const std::uint8_t> text = textOfPage(scan, scan.page);
  if (scan.term < scan.terms.size()) {
    std::size_t t = scan.term;
    if (scan.alwaysHeld[t] || pageHoldsTerm(text, scan.terms[t])) {
      ++scan.term;
      return {ScanResult::kGoingOn, 0};
    }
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

#include "search/scan_core.h"

#include <string.h>

#include <algorithm>
#include <cmath>

#include "base/error.h"

namespace larder {

namespace {

constexpr std::size_t kRecordBytes = kRecordLength;
constexpr std::size_t kNone = std::string::npos;

bool occursIn(std::span<const std::uint8_t> text, std::string_view form) {
  if (form.empty()) return true;
  return memmem(text.data(), text.size(), form.data(), form.size()) != nullptr;
}

// Byte offsets count from the scan's first record.
std::size_t offsetOf(const PageScan& scan, int record) {
  return static_cast<std::size_t>(record - scan.firstRecord) * kRecordBytes;
}

// Where an offset lies in the window.
std::size_t inWindow(const PageScan& scan, std::size_t offset) {
  return offset - offsetOf(scan, scan.windowRecord);
}

bool loadedAll(const PageScan& scan) {
  return scan.loadedTo >= scan.lastRecord;
}

// A page is read whole once the next page's start, or the end, has been read.
bool complete(const PageScan& scan, std::size_t page) {
  return page + 1 < scan.pageStarts.size() || loadedAll(scan);
}

bool isLastPage(const PageScan& scan, std::size_t page) {
  return loadedAll(scan) && page + 1 == scan.pageStarts.size();
}

int endRecord(const PageScan& scan, std::size_t page) {
  return page + 1 < scan.pageStarts.size() ? scan.pageStarts[page + 1] : scan.lastRecord + 1;
}

// The page whose records hold the byte at that offset. The places asked
// about lie at or after the page under examination, and mostly within a
// few pages of it: the search gallops on from there.
std::size_t pageAt(const PageScan& scan, std::size_t offset) {
  const int record = scan.firstRecord + static_cast<int>(offset / kRecordBytes);
  const std::vector<int>& starts = scan.pageStarts;
  std::size_t below = scan.page;  // a page that starts at or before the record
  if (starts[below] > record) below = 0;
  std::size_t step = 1;
  std::size_t past = below + 1;  // a page that starts after it, or the end
  while (past < starts.size() && starts[past] <= record) {
    below = past;
    step *= 2;
    past = below + step;
  }
  past = std::min(past, starts.size());
  auto it = std::upper_bound(starts.begin() + static_cast<std::ptrdiff_t>(below) + 1,
                             starts.begin() + static_cast<std::ptrdiff_t>(past), record);
  return static_cast<std::size_t>(it - starts.begin()) - 1;
}

// Drops what lies before the page under examination and reads the next
// block of records after it.
void readBlock(PageScan& scan) {
  const int keepFrom = scan.pageStarts[scan.page];
  const std::size_t drop = static_cast<std::size_t>(keepFrom - scan.windowRecord) * kRecordBytes;
  scan.window.erase(scan.window.begin(), scan.window.begin() + static_cast<std::ptrdiff_t>(drop));
  scan.windowRecord = keepFrom;

  const int first = scan.loadedTo + 1;
  const int count = std::min(scan.nextBlockRecords, scan.lastRecord - scan.loadedTo);
  scan.nextBlockRecords = std::min(2 * scan.nextBlockRecords, scan.blockRecords);
  const std::size_t at = scan.window.size();
  scan.window.resize(at + static_cast<std::size_t>(count) * kRecordBytes);
  std::span<std::uint8_t> block = std::span(scan.window).subspan(at);
  std::size_t done = 0;
  while (done < block.size()) {
    std::size_t got = scan.file->readAt(
        static_cast<std::int64_t>((static_cast<std::size_t>(first) - 1) * kRecordBytes + done),
        block.subspan(done));
    if (got == 0) break;
    done += got;
  }
  // Bytes the file no longer has read as zeros, as records past its end do.
  std::fill(block.begin() + static_cast<std::ptrdiff_t>(done), block.end(), std::uint8_t{0});
  for (int r = std::max(first, scan.firstRecord + 1); r < first + count; ++r) {
    if (startsPage(block.subspan(static_cast<std::size_t>(r - first) * kRecordBytes))) {
      scan.pageStarts.push_back(r);
    }
  }
  scan.loadedTo = first + count - 1;
}

void readWhole(PageScan& scan, std::size_t page) {
  while (!complete(scan, page)) readBlock(scan);
}

bool isFormAt(const PageScan& scan, const SearchTerm& term, std::size_t offset) {
  const std::uint8_t* at = scan.window.data() + inWindow(scan, offset);
  // The forms are short: one pass over the bytes compares all three.
  bool upper = true, lower = true, capitalised = true;
  for (std::size_t i = 0; i < term.upper.size(); ++i) {
    const char c = static_cast<char>(at[i]);
    upper &= c == term.upper[i];
    lower &= c == term.lower[i];
    capitalised &= c == term.capitalised[i];
  }
  return upper || lower || capitalised;
}

// The offset of the term's first occurrence in one of its forms that lies
// inside one page, among those wholly within [from, to), or kNone; `to` is
// the start of a page read whole, or the end. All three forms read as the
// lower form once A-Z are taken as small, so that one search finds them all.
std::size_t findTerm(const PageScan& scan, std::size_t term, std::size_t from, std::size_t to) {
  const SearchTerm& t = scan.terms[term];
  const std::size_t n = t.lower.size();
  const std::size_t base = offsetOf(scan, scan.windowRecord);
  const std::uint8_t* w = scan.window.data();
  for (std::size_t at = from; at < to;) {
    const std::size_t found = findFolded(w + (at - base), to - at, scan.foldedForms[term]);
    if (found == to - at) break;
    const std::size_t pos = at + found;
    const std::size_t end = offsetOf(scan, endRecord(scan, pageAt(scan, pos)));
    if (pos + n > end) {
      at = end;  // every later one that starts in this page runs out of it too
    } else if (isFormAt(scan, t, pos)) {
      return pos;
    } else {
      at = pos + 1;
    }
  }
  return kNone;
}

// The first occurrence from `from` on that starts before `to`, as findTerm,
// answered from what is known ahead where it can be.
std::size_t findAhead(PageScan& scan, std::size_t term, std::size_t from, std::size_t to) {
  PageScan::Ahead& a = scan.ahead[term];
  std::size_t searchFrom = from;
  if (a.known && from >= a.from) {
    if (a.at != kNone && a.at >= from) return a.at;
    if (a.at == kNone && to <= a.to) return kNone;
    if (a.at == kNone) searchFrom = std::max(from, a.to);
  }
  std::size_t at = findTerm(scan, term, searchFrom, to);
  a = {true, from, to, at};
  return at;
}

// The end of the pages read whole: the start of the last page found, or the
// end of the book once it is all read.
std::size_t readWholeTo(const PageScan& scan) {
  return loadedAll(scan) ? offsetOf(scan, scan.lastRecord + 1)
                         : offsetOf(scan, scan.pageStarts.back());
}

// Where to go on when the page before `from` lacks the term: the first page
// from `from` on that holds it, or, when the book is not read that far yet,
// the first page not read whole (not known to hold it); kNone when no page
// does.
struct Leap {
  std::size_t page = kNone;
  bool holdsTerm = false;
};

Leap leap(PageScan& scan, std::size_t term, std::size_t from) {
  const std::size_t lastKnown = scan.pageStarts.size() - 1;
  const std::size_t to = readWholeTo(scan);
  const std::size_t start = offsetOf(scan, scan.pageStarts[from]);
  if (start >= to) return {from, false};
  std::size_t at = findAhead(scan, term, start, to);
  if (at != kNone) return {pageAt(scan, at), true};
  return {loadedAll(scan) ? kNone : lastKnown, false};
}

// The page under examination is of a wanted type and not the index.
bool mayBeHit(const PageScan& scan) {
  std::span<const std::uint8_t> text = pageText(scan);
  char type = searchPageType(text);
  return type != '\0' && scan.types.find(type) != std::string::npos && !isIndexPage(text);
}

// Whether the page under examination holds the term. The search goes on
// past the page, as far as the pages read whole: where the term occurs next
// answers for the pages up to there, and for the leap when it is missing.
bool holdsTerm(PageScan& scan, std::size_t term) {
  if (scan.alwaysHeld[term]) return true;
  const std::size_t start = offsetOf(scan, scan.pageStarts[scan.page]);
  const std::size_t end = offsetOf(scan, endRecord(scan, scan.page));
  return findAhead(scan, term, start, std::max(end, readWholeTo(scan))) < end;
}

}  // namespace

int addressableRecords(std::int64_t fileLength) {
  if (fileLength <= 0) return 0;
  return static_cast<int>(std::min<std::int64_t>(
      fileLength / static_cast<std::int64_t>(kRecordBytes), kLastAddressableRecord));
}

long progressFigure(int scanRecord, std::int64_t fileLength) {
  if (fileLength <= 0) return 0;
  return static_cast<long>(
      std::floor(static_cast<double>(scanRecord) / static_cast<double>(fileLength) * 12800.0));
}

bool startsPage(std::span<const std::uint8_t> record) {
  return !record.empty() && record[0] == kHeaderKind;
}

char searchPageType(std::span<const std::uint8_t> pageText) {
  const void* sep =
      memchr(pageText.data(), static_cast<unsigned char>(kFieldSeparator), pageText.size());
  std::size_t at = 4;
  if (sep)
    at = static_cast<std::size_t>(static_cast<const std::uint8_t*>(sep) - pageText.data()) + 5;
  return at < pageText.size() ? static_cast<char>(pageText[at]) : '\0';
}

bool isIndexPage(std::span<const std::uint8_t> pageText) {
  return pageText.size() > kIndexName.size() && pageText[0] == kHeaderKind &&
         std::equal(kIndexName.begin(), kIndexName.end(), pageText.begin() + 1);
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

PageScan beginScan(InputFile& file, int firstRecord, std::vector<SearchTerm> terms,
                   std::string types, int blockRecords, int firstBlockRecords) {
  if (firstRecord < 1) throw BasicError(kBadRecordNumber);
  PageScan scan;
  scan.file = &file;
  scan.firstRecord = firstRecord;
  scan.fileLength = file.length();
  scan.lastRecord = addressableRecords(scan.fileLength);
  scan.terms = std::move(terms);
  scan.types = std::move(types);
  scan.blockRecords = std::max(1, blockRecords);
  scan.nextBlockRecords = std::min(scan.blockRecords, std::max(1, firstBlockRecords));
  for (const SearchTerm& t : scan.terms) {
    scan.alwaysHeld.push_back(t.upper.empty() || t.lower.empty() || t.capitalised.empty());
    scan.ahead.emplace_back();
    scan.foldedForms.push_back(foldedForm(t.lower));
  }
  scan.windowRecord = firstRecord;
  scan.loadedTo = firstRecord - 1;
  if (firstRecord <= scan.lastRecord) {
    scan.pageStarts.push_back(firstRecord);
    readWhole(scan, 0);
  }
  return scan;
}

bool hasPages(const PageScan& scan) {
  return !scan.pageStarts.empty();
}

int pageRecord(const PageScan& scan) {
  return scan.pageStarts[scan.page];
}

int followingRecord(const PageScan& scan) {
  return endRecord(scan, scan.page);
}

std::span<const std::uint8_t> pageText(const PageScan& scan) {
  std::size_t from = inWindow(scan, offsetOf(scan, pageRecord(scan)));
  std::size_t to = inWindow(scan, offsetOf(scan, followingRecord(scan)));
  return std::span(scan.window).subspan(from, to - from);
}

ScanStep scanStep(PageScan& scan) {
  if (!hasPages(scan)) return {ScanResult::kEnd, 0};
  auto moveTo = [&](std::size_t page) {
    scan.page = page;
    scan.held = 0;
    scan.typeChecked = false;
    readWhole(scan, page);
  };
  if (scan.afterHit) {
    scan.afterHit = false;
    if (isLastPage(scan, scan.page)) return {ScanResult::kEnd, 0};
    moveTo(scan.page + 1);
    return {ScanResult::kGoingOn, 0};
  }
  // A page of another type, or the index, is no hit whatever it holds.
  if (!scan.typeChecked) {
    scan.typeChecked = true;
    if (!mayBeHit(scan)) {
      if (isLastPage(scan, scan.page)) return {ScanResult::kEnd, 0};
      moveTo(scan.page + 1);
      return {ScanResult::kGoingOn, pageRecord(scan)};
    }
  }
  const std::size_t terms = scan.terms.size();
  if (scan.held >= terms) {
    scan.afterHit = true;
    return {ScanResult::kHit, 0};
  }
  const std::size_t t = scan.nextTerm;
  scan.nextTerm = (t + 1) % terms;
  if (holdsTerm(scan, t)) {
    ++scan.held;
    return {ScanResult::kGoingOn, 0};
  }
  if (isLastPage(scan, scan.page)) return {ScanResult::kEnd, 0};
  // No page before the next one that holds this term can be a hit.
  const Leap next = leap(scan, t, scan.page + 1);
  if (next.page == kNone) {
    // Nor can any page after this one.
    std::size_t last = scan.pageStarts.size() - 1;
    int progress = scan.page < last ? scan.pageStarts[last] : 0;
    moveTo(last);
    return {ScanResult::kEnd, progress};
  }
  moveTo(next.page);
  if (next.holdsTerm) {
    // The term is on the new page: the others follow it there in turn.
    scan.held = 1;
  } else {
    // The book is not read that far yet: the term goes on first.
    scan.nextTerm = t;
  }
  return {ScanResult::kGoingOn, pageRecord(scan)};
}

void findHitPagesWithLines(InputFile& file, std::vector<SearchTerm> terms, std::string types,
                           const std::function<void(const HitPage&)>& onHit) {
  // Whole blocks from the start: the scan goes through the book at once, and
  // a block stays in the processor's cache while it is searched.
  PageScan scan =
      beginScan(file, 2, std::move(terms), std::move(types), kScanBlockRecords, kScanBlockRecords);
  for (;;) {
    ScanStep step = scanStep(scan);
    if (step.result == ScanResult::kHit) {
      std::span<const std::uint8_t> text = pageText(scan);
      const void* end = memchr(text.data(), kLineEnd, text.size());
      std::size_t length =
          end ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(end) - text.data())
              : text.size();
      onHit({pageRecord(scan), std::string_view(reinterpret_cast<const char*>(text.data()), length),
             end != nullptr});
    }
    if (step.result == ScanResult::kEnd) return;
  }
}

}  // namespace larder

#pragma once
// The scan of a book for the pages that hold every search term, without any
// screen or keyboard: the reader's search and the book tool both step
// through it.
//
// A page is a run of records whose first record begins with the byte "H";
// its text is the bytes of all its records joined, exactly as stored, 128
// bytes a record. A term is on a page when one of its three forms occurs in
// that text byte for byte; it is never found across into the next page. A
// page that holds every term is a hit when its type is one of the wanted
// type letters and it is not the index page (its text begins "HINDEX").
//
// The scan gives the same pages as testing every page in turn, but it
// leaps, as posting lists are intersected: no page before the one that holds
// a term's next occurrence can be a hit, so the pages before the furthest of
// the terms' next occurrences are passed in one step, and a term that occurs
// nowhere further on ends the scan at once. It looks for a term's three
// forms at once, reading A-Z as small letters, so that all three read as the
// lower form; each place found so is then compared with the forms in the
// stored bytes.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/files.h"
#include "bookfile/format.h"
#include "search/folded_find.h"
#include "search/term_table.h"

namespace larder {

// The book is read this many records at a time (64 KiB), after a first
// block of kFirstBlockRecords and blocks twice the size of the one before:
// a scan that ends at the first pages, as when stepping from hit to hit
// through a word on every page, reads little more than those pages.
inline constexpr int kScanBlockRecords = 512;
inline constexpr int kFirstBlockRecords = 8;

// The records of a file of that length that a scan reads: whole records
// only (a trailing partial record is never read), at most 32767.
int addressableRecords(std::int64_t fileLength);

// The per cent shown once the scan stands at scanRecord: 100 x scanRecord
// over the file's records, rounded down.
long progressFigure(int scanRecord, std::int64_t fileLength);

// True when the record begins a page.
bool startsPage(std::span<const std::uint8_t> record);

// The page's type letter: the byte 5 places after the first field separator
// (header fields 2 and 3 are one byte each), or the 5th byte of a text with
// no separator; 0 when the text ends first.
char searchPageType(std::span<const std::uint8_t> pageText);

// The index page is never a hit.
bool isIndexPage(std::span<const std::uint8_t> pageText);

// One of the term's forms occurs in the text; an empty form occurs in any.
bool pageHoldsTerm(std::span<const std::uint8_t> pageText, const SearchTerm& term);
bool pageHoldsTerms(std::span<const std::uint8_t> pageText, std::span<const SearchTerm> terms);

// Every term is on the page, its type is one of types, and it is not the
// index page.
bool isHitPage(std::span<const std::uint8_t> pageText, std::span<const SearchTerm> terms,
               std::string_view types);

// Allocates as std::allocator does, but leaves the elements a resize adds
// uninitialised, for a buffer that is always written before it is read.
template <typename T>
struct UninitialisedAllocator : std::allocator<T> {
  template <typename U>
  struct rebind {
    using other = UninitialisedAllocator<U>;
  };
  UninitialisedAllocator() = default;
  template <typename U>
  UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept {}
  template <typename U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

// Where a scan stands. The first page begins at the scan's first record
// whatever that record holds; every later one at a record that begins with
// "H". The book is read in blocks as the scan goes, and only the blocks from
// the page under examination on are held. Plain state: step it with
// scanStep; the file must stay open meanwhile.
struct PageScan {
  InputFile* file = nullptr;
  int firstRecord = 2;
  int lastRecord = 1;  // the last record the scan reads
  std::int64_t fileLength = 0;
  std::vector<SearchTerm> terms;
  std::string types;
  int blockRecords = kScanBlockRecords;
  int nextBlockRecords = kFirstBlockRecords;

  // Records windowRecord to loadedTo, as stored. The buffer is not cleared
  // before each block is read into it.
  int windowRecord = 2;
  int loadedTo = 1;
  std::vector<std::uint8_t, UninitialisedAllocator<std::uint8_t>> window;
  // First records of the pages found so far, in order.
  std::vector<int> pageStarts;

  // What is known of where a term occurs ahead, in byte offsets from the
  // first record: its first occurrence from `from` on, in one of its forms
  // and inside one page, is at `at`; or, when `at` is npos, there is none
  // that starts before `to`. The scan only moves forward, so the book is
  // searched for a term about once.
  struct Ahead {
    bool known = false;
    std::size_t from = 0;
    std::size_t to = 0;
    std::size_t at = 0;
  };
  std::vector<Ahead> ahead;
  // A term with an empty form is on every page.
  std::vector<bool> alwaysHeld;
  // Each term's lower form, ready to be looked for with A-Z read as small.
  std::vector<FoldedForm> foldedForms;
  // The terms are tested in turn, round and round, each on the page under
  // examination: one that the page lacks moves the scan to the page of its
  // next occurrence, and counting starts again there. So every term gets its
  // turn within one round, and a term that occurs rarely, or nowhere further
  // on, is met at once rather than after the common ones stop leaping.
  std::size_t nextTerm = 0;  // the term tested next
  std::size_t held = 0;      // how many terms in a row the page was found to hold
  bool typeChecked = false;  // the page's type and name were looked at
  std::size_t page = 0;      // the page under examination, read whole
  bool afterHit = false;     // the page under examination was a hit
};

// A scan from firstRecord (2 for a new search) to the last record a scan
// reads. A first record below 1 is error 63, as for a single record. The
// first block read holds firstBlockRecords (at most blockRecords): a scan
// that goes through the whole book at once, as the book tool's does, starts
// with a whole block.
PageScan beginScan(InputFile& file, int firstRecord, std::vector<SearchTerm> terms,
                   std::string types, int blockRecords = kScanBlockRecords,
                   int firstBlockRecords = kFirstBlockRecords);

enum class ScanResult {
  kGoingOn,  // call scanStep again
  kHit,      // the page under examination is a hit
  kEnd,      // the book is exhausted: the last page was no hit
};

struct ScanStep {
  ScanResult result = ScanResult::kGoingOn;
  // When the step passed pages that were no hits and a page follows them:
  // the first record of that page, whose figure the progress line shows;
  // otherwise 0. The last page of the book is never followed by one.
  int progressRecord = 0;
};

// One bounded piece of work: tests one term on the page under examination,
// or passes pages. After a hit the next step moves on to the following page,
// as the search does when asked for the next occurrence.
ScanStep scanStep(PageScan& scan);

// False when the scan has no page at all to examine.
bool hasPages(const PageScan& scan);
// The first record of the page under examination (after kEnd, the last page).
int pageRecord(const PageScan& scan);
// The first record of the page after it (lastRecord + 1 after the last page).
int followingRecord(const PageScan& scan);
// The text of the page under examination.
std::span<const std::uint8_t> pageText(const PageScan& scan);

// A hit page and its first line as the scan read it: the page's bytes up to
// the first line end (00), or all of them when it has none (lineEnded
// false: the line reader would read on past the page). The line is valid
// only during the call it is given to.
struct HitPage {
  int record = 0;
  std::string_view firstLine;
  bool lineEnded = true;
};
// Every hit page from record 2 on, in order, each with its first line from
// the bytes already read, given to onHit: a new search followed by asking
// for the next occurrence until none is left, the book read in blocks of
// kScanBlockRecords from the start.
void findHitPagesWithLines(InputFile& file, std::vector<SearchTerm> terms, std::string types,
                           const std::function<void(const HitPage&)>& onHit);

}  // namespace larder

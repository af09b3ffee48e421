/*
 * Runs the screen that lists a shelf search's hits and opens the chosen one in the reader. A loop
 * draws a screenful, waits for a key or click, then leaves, pages or opens a book, and draws
 * again. Each hit refers to its book by its place in the books vector, so that vector must keep
 * the order it had when searched. Titles are shown as found in the books and not read here, so the
 * caller reads them first.
 */
#include "launch/shelf_hits.h"

#include <set>
#include <string>

#include "console/keys.h"
#include "drawing/key_help.h"
#include "launch/shelf_screens.h"
#include "reader/startup.h"
#include "search/term_table.h"

namespace larder {

namespace {

std::string plural(std::size_t n, const std::string& noun) {
  return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
}

// Books, hits and request are held by reference and must outlive the screen; only the search terms
// are its own.
class HitsScreen {
 public:
  HitsScreen(Console& console, const std::vector<ShelfBook>& books,
             const std::vector<ShelfHit>& hits, const SearchRequest& request)
      : con_(console),
        books_(books),
        hits_(hits),
        request_(request),
        terms_(buildTermTable(request.text)) {}

  void run() {
    // The set counts each book once: hits in books 2, 2 and 5 give "3 hits in 2 books".
    std::set<std::size_t> booksHit;
    for (const ShelfHit& hit : hits_) booksHit.insert(hit.book);
    count_ = plural(hits_.size(), "hit") + " in " + plural(booksHit.size(), "book");
    con_.setTextMode();
    con_.showCursor(false);
    for (;;) {
      draw();
      std::optional<Key> key = shelfKey(waitKeyOrClick(con_));
      // Cleared after the wait, so a report left by open is drawn once and goes with the next key,
      // even one that does nothing.
      notice_.clear();
      if (!key) continue;
      if (*key == ordinaryKey(ascii::kEsc) || *key == extendedKey(scan::kEnd)) return;
      if (std::optional<int> first = pagedFirst(*key, first_, count())) {
        first_ = *first;
      } else if (std::optional<int> chosen = chosenEntry(*key, first_, count())) {
        open(hits_[static_cast<std::size_t>(*chosen)]);
      }
    }
  }

 private:
  int count() const { return static_cast<int>(hits_.size()); }

  // The report of a book that ended badly comes back as text and is kept for the next draw. The
  // request's types and terms go along so that the reader can continue the same search.
  void open(const ShelfHit& hit) {
    notice_ = readOnShelf(con_, books_[hit.book], [&](Console& c) {
      return runReaderAtHit(c, hit.page, request_.types, terms_);
    });
  }

  void draw() {
    std::string heading = "H I T S   F O R   " + request_.text;
    drawShelfFrame(con_, request_.text.empty() ? "H I T S" : heading, count_);
    // The last screen may be short: with 20 hits and first_ at 16, only letters A to D are drawn.
    for (int i = 0; i < kShelfRows && first_ + i < count(); ++i)
      drawHit(kShelfFirstRow + i, static_cast<char>('A' + i),
              hits_[static_cast<std::size_t>(first_ + i)]);
    drawShelfBars(con_,
                  ShelfBars{.notice = notice_,
                            .message = "Type the ^letter^ of a hit to open its page.",
                            .noun = "Hits",
                            .keys = "^Esc^-Shelf"},
                  first_, count());
  }

  void drawHit(int row, char letter, const ShelfHit& hit) {
    const ShelfBook& book = books_[hit.book];
    ShelfEntry entry{.left = book.title,
                     .leftColour = kShelfTitle,
                     .leadered = true,
                     .right = hit.pageName.value_or("")};
    // A book without a title goes by its folder's name.
    if (book.title.empty()) {
      entry.left = book.name;
      entry.leftColour = kShelfRight;
    }
    drawShelfEntry(con_, row, letter, entry);
    // The entry was drawn with an empty right side, which leaves that place for this remark.
    if (!hit.pageName)
      putShelfText(con_, row, kShelfRightColumn, kShelfFaint, "(header cannot be split)");
  }

  Console& con_;
  const std::vector<ShelfBook>& books_;
  const std::vector<ShelfHit>& hits_;
  const SearchRequest& request_;
  const std::vector<SearchTerm> terms_;
  std::string count_;  // "N hits in M books", for the band
  int first_ = 0;
  std::string notice_;
};

}  // namespace

void runShelfHits(Console& console, const std::vector<ShelfBook>& books,
                  const std::vector<ShelfHit>& hits, const SearchRequest& request) {
  HitsScreen(console, books, hits, request).run();
}

}  // namespace larder

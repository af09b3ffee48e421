/*
 * Searches many books at once and gathers their hits into one list. Each job fills its own book's
 * slot with hits or a failure; the other callbacks rethrow failures, draw the progress and watch
 * for Escape. The slots are then joined in book order, whichever book finished first.
 */
#include "searchdialog/shelf_search.h"

#include <exception>

#include "base/error.h"
#include "console/keys.h"
#include "search/book_pool.h"
#include "search/scan_core.h"
#include "searchdialog/search_dialog.h"

namespace larder {

std::optional<std::vector<ShelfHit>> searchShelf(Console& con, std::size_t books,
                                                 const OpenShelfBook& openBook,
                                                 const std::vector<SearchTerm>& terms,
                                                 const std::string& types) {
  con.flushKeyboard();
  showSearchProgress(con, 0);
  con.present();

  // Each book's hits, and a failure that is no book's own (no BasicError),
  // carried to this thread to be thrown here.
  std::vector<std::vector<NamedHit>> found(books);
  std::vector<std::exception_ptr> failures(books);
  long shown = 0;
  bool stopped = false;
  shareOut(
      books, usableCpus(),
      [&](std::size_t i) {
        try {
          std::unique_ptr<InputFile> book = openBook(i);
          // Only slot i is written and the vector keeps its size, so concurrent jobs touch
          // separate elements without a lock.
          found[i] = findNamedHits(*book, terms, types);
        } catch (const BasicError&) {
          found[i].clear();  // a book that cannot be read has no hits
        } catch (...) {
          failures[i] = std::current_exception();
        }
      },
      [&](std::size_t i) {
        if (failures[i]) std::rethrow_exception(failures[i]);
      },
      [&](std::size_t done) {
        // Rounded down: of 3 books, 1, 2 and 3 done give 33, 66 and 100.
        long figure = static_cast<long>(done * 100 / books);
        if (figure != shown) showSearchProgress(con, figure);
        shown = figure;
        stopped = con.pollKey() == ordinaryKey(ascii::kEsc);
        return !stopped;
      });
  // No value means Escape; a completed search without hits returns an empty list instead.
  if (stopped) return std::nullopt;

  std::vector<ShelfHit> hits;
  for (std::size_t i = 0; i < books; ++i)
    for (NamedHit& hit : found[i])
      hits.push_back(ShelfHit{.book = i, .page = hit.record, .pageName = std::move(hit.pageName)});
  return hits;
}

}  // namespace larder

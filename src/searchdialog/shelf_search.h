#pragma once
// The search of every book of a shelf at once, from the shelf's search
// dialog: the same scan as a book's own search, over many books.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/files.h"
#include "console/console.h"
#include "search/term_table.h"

namespace larder {

// A page the shelf search found: its book (the place in the shelf), the
// page's first record and its name (empty when its header cannot be split).
struct ShelfHit {
  std::size_t book = 0;
  int page = 0;
  std::optional<std::string> pageName;
};

// Opens book i's book file. Called on the search's worker threads, one call
// a book, so it may read only what stays unchanged during the search.
using OpenShelfBook = std::function<std::unique_ptr<InputFile>(std::size_t)>;

// Searches each of the books for pages that hold every term and have one of
// the types, as many books at once as the process may use CPUs. A book
// that cannot be opened or read has no hits. The progress line (the books
// done, in per cent) shows on row 23; the keyboard is looked at each time a
// book is done, and Escape stops the search: then the result is empty.
// Otherwise the hits, in the books' order and in each book in page order.
std::optional<std::vector<ShelfHit>> searchShelf(Console& con, std::size_t books,
                                                 const OpenShelfBook& openBook,
                                                 const std::vector<SearchTerm>& terms,
                                                 const std::string& types);

}  // namespace larder

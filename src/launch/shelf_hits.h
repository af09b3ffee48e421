#pragma once
// The hits of a search over the whole shelf, on a screen in the shelf's
// style: one row a hit, its letter, its book's title and its page's name,
// in the shelf's order and each book's page order.

#include <vector>

#include "console/console.h"
#include "launch/shelf.h"
#include "searchdialog/search_dialog.h"
#include "searchdialog/shelf_search.h"

namespace larder {

// Shows the hits of the search asked for until Esc or End. A letter opens
// its hit's book at the hit's page (runReaderAtHit: no opening screen, no
// bookmark question, "+" on to the book's next hit), and quitting the book
// comes back here; a book that ended by an error leaves its report here.
void runShelfHits(Console& console, const std::vector<ShelfBook>& books,
                  const std::vector<ShelfHit>& hits, const SearchRequest& request);

}  // namespace larder

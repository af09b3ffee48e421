#pragma once
// The search of many books at once, shared by the book tool's search over a
// shelf and the reader's shelf search: the books are shared out among
// worker threads, one book a worker at a time, and the calling thread hears
// of each book as it is done.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/files.h"
#include "search/term_table.h"

namespace larder {

// The CPUs this process may run on (its affinity mask, which taskset and
// container limits narrow), at least 1.
std::size_t usableCpus();

// Runs work(i) for every i below count on min(count, workers) threads of
// its own (with one, on the calling thread and no thread is started), each taking the next i not
// yet taken; work must not throw. The calling thread meanwhile hands each item to inOrder(i), in
// the order of i, as soon as work(i) and every inOrder before it are done, so that results come in
// order whatever finishes first. Each time an item is done (in any order) it asks goOn(done items);
// false stops the work: no further item starts, those running finish, and no more go to inOrder.
// Returns how many items went to inOrder (count unless stopped).
std::size_t shareOut(std::size_t count, std::size_t workers,
                     const std::function<void(std::size_t)>& work,
                     const std::function<void(std::size_t)>& inOrder,
                     const std::function<bool(std::size_t)>& goOn = {});

// A hit page and its page's name, as the search of a shelf lists it.
struct NamedHit {
  int record = 0;
  std::optional<std::string> pageName;  // empty when the header cannot be split
};

// Calls hitOn(record, page name) for every hit page of the book in order
// (findHitPagesWithLines): the name is a view of the header line the scan
// read, or of the header read on past the page as the reader reads one
// that runs on, valid for the call; empty when the header cannot be split.
void forEachNamedHit(InputFile& book, const std::vector<SearchTerm>& terms,
                     const std::string& types,
                     const std::function<void(int, std::optional<std::string_view>)>& hitOn);

// Every hit page of the book in order (findHitPagesWithLines) with its
// page's name, taken from the header line the scan read, or read on past
// the page as the reader reads a header that runs on.
std::vector<NamedHit> findNamedHits(InputFile& book, const std::vector<SearchTerm>& terms,
                                    const std::string& types);

}  // namespace larder

/*
 * Writes a built book into a scenario's folder and points the reader at it, without loading or
 * drawing a page.
 */
#include "support/book_fixture.h"

namespace larder::testing {

void writeBook(Scenario& s, const bookwriter::BookBuilder& book,
               const std::optional<bookwriter::Page>& titlePage) {
  bookwriter::writeBook(s.dir.path(), book, titlePage);
}

void loadBook(Scenario& s, const bookwriter::BookBuilder& book, std::string_view currentLabel) {
  writeBook(s, book);
  s.console.openRecords(1, "ISSUE");
  s.reader.nav.contentsPage = book.contentsPageNumber();
  // Without a label currentPage keeps the value it had.
  if (!currentLabel.empty()) s.reader.nav.currentPage = book.pageNumber(currentLabel);
}

}  // namespace larder::testing

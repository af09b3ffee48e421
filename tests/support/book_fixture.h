#pragma once
// Books made with the book writer, put into a Scenario's folder.

#include <optional>
#include <string_view>

#include "bookfile/book_writer.h"
#include "support/scenario.h"

namespace larder::testing {

// Writes ISSUE (and LOGO.2 when a title page is given) into the folder.
void writeBook(Scenario& s, const bookwriter::BookBuilder& book,
               const std::optional<bookwriter::Page>& titlePage = std::nullopt);

// Writes the book and opens it as the reader has it once started: ISSUE open
// as file 1 and contentsPage set. When a label is given, currentPage is that
// page. The screen is left as it is.
void loadBook(Scenario& s, const bookwriter::BookBuilder& book, std::string_view currentLabel = {});

}  // namespace larder::testing

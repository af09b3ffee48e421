#pragma once

#include <optional>

#include "state/reader_state.h"

namespace larder {

// Reads and deletes BOOKMARK and asks whether to resume there. Sets
// currentPage; returns true when the reader starts from the beginning.
bool chooseFirstPage(Reader& reader);
// The page BOOKMARK names, as the start would resume at it, when that is a
// page of the book; empty without a readable bookmark. Reads BOOKMARK and
// never changes it: the book's own start asks about it and deletes it.
std::optional<int> bookmarkedPage(Console& con);
// Asks about the bookmark, writes it, and ends the program.
[[noreturn]] void quitReader(Reader& reader);

}  // namespace larder

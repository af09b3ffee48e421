#pragma once

#include "state/reader_state.h"

namespace larder {

// Reads and deletes BOOKMARK and asks whether to resume there. Sets
// currentPage; returns true when the reader starts from the beginning.
bool chooseFirstPage(Reader& reader);
// Asks about the bookmark, writes it, and ends the program.
[[noreturn]] void quitReader(Reader& reader);

}  // namespace larder

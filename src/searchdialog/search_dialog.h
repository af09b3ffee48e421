#pragma once

#include "console/console.h"
#include "state/reader_state.h"

namespace larder {

// The search dialog and a new scan from the first page; true on a hit
// (hitPage holds it). Escape, or a scan given up, leads to the contents
// page (currentPage); after no match the page's own message and key help
// come back.
bool startSearch(Console& con, Navigation& nav, SearchState& search, const PageDescription& page);
// Scans on from the page after the last hit.
void continueSearch(Console& con, SearchState& search);
// The scan shared by both.
void scanBook(Console& con, SearchState& search);

}  // namespace larder

#pragma once

#include <string>

#include "console/console.h"
#include "state/reader_state.h"

namespace larder {

// The search field holds this many characters.
inline constexpr int kSearchFieldLength = 40;

// How the dialog's two prompts ended: the page types ("I" recipes only,
// "IT" every page) and the text typed (its letters capitals), or no types
// when it was left at either prompt, by Escape (escaped) or by Home at the
// first.
struct SearchRequest {
  std::string types;
  std::string text;
  bool escaped = false;
};
// The dialog on rows 18 and 19: the choice of pages, then the line editor.
SearchRequest askSearch(Console& con);
// "No Matches Found" on row 23 with a beep, for five seconds or until a key.
void showNoMatchesNotice(Console& con);
// The progress line of a scan on row 23: the per cent done.
void showSearchProgress(Console& con, long figure);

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

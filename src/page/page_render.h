#pragma once
// Drawing a book page and filling the page description.

#include <string>
#include <string_view>

#include "console/console.h"
#include "state/reader_state.h"

namespace larder {

// What a page is drawn with besides its own records.
struct PageView {
  int page = kFirstPage;   // the record the page begins at
  int contentsPage = 0;    // the key help offers Home on every other page
  bool findOn = false;     // a search has found a page: the key help offers "+"
  bool justFound = false;  // with findOn: the hit message replaces the page's own
  int colourDisplay = 1;   // as ScreenLayout::colourDisplay
};

// The view of the reader's state: its current page, with the remembered
// search's flags.
PageView pageView(const Navigation& nav, const SearchState& search, const ScreenLayout& layout);

// Draws the page: rows 1-23 the body, row 24 the message, row 25 the key
// help, then two clicks. Sets the page description (the choice table only on
// an "S" page; otherwise it keeps the last one).
void showPage(Console& con, BookFiles& files, const PageView& view, PageDescription& page);
// Rows 24 and 25 of a page showPage drew (the description it set), as the
// view has them: the key help, and the page's own message (ownMessage) or,
// just after a search found the page, the search's. Sets the description's
// message to the one shown.
void drawPageBars(Console& con, const PageView& view, PageDescription& page,
                  const std::string& ownMessage);
// Draws the first page of LOGO.2 (body lines only).
void showTitlePage(Console& con, BookFiles& files, int colourDisplay);
// Rows 1-23 become blanks, black on black.
void clearPageArea(Console& con);
// Draws the body lines of the page being read and returns the trailer's text
// (without its kind byte). Lines after the 23rd row are read and passed over.
std::string drawPageLines(Console& con, BookFiles& files, int colourDisplay);

// The line reader on the console's open files: reads record firstRecord of
// the file, and the lines go on in lineSourceFile.
void beginPage(Console& con, BookFiles& files, int file, long firstRecord);
std::string readLine(Console& con, BookFiles& files);
// Reads the choice table of an "S" page's trailer (without its kind byte)
// into choiceKeys and choicePages; entries after the count keep their values.
// A count below 0 or above the table's size is refused before anything
// changes.
void readChoices(PageDescription& page, std::string_view trailerText);

}  // namespace larder

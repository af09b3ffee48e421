#pragma once
// Drawing a book page and filling the page description.

#include <string>
#include <string_view>

#include "state/reader_state.h"

namespace larder {

// Draws page currentPage: rows 1-23 the body, row 24 the message, row 25 the
// key help, then two clicks. Sets the page description.
void showPage(Reader& reader);
// Draws the first page of LOGO.2 (body lines only).
void showTitlePage(Reader& reader);
// Rows 1-23 become blanks, black on black.
void clearPageArea(Reader& reader);
// Draws the body lines of the page being read and returns the trailer's text
// (without its kind byte). Lines after the 23rd row are read and passed over.
std::string drawPageLines(Reader& reader);

// The line reader on the reader's open files: reads record firstRecord of
// the file, and the lines go on in lineSourceFile.
void beginPage(Reader& reader, int file, long firstRecord);
std::string readLine(Reader& reader);
// Reads the choice table of an "S" page's trailer (without its kind byte)
// into choiceKeys and choicePages; entries after the count keep their values.
// A count below 0 or above the table's size is refused before anything
// changes.
void readChoices(PageDescription& page, std::string_view trailerText);

}  // namespace larder

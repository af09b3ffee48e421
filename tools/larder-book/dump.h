#pragma once
// The source form of an existing book. Every page is described by its
// fields where building them gives back its bytes, and otherwise by its
// stored header or trailer line as it is; links that point at a page start
// become labels. Building the source gives back the same files, except:
//  - a book file whose length is not a whole number of records is padded
//    with zeros to the next whole record;
//  - a page that runs past the end of the file gets its trailer written out
//    (an empty line, which is what the reader met there);
//  - a record beginning with "H" inside a page is moved off the record start
//    by the layout's filler, which changes no drawing and no search.
// Such pages still draw identically.

#include <filesystem>
#include <string>
#include <vector>

#include "book_reader.h"
#include "book_source.h"

namespace larder::booktool {

// notes: what of the book the source cannot carry byte for byte; documents
// that lie in a subfolder or lead outside the folder are left out with a
// note.
BookSource dumpBook(BookFolder& folder, const ReadBook& book, std::vector<std::string>& notes);

}  // namespace larder::booktool

#pragma once
// Reads a book source file (UTF-8 text) into a BookSource. Faults are
// reported together, one line each in line order, as "FILE:LINE: error:
// what is wrong"; a line in error is passed over and the rest still read.

#include <stdexcept>
#include <string>
#include <string_view>

#include "book_source.h"

namespace larder::booktool {

struct SourceError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

BookSource parseBookSource(std::string_view text, const std::string& fileName);

// A document is built into the book's own folder and nowhere else: its name
// is one name the reader accepts (no drive, no folder, no "..", nothing DOS
// refuses), so that building never writes outside the output folder, and it
// ends in ".DOC" in either case, as the documents a dump finds in a folder
// do.
bool isPlainDocumentName(std::string_view name);

// Bytes written as hex pairs, "00*105" for 105 zero bytes; and back.
std::string parseHexBytes(std::string_view text);
std::string formatHexBytes(std::string_view bytes);

}  // namespace larder::booktool

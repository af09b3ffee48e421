#pragma once
// Keeps a page's records free of a leading "H" after its first record.
//
// The search finds page starts by a record's first byte "H" alone, so no
// record of a book may begin with "H" unless a page starts there. When a
// record boundary falls on an "H" inside a page, this moves it by adding
// filler bytes (1F) where nothing reads or draws them: at the end of an
// earlier line of the page (a body line draws nothing after its text, and
// the reader ignores a header after its eighth separator), or at the start
// of header field 6, which the reader never uses, for an "H" late in a long
// header. Search terms are typed text, which never holds 1F or a line end,
// so what the search finds does not change either.

#include <string_view>
#include <vector>

#include "bookfile/book_writer.h"

namespace larder::bookwriter {

// The filler byte: the text end, which nothing after it on the line draws.
inline constexpr char kFiller = static_cast<char>(kTextEnd);

// lines: the page's lines, header first and trailer last, kind bytes
// included; after: bytes stored after the trailer's line end. Adds filler
// until no record of pageStream(lines) + after but the first begins with
// "H", and returns how many bytes it added. Throws std::invalid_argument,
// saying why, when no filler can move an "H" (one in the first five header
// fields or after the trailer).
int keepHOffRecordStarts(std::vector<Bytes>& lines, std::string_view after);

// True when a body line's text (after its kind byte) ends inside a colour
// or run code, so that a byte added at its end would be drawn.
bool endsInsideCode(std::string_view text);

}  // namespace larder::bookwriter

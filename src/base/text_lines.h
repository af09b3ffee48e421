#pragma once
// The lines of a document (a plain text file): each ends at LF or CR LF; a
// last line without a line end is a line too, and a last byte 26 is no line.

#include <cstddef>
#include <string_view>

namespace larder {

// The line that starts at pos, without its line end; moves pos past the end.
// pos must be below text.size().
inline std::string_view nextTextLine(std::string_view text, std::size_t& pos) {
  std::size_t start = pos;
  std::size_t end = text.find('\n', start);
  if (end == std::string_view::npos) {
    pos = text.size();
    return text.substr(start);
  }
  pos = end + 1;
  if (end > start && text[end - 1] == '\r') --end;
  return text.substr(start, end - start);
}

// Whether no line starts at pos: the end of the bytes, or the end-of-file
// mark 26 as the last byte (it ends a text file as the end of its bytes does).
inline bool atTextEnd(std::string_view text, std::size_t pos) {
  return pos >= text.size() || (text[pos] == 26 && pos + 1 == text.size());
}

}  // namespace larder

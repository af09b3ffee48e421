#pragma once
// A document's lines read from its file as they are needed. Opening reads
// the first block of the file only, so that a document of any length shows
// its first lines at once; the lines are counted on from there, a block at a
// time and once, only as far as a caller asks about (linesUpTo), or to the
// end when the whole count is asked for. For each 4 KiB counted it keeps how
// many line feeds come before it; a line is read from the file when it is
// asked for, from the start of the 4 KiB where it starts (or from the line
// after the one read last, so reading in order costs one pass). Memory is
// the index (8 bytes for 4 KiB of the file counted), the block of the file
// read last (at most 64 KiB) and what a caller asks for, whatever the file's
// length or its number of lines. Lines follow text_lines.h.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace larder {

class TextDocument {
 public:
  // Up to into.size() bytes from a byte offset; fewer at the end of the file.
  using ReadAt = std::function<std::size_t(std::int64_t offset, std::span<std::uint8_t> into)>;

  // No lines.
  TextDocument() = default;
  // A document of the file's bytes (length of them, or as many as there
  // are). Reads the first block of them; a failing read throws, as the
  // reader does, here or when a later block is counted or read.
  TextDocument(ReadAt read, std::int64_t length);

  // The number of lines: counts the rest of the file the first time.
  long lineCount() const;
  // The number of lines, or limit when there are at least that many:
  // counts the file only as far as that needs.
  long linesUpTo(long limit) const;
  bool empty() const { return linesUpTo(1) == 0; }

  // Line i (from 0) without its line end and without the control
  // characters (codes below 32) at its end; those inside it stay. At most
  // limit bytes of it (its start); empty outside the document. The bytes
  // are read again from the file.
  std::string line(long i, std::size_t limit = std::string::npos) const;
  // The same bytes as line(i), handed to `piece` in order, at most 64 KiB
  // at a time, so that a line of any length is read in bounded memory.
  void linePieces(long i, const std::function<void(std::string_view)>& piece) const;

  // Whether line i still starts inside the file as it is now: a byte is read
  // at its start from the file itself, not from the block read last. False
  // outside the document and once the file has shrunk below the line (every
  // line of a file starts at a byte of it), so that a reading that must go
  // on in the file (a printout) stops at its new end.
  bool inFile(long i) const;

 private:
  static constexpr std::size_t kIndexBytes = 4096;
  static constexpr std::size_t kBlock = 64 * 1024;  // a multiple of kIndexBytes
  static constexpr std::size_t kChunk = 4096;
  static constexpr std::size_t kCache = 64 * 1024;

  // Counts the next block of the file; false when all of it is counted.
  bool countBlock() const;
  std::int64_t startOf(long i) const;
  // Where the line from pos ends: its line feed, or the end of the bytes.
  std::int64_t lineEnd(std::int64_t pos) const;
  // The end of [from, to) less the control characters at its end.
  std::int64_t trimmedEnd(std::int64_t from, std::int64_t to) const;
  // Up to n bytes of the file from offset (fewer at its end), from the
  // block read last or a block read now from offset on.
  std::span<const std::uint8_t> bytes(std::int64_t offset, std::size_t n) const;

  ReadAt read_;
  // The length the file was said to have, then (once the file is counted
  // to its end) the bytes it had.
  mutable std::int64_t length_ = 0;
  // The bytes counted so far: a multiple of the block until the end.
  mutable std::int64_t counted_ = 0;
  mutable bool countedAll_ = false;
  // The line feeds in the bytes counted, and the last two of those bytes.
  mutable std::int64_t feeds_ = 0;
  mutable std::uint8_t last_ = 0;
  mutable std::uint8_t beforeLast_ = '\n';
  // The line feeds in the bytes before 0, 4 KiB, 8 KiB, ... as far as
  // counted.
  mutable std::vector<std::int64_t> feedsBefore_{0};
  // The start of the line after the one read last.
  mutable long nextLine_ = 0;
  mutable std::int64_t nextStart_ = 0;
  mutable std::vector<std::uint8_t> cache_;
  mutable std::int64_t cacheStart_ = -1;
};

}  // namespace larder

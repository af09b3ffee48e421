/*
 * Shifts the bytes of a page until no record after its first begins with the header kind byte.
 * Each round lays the lines out as one stream, finds the first record start that offends, works
 * out which line it falls in and puts one filler byte in front of it. The stream is rebuilt every
 * round, because one byte moves everything behind it.
 */
#include "bookfile/record_starts.h"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace larder::bookwriter {

namespace {

// The offset just past the n-th separator of a line, or npos.
std::size_t afterSeparator(const Bytes& line, int n) {
  std::size_t pos = 0;
  for (int i = 0; i < n; ++i) {
    pos = line.find(kFieldSeparator, pos);
    if (pos == Bytes::npos) return pos;
    ++pos;
  }
  return pos;
}

bool canTakeFiller(const Bytes& line, bool isHeader) {
  if (isHeader) return afterSeparator(line, kHeaderFields) != Bytes::npos;
  return !line.empty() && isBodyKind(line[0]) && !endsInsideCode(std::string_view(line).substr(1));
}

}  // namespace

bool endsInsideCode(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    auto b = static_cast<std::uint8_t>(text[i]);
    // A code cut off by the end carries i past it: a run code in the last two bytes of a 4-byte
    // text takes i from 2 to 5.
    i += b == kColourCode ? 2 : b == kRunCode ? 3 : 1;
  }
  return i > text.size();
}

int keepHOffRecordStarts(std::vector<Bytes>& lines, std::string_view after) {
  // Each round moves the first "H" on a record start by one byte; an "H"
  // behind it may then come to the start and take another round.
  constexpr int kMostFiller = 4096;
  {
    Bytes stream = pageStream(lines);
    stream += after;
    std::size_t run = 0;
    for (std::size_t i = 1; i < stream.size(); ++i) {
      run = stream[i] == kHeaderKind ? run + 1 : 0;
      // A run this long covers a record start wherever it is shifted, so it is refused before any
      // filler is added.
      if (run >= static_cast<std::size_t>(kRecordLength))
        throw std::invalid_argument("it holds more than " + std::to_string(kRecordLength - 1) +
                                    " \"H\" in a row, which always reach a record start");
    }
  }
  for (int added = 0; added < kMostFiller; ++added) {
    Bytes stream = pageStream(lines);
    stream += after;
    std::size_t bad = Bytes::npos;
    for (std::size_t o = kRecordLength; o < stream.size(); o += kRecordLength) {
      if (stream[o] == kHeaderKind) {
        bad = o;
        break;
      }
    }
    if (bad == Bytes::npos) return added;

    std::size_t start = 0, line = 0;
    // The 1 is the line end: after a first line of 10 bytes the second starts at 11.
    while (line < lines.size() && start + lines[line].size() < bad) {
      start += lines[line].size() + 1;
      ++line;
    }
    auto fail = [&](const char* why) {
      throw std::invalid_argument("record " + std::to_string(bad / kRecordLength + 1) +
                                  " of the page would begin with \"H\", and " + why);
    };
    if (line >= lines.size()) fail("it lies after the trailer, where nothing can move it");
    if (line == 0) {
      std::size_t field6 = afterSeparator(lines[0], kField6);
      // An "H" exactly at the start of field 6 can still be moved, since the filler goes in before
      // it.
      if (field6 == Bytes::npos || bad - start < field6)
        fail("it lies in the first five header fields, before anything can move it");
      lines[0].insert(field6, 1, kFiller);
      continue;
    }
    std::size_t k = line;
    // Looks backwards from the line before the "H"; when none will do, k wraps round past zero to
    // a huge value, which the test below catches.
    while (k-- > 0 && !canTakeFiller(lines[k], k == 0)) {
    }
    if (k >= line) fail("no earlier line of the page can take filler");
    lines[k] += kFiller;
  }
  throw std::invalid_argument("no amount of filler keeps \"H\" off the page's record starts");
}

}  // namespace larder::bookwriter

/*
 * Turns a line number into bytes of the file in two steps. Counting walks the file forward in
 * blocks, tallying line feeds and keeping the running total at each index step; a lookup first
 * counts far enough to know that the line exists, then finds its start from those totals and scans
 * on to its end. Both go through bytes(), which has a single cache, so a span it returns holds
 * only until the next read. The const methods change the counters, the cache and the remembered
 * next line, so threads sharing one document need a lock of their own.
 */
#include "base/text_document.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace larder {

namespace {
constexpr std::uint8_t kLineFeed = '\n';
constexpr std::uint8_t kEndMark = 26;
}  // namespace

// A length below 0 becomes 0; the count then ends at once without calling the reader.
TextDocument::TextDocument(ReadAt read, std::int64_t length)
    : read_(std::move(read)), length_(std::max<std::int64_t>(length, 0)) {
  countBlock();
}

bool TextDocument::countBlock() const {
  if (countedAll_) return false;
  std::span<const std::uint8_t> block = bytes(counted_, kBlock);
  for (std::size_t from = 0; from < block.size(); from += kIndexBytes) {
    std::size_t to = std::min(block.size(), from + kIndexBytes);
    feeds_ += std::count(block.begin() + static_cast<std::ptrdiff_t>(from),
                         block.begin() + static_cast<std::ptrdiff_t>(to), kLineFeed);
    // Only a full 4 KiB gets an entry, so entry k is the total before byte k * 4096: 10000 bytes
    // counted give entries for 0, 4096 and 8192.
    if (to - from == kIndexBytes) feedsBefore_.push_back(feeds_);
  }
  if (block.size() >= 2) beforeLast_ = block[block.size() - 2];
  // A block of one byte has no second-last byte of its own; that is the last byte of the block
  // before.
  if (block.size() == 1) beforeLast_ = last_;
  if (!block.empty()) last_ = block.back();
  counted_ += static_cast<std::int64_t>(block.size());
  // A short block is the end, also of a file shorter than it said.
  if (block.size() < kBlock || counted_ >= length_) {
    countedAll_ = true;
    length_ = counted_;
  }
  return true;
}

long TextDocument::linesUpTo(long limit) const {
  while (!countedAll_ && feeds_ < limit) countBlock();
  // Before the end, each line feed counted ends a line that is there.
  if (!countedAll_) return limit;
  // A line starts at 0 and after every line feed that is not the last byte;
  // a last byte 26 where a line would start ends the text, as the end does.
  long count = 0;
  if (length_ > 0) {
    // "a\nb" has one feed and gives 1 + 1 = 2 lines; "a\n" gives 1 + 1 - 1 = 1, and "a\n" followed
    // by a byte 26 gives 2 - 1 = 1.
    count = static_cast<long>(1 + feeds_ - (last_ == kLineFeed ? 1 : 0));
    if (last_ == kEndMark && (length_ == 1 || beforeLast_ == kLineFeed)) --count;
  }
  return std::min(count, limit);
}

long TextDocument::lineCount() const {
  return linesUpTo(std::numeric_limits<long>::max());
}

std::span<const std::uint8_t> TextDocument::bytes(std::int64_t offset, std::size_t n) const {
  if (offset < 0 || offset >= length_) return {};
  n = static_cast<std::size_t>(
      std::min<std::int64_t>(static_cast<std::int64_t>(n), length_ - offset));
  const std::int64_t cacheEnd = cacheStart_ + static_cast<std::int64_t>(cache_.size());
  if (cacheStart_ < 0 || offset < cacheStart_ || offset + static_cast<std::int64_t>(n) > cacheEnd) {
    auto size = static_cast<std::size_t>(
        std::min<std::int64_t>(length_ - offset, static_cast<std::int64_t>(std::max(n, kCache))));
    cache_.resize(size);
    // Marked empty while the read runs: if the reader throws, the half-filled buffer is not taken
    // for bytes of the file later.
    cacheStart_ = -1;
    cache_.resize(read_(offset, std::span(cache_.data(), size)));
    cacheStart_ = offset;
  }
  auto from = static_cast<std::size_t>(offset - cacheStart_);
  return std::span<const std::uint8_t>(cache_).subspan(from, std::min(n, cache_.size() - from));
}

std::int64_t TextDocument::lineEnd(std::int64_t pos) const {
  while (pos < length_) {
    std::span<const std::uint8_t> chunk = bytes(pos, kChunk);
    if (chunk.empty()) return length_;
    if (auto* feed =
            static_cast<const std::uint8_t*>(std::memchr(chunk.data(), kLineFeed, chunk.size())))
      return pos + (feed - chunk.data());
    pos += static_cast<std::int64_t>(chunk.size());
  }
  return length_;
}

std::int64_t TextDocument::trimmedEnd(std::int64_t from, std::int64_t to) const {
  while (to > from) {
    std::int64_t start = std::max(from, to - static_cast<std::int64_t>(kChunk));
    auto n = static_cast<std::size_t>(to - start);
    std::span<const std::uint8_t> chunk = bytes(start, n);
    if (chunk.size() < n) return from;  // the file has shrunk under us
    for (std::size_t k = n; k > 0; --k) {
      if (chunk[k - 1] >= 32) return start + static_cast<std::int64_t>(k);
    }
    to = start;
  }
  return from;
}

std::int64_t TextDocument::startOf(long i) const {
  if (i == nextLine_) return nextStart_;
  if (i == 0) return 0;
  // Line i starts after the i-th line feed: in the first block of the index
  // whose line feeds reach i.
  auto after = std::upper_bound(feedsBefore_.begin(), feedsBefore_.end(), i - 1);
  auto block = static_cast<std::size_t>(after - feedsBefore_.begin()) - 1;
  std::int64_t pos = static_cast<std::int64_t>(block * kIndexBytes);
  for (std::int64_t skip = i - feedsBefore_[block]; skip > 0; --skip) pos = lineEnd(pos) + 1;
  return pos;
}

std::string TextDocument::line(long i, std::size_t limit) const {
  if (i < 0 || linesUpTo(i + 1) <= i) return {};
  std::int64_t start = startOf(i);
  std::int64_t end = lineEnd(start);
  nextLine_ = i + 1;
  nextStart_ = end + 1;
  std::int64_t last = trimmedEnd(start, end);
  // npos cast straight to the signed type would be -1 and win the outer min, so limit is capped at
  // INT64_MAX first.
  auto size = static_cast<std::size_t>(
      std::min<std::int64_t>(last - start, static_cast<std::int64_t>(std::min<std::size_t>(
                                               limit, static_cast<std::size_t>(INT64_MAX)))));
  std::string text;
  text.reserve(size);
  while (text.size() < size) {
    std::span<const std::uint8_t> chunk =
        bytes(start + static_cast<std::int64_t>(text.size()), std::min(size - text.size(), kCache));
    if (chunk.empty()) break;  // the file has shrunk under us
    text.append(reinterpret_cast<const char*>(chunk.data()), chunk.size());
  }
  return text;
}

void TextDocument::linePieces(long i, const std::function<void(std::string_view)>& piece) const {
  if (i < 0 || linesUpTo(i + 1) <= i) return;
  std::int64_t start = startOf(i);
  std::int64_t end = lineEnd(start);
  nextLine_ = i + 1;
  nextStart_ = end + 1;
  std::int64_t last = trimmedEnd(start, end);
  for (std::int64_t at = start; at < last;) {
    auto n = static_cast<std::size_t>(std::min<std::int64_t>(last - at, kCache));
    std::span<const std::uint8_t> chunk = bytes(at, n);
    if (chunk.empty()) return;  // the file has shrunk under us
    // The view lies in the cache, which a later read overwrites, so piece must copy what it wants
    // to keep.
    piece(std::string_view(reinterpret_cast<const char*>(chunk.data()), chunk.size()));
    at += static_cast<std::int64_t>(chunk.size());
  }
}

bool TextDocument::inFile(long i) const {
  if (i < 0 || linesUpTo(i + 1) <= i) return false;
  std::int64_t start = startOf(i);
  if (start >= length_) return false;
  std::uint8_t byte = 0;
  return read_(start, std::span(&byte, 1)) == 1;
}

}  // namespace larder

#include "base/text_document.h"

#include <algorithm>
#include <cstring>

namespace larder {

namespace {
constexpr std::uint8_t kLineFeed = '\n';
constexpr std::uint8_t kEndMark = 26;
}  // namespace

TextDocument::TextDocument(ReadAt read, std::int64_t length) : read_(std::move(read)) {
  std::vector<std::uint8_t> block(kBlock);
  std::int64_t lastStart = -1;
  std::uint8_t lastByte = 0;
  auto addStart = [&](std::int64_t start) {
    if (count_ % kStride == 0) starts_.push_back(start);
    ++count_;
    lastStart = start;
  };
  std::int64_t offset = 0;
  bool startPending = true;  // a line starts at offset, if a byte is there
  while (offset < length) {
    auto want = static_cast<std::size_t>(std::min<std::int64_t>(length - offset, kBlock));
    std::size_t got = read_(offset, std::span(block.data(), want));
    if (got == 0) break;
    const std::uint8_t* p = block.data();
    const std::uint8_t* end = p + got;
    if (startPending) addStart(offset);
    startPending = false;
    while (p < end) {
      auto* feed = static_cast<const std::uint8_t*>(std::memchr(p, kLineFeed, end - p));
      if (feed == nullptr) break;
      p = feed + 1;
      if (p < end) {
        addStart(offset + (p - block.data()));
      } else {
        startPending = true;
      }
    }
    lastByte = end[-1];
    offset += static_cast<std::int64_t>(got);
  }
  length_ = offset;
  // A last byte 26 where a line would start ends the text, as the end does.
  if (count_ > 0 && lastStart == length_ - 1 && lastByte == kEndMark) {
    --count_;
    if (count_ % kStride == 0) starts_.pop_back();
  }
}

std::size_t TextDocument::read(std::int64_t offset, std::span<std::uint8_t> into) const {
  if (offset >= length_) return 0;
  auto n = static_cast<std::size_t>(std::min<std::int64_t>(length_ - offset, into.size()));
  return read_(offset, into.first(n));
}

std::int64_t TextDocument::lineEnd(std::int64_t pos) const {
  std::uint8_t chunk[kChunk];
  while (pos < length_) {
    std::size_t got = read(pos, chunk);
    if (got == 0) return length_;
    if (auto* feed = static_cast<const std::uint8_t*>(std::memchr(chunk, kLineFeed, got)))
      return pos + (feed - chunk);
    pos += static_cast<std::int64_t>(got);
  }
  return length_;
}

std::int64_t TextDocument::trimmedEnd(std::int64_t from, std::int64_t to) const {
  std::uint8_t chunk[kChunk];
  while (to > from) {
    auto n = static_cast<std::size_t>(std::min<std::int64_t>(to - from, kChunk));
    std::size_t got = read(to - static_cast<std::int64_t>(n), std::span(chunk, n));
    if (got < n) return from;  // the file has shrunk under us
    for (std::size_t k = n; k > 0; --k) {
      if (chunk[k - 1] >= 32) return to - static_cast<std::int64_t>(n - k);
    }
    to -= static_cast<std::int64_t>(n);
  }
  return from;
}

std::int64_t TextDocument::startOf(long i) const {
  long at = i / kStride * kStride;
  std::int64_t pos = starts_[static_cast<std::size_t>(i / kStride)];
  if (nextLine_ > at && nextLine_ <= i) {
    at = nextLine_;
    pos = nextStart_;
  }
  for (; at < i; ++at) pos = lineEnd(pos) + 1;
  return pos;
}

std::string TextDocument::line(long i, std::size_t limit) const {
  if (i < 0 || i >= count_) return {};
  std::int64_t start = startOf(i);
  std::int64_t end = lineEnd(start);
  nextLine_ = i + 1;
  nextStart_ = end + 1;
  std::int64_t last = trimmedEnd(start, end);
  auto size = static_cast<std::size_t>(
      std::min<std::int64_t>(last - start, static_cast<std::int64_t>(std::min<std::size_t>(
                                               limit, static_cast<std::size_t>(INT64_MAX)))));
  std::string text(size, '\0');
  std::size_t got = read(start, std::span(reinterpret_cast<std::uint8_t*>(text.data()), size));
  text.resize(got);
  return text;
}

}  // namespace larder

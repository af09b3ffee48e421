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

std::span<const std::uint8_t> TextDocument::bytes(std::int64_t offset, std::size_t n) const {
  if (offset < 0 || offset >= length_) return {};
  n = static_cast<std::size_t>(
      std::min<std::int64_t>(static_cast<std::int64_t>(n), length_ - offset));
  const std::int64_t cacheEnd = cacheStart_ + static_cast<std::int64_t>(cache_.size());
  if (cacheStart_ < 0 || offset < cacheStart_ || offset + static_cast<std::int64_t>(n) > cacheEnd) {
    auto size = static_cast<std::size_t>(
        std::min<std::int64_t>(length_ - offset, static_cast<std::int64_t>(std::max(n, kCache))));
    cache_.resize(size);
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

}  // namespace larder

#include "search/folded_find.h"

#include <cstring>

#include "search/vector/vector_filter.h"

namespace larder {

namespace {

// How common a byte of a lower form is in book text, higher for rarer: the
// filter tests the form's two rarest places, so that few places pass it only
// to fail the full comparison.
int rarity(std::uint8_t c) {
  static constexpr std::string_view kByFrequency = " etaoinsrhldcumfpgwybvkxjqz";
  for (std::size_t rank = 0; rank < kByFrequency.size(); ++rank) {
    if (static_cast<std::uint8_t>(kByFrequency[rank]) == c) return static_cast<int>(rank);
  }
  return static_cast<int>(kByFrequency.size());
}

constexpr std::uint64_t kEachByte = 0x0101010101010101u;

std::uint64_t load8(const std::uint8_t* at) {
  std::uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// Nonzero when some byte of a equals the same byte of b. A byte above an
// equal one may be marked too, so a mark only says where to look closer; an
// equal byte is never missed.
std::uint64_t maybeEqualBytes(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t x = a ^ b;  // an equal byte is a zero byte
  return (x - kEachByte) & ~x & (kEachByte * 0x80);
}

}  // namespace

FoldedForm foldedForm(std::string_view lower) {
  const std::size_t n = lower.size();
  auto rare = [&](std::size_t i) { return rarity(static_cast<std::uint8_t>(lower[i])); };
  FoldedForm f;
  f.lower = std::string(lower);
  if (n == 0) return f;
  for (std::size_t i = 1; i < n; ++i) {
    if (rare(i) > rare(f.p1)) f.p1 = i;
  }
  f.p2 = n > 1 && f.p1 == 0 ? 1 : 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (i != f.p1 && rare(i) > rare(f.p2)) f.p2 = i;
  }
  f.want1 = static_cast<std::uint8_t>(lower[f.p1]);
  f.want2 = static_cast<std::uint8_t>(lower[f.p2]);
  f.bit1 = foldedCaseBit(f.want1);
  f.bit2 = foldedCaseBit(f.want2);
  return f;
}

std::size_t findFolded(const std::uint8_t* text, std::size_t length, const FoldedForm& form) {
  const std::string_view lower = form.lower;
  const std::size_t n = lower.size();
  if (n == 0) return 0;
  if (n > length) return length;
  const std::size_t lastStart = length - n;  // the last place a whole match fits at
  std::size_t at = 0;
  const std::size_t found = findCandidatesVector(text, lastStart, form, at);
  if (found != kNoVectorMatch) return found;
  // Eight places at a time in plain words: what the vector search leaves of
  // a short text, and the whole search where there is none.
  const std::uint64_t want1 = kEachByte * form.want1, bit1 = kEachByte * form.bit1;
  const std::uint64_t want2 = kEachByte * form.want2, bit2 = kEachByte * form.bit2;
  for (; at + 8 <= lastStart + 1; at += 8) {
    if (maybeEqualBytes(load8(text + at + form.p1) | bit1, want1) &
        maybeEqualBytes(load8(text + at + form.p2) | bit2, want2)) {
      for (std::size_t p = at; p < at + 8; ++p) {
        if (foldedMatchAt(text + p, lower)) return p;
      }
    }
  }
  for (; at <= lastStart; ++at) {
    if (foldedMatchAt(text + at, lower)) return at;
  }
  return length;
}

}  // namespace larder

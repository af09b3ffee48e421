#include "search/folded_find.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define LARDER_X86 1
#else
#define LARDER_X86 0
#endif

namespace larder {

namespace {

constexpr std::size_t kNotHere = static_cast<std::size_t>(-1);

bool isSmallLetter(std::uint8_t c) {
  return c >= 'a' && c <= 'z';
}

// A byte of the text stands for a byte c of a lower form when they are the
// same, or when c is a small letter and the byte its capital. For a small
// letter that is the byte with bit 0x20 set; a capital is the only other
// byte that reads so.
std::uint8_t caseBit(std::uint8_t c) {
  return isSmallLetter(c) ? 0x20 : 0;
}

bool standsFor(std::uint8_t text, std::uint8_t c) {
  return static_cast<std::uint8_t>(text | caseBit(c)) == c;
}

bool matchesAt(const std::uint8_t* at, std::string_view lower) {
  for (std::size_t i = 0; i < lower.size(); ++i) {
    if (!standsFor(at[i], static_cast<std::uint8_t>(lower[i]))) return false;
  }
  return true;
}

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

// Each search below tests the places from `at` on, a block at a time, and
// when fewer than a block are left, a last block that ends at lastStart with
// the places already tested masked off. It returns the first match, or
// kNotHere with `at` at the first place not yet tested (past lastStart when
// the text was long enough for a block).

#if LARDER_X86
// The places from `from` on whose filter bytes stand for the form's, as bits.
unsigned sse2Mask(const std::uint8_t* text, std::size_t from, const FoldedForm& f) {
  const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + from + f.p1));
  const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + from + f.p2));
  const __m128i both =
      _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(a, _mm_set1_epi8(static_cast<char>(f.bit1))),
                                   _mm_set1_epi8(static_cast<char>(f.want1))),
                    _mm_cmpeq_epi8(_mm_or_si128(b, _mm_set1_epi8(static_cast<char>(f.bit2))),
                                   _mm_set1_epi8(static_cast<char>(f.want2))));
  return static_cast<unsigned>(_mm_movemask_epi8(both));
}

__attribute__((target("avx2"))) unsigned avx2Mask(const std::uint8_t* text, std::size_t from,
                                                  const FoldedForm& f) {
  const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + from + f.p1));
  const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + from + f.p2));
  const __m256i both = _mm256_and_si256(
      _mm256_cmpeq_epi8(_mm256_or_si256(a, _mm256_set1_epi8(static_cast<char>(f.bit1))),
                        _mm256_set1_epi8(static_cast<char>(f.want1))),
      _mm256_cmpeq_epi8(_mm256_or_si256(b, _mm256_set1_epi8(static_cast<char>(f.bit2))),
                        _mm256_set1_epi8(static_cast<char>(f.want2))));
  return static_cast<unsigned>(_mm256_movemask_epi8(both));
}

// The first place among the mask's bits, counted from `from`, where the
// whole form stands; kNotHere when none.
std::size_t firstMatch(const std::uint8_t* text, std::size_t from, unsigned mask,
                       std::string_view lower) {
  while (mask != 0) {
    const std::size_t p = from + static_cast<std::size_t>(__builtin_ctz(mask));
    if (matchesAt(text + p, lower)) return p;
    mask &= mask - 1;
  }
  return kNotHere;
}

std::size_t findSse2(const std::uint8_t* text, std::size_t lastStart, std::string_view lower,
                     const FoldedForm& f, std::size_t& at) {
  constexpr std::size_t kBlock = 16;
  for (; at + kBlock <= lastStart + 1; at += kBlock) {
    const std::size_t p = firstMatch(text, at, sse2Mask(text, at, f), lower);
    if (p != kNotHere) return p;
  }
  if (at <= lastStart && lastStart + 1 >= kBlock) {
    const std::size_t from = lastStart + 1 - kBlock;  // from < at <= lastStart
    const unsigned fresh = ~0u << (at - from);
    at = lastStart + 1;
    return firstMatch(text, from, sse2Mask(text, from, f) & fresh, lower);
  }
  return kNotHere;
}

__attribute__((target("avx2"))) std::size_t findAvx2(const std::uint8_t* text,
                                                     std::size_t lastStart, std::string_view lower,
                                                     const FoldedForm& f, std::size_t& at) {
  constexpr std::size_t kBlock = 32;
  for (; at + kBlock <= lastStart + 1; at += kBlock) {
    const std::size_t p = firstMatch(text, at, avx2Mask(text, at, f), lower);
    if (p != kNotHere) return p;
  }
  if (at <= lastStart && lastStart + 1 >= kBlock) {
    const std::size_t from = lastStart + 1 - kBlock;  // from < at <= lastStart
    const unsigned fresh = ~0u << (at - from);
    at = lastStart + 1;
    return firstMatch(text, from, avx2Mask(text, from, f) & fresh, lower);
  }
  return kNotHere;
}

// Whether this processor, and the system for it, runs AVX2 instructions.
const bool kHasAvx2 = [] {
  __builtin_cpu_init();  // this may run before the library's own set-up
  return __builtin_cpu_supports("avx2") != 0;
}();
#endif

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
  f.bit1 = caseBit(f.want1);
  f.bit2 = caseBit(f.want2);
  return f;
}

std::size_t findFolded(const std::uint8_t* text, std::size_t length, const FoldedForm& form) {
  const std::string_view lower = form.lower;
  const std::size_t n = lower.size();
  if (n == 0) return 0;
  if (n > length) return length;
  const std::size_t lastStart = length - n;  // the last place a whole match fits at
  std::size_t at = 0;
#if LARDER_X86
  std::size_t found = kHasAvx2 ? findAvx2(text, lastStart, lower, form, at) : kNotHere;
  if (found == kNotHere) found = findSse2(text, lastStart, lower, form, at);
  if (found != kNotHere) return found;
#endif
  // Eight places at a time in plain words: what the vector searches leave
  // of a short text, and the whole search elsewhere.
  const std::uint64_t want1 = kEachByte * form.want1, bit1 = kEachByte * form.bit1;
  const std::uint64_t want2 = kEachByte * form.want2, bit2 = kEachByte * form.bit2;
  for (; at + 8 <= lastStart + 1; at += 8) {
    if (maybeEqualBytes(load8(text + at + form.p1) | bit1, want1) &
        maybeEqualBytes(load8(text + at + form.p2) | bit2, want2)) {
      for (std::size_t p = at; p < at + 8; ++p) {
        if (matchesAt(text + p, lower)) return p;
      }
    }
  }
  for (; at <= lastStart; ++at) {
    if (matchesAt(text + at, lower)) return at;
  }
  return length;
}

}  // namespace larder

// The vector filter on x86: 32 places at a time with AVX2 where the
// processor runs it (asked once, at start-up), then 16 at a time with SSE2,
// which every x86-64 processor has and a 32-bit build must be made for.

#include <immintrin.h>

#include <string_view>

#include "search/vector/vector_filter.h"

namespace larder {

namespace {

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
// whole form stands; kNoVectorMatch when none.
std::size_t firstMatch(const std::uint8_t* text, std::size_t from, unsigned mask,
                       std::string_view lower) {
  while (mask != 0) {
    const std::size_t p = from + static_cast<std::size_t>(__builtin_ctz(mask));
    if (foldedMatchAt(text + p, lower)) return p;
    mask &= mask - 1;
  }
  return kNoVectorMatch;
}

// Each search below keeps the contract of findCandidatesVector for its own
// block size; the one with AVX2 ends with the one without for what it left.
std::size_t findSse2(const std::uint8_t* text, std::size_t lastStart, std::string_view lower,
                     const FoldedForm& f, std::size_t& at) {
  constexpr std::size_t kBlock = 16;
  for (; at + kBlock <= lastStart + 1; at += kBlock) {
    const std::size_t p = firstMatch(text, at, sse2Mask(text, at, f), lower);
    if (p != kNoVectorMatch) return p;
  }
  if (at <= lastStart && lastStart + 1 >= kBlock) {
    const std::size_t from = lastStart + 1 - kBlock;  // from < at <= lastStart
    const unsigned fresh = ~0u << (at - from);
    at = lastStart + 1;
    return firstMatch(text, from, sse2Mask(text, from, f) & fresh, lower);
  }
  return kNoVectorMatch;
}

__attribute__((target("avx2"))) std::size_t findAvx2(const std::uint8_t* text,
                                                     std::size_t lastStart, std::string_view lower,
                                                     const FoldedForm& f, std::size_t& at) {
  constexpr std::size_t kBlock = 32;
  for (; at + kBlock <= lastStart + 1; at += kBlock) {
    const std::size_t p = firstMatch(text, at, avx2Mask(text, at, f), lower);
    if (p != kNoVectorMatch) return p;
  }
  if (at <= lastStart && lastStart + 1 >= kBlock) {
    const std::size_t from = lastStart + 1 - kBlock;  // from < at <= lastStart
    const unsigned fresh = ~0u << (at - from);
    at = lastStart + 1;
    return firstMatch(text, from, avx2Mask(text, from, f) & fresh, lower);
  }
  // A text too short for one block of 32 may still hold one of 16.
  return findSse2(text, lastStart, lower, f, at);
}

// Whether this processor, and the system for it, runs AVX2 instructions.
const bool kHasAvx2 = [] {
  __builtin_cpu_init();  // this may run before the library's own set-up
  return __builtin_cpu_supports("avx2") != 0;
}();

}  // namespace

// The choice alone, so that it costs a jump: a search is often asked for
// over a few places only.
std::size_t findCandidatesVector(const std::uint8_t* text, std::size_t lastStart,
                                 const FoldedForm& form, std::size_t& at) {
  const std::string_view lower = form.lower;
  return kHasAvx2 ? findAvx2(text, lastStart, lower, form, at)
                  : findSse2(text, lastStart, lower, form, at);
}

}  // namespace larder

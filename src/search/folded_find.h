#pragma once
// Finding a term in stored book bytes as though A-Z were small letters,
// without making a folded copy of the book: the scan looks for all three
// forms of a term at once this way, and then compares the stored bytes with
// each form.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace larder {

// A lower form (a text without A-Z) made ready to be looked for: the two of
// its places whose bytes are rarest in book text, which are tested first.
struct FoldedForm {
  std::string lower;
  std::size_t p1 = 0;
  std::size_t p2 = 0;
  std::uint8_t want1 = 0, want2 = 0;  // the bytes at p1 and p2
  std::uint8_t bit1 = 0, bit2 = 0;    // 0x20 where that byte is a small letter
};

FoldedForm foldedForm(std::string_view lower);

// A byte of the text stands for a byte c of a lower form when they are the
// same, or when c is a small letter and the byte its capital. For a small
// letter that is the byte with bit 0x20 set; a capital is the only other
// byte that reads so.
inline std::uint8_t foldedCaseBit(std::uint8_t c) {
  return c >= 'a' && c <= 'z' ? 0x20 : 0;
}

// Whether the whole of a lower form stands at `at`, every byte of it there.
inline bool foldedMatchAt(const std::uint8_t* at, std::string_view lower) {
  for (std::size_t i = 0; i < lower.size(); ++i) {
    const auto c = static_cast<std::uint8_t>(lower[i]);
    if (static_cast<std::uint8_t>(at[i] | foldedCaseBit(c)) != c) return false;
  }
  return true;
}

// The first offset at which the form stands in text[0, length) once A-Z
// are read as a-z, the whole of it inside the text; `length` when there is
// none. An empty form stands at 0.
std::size_t findFolded(const std::uint8_t* text, std::size_t length, const FoldedForm& form);

}  // namespace larder

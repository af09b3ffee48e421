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

// The first offset at which the form stands in text[0, length) once A-Z
// are read as a-z, the whole of it inside the text; `length` when there is
// none. An empty form stands at 0.
std::size_t findFolded(const std::uint8_t* text, std::size_t length, const FoldedForm& form);

}  // namespace larder

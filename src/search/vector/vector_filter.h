#pragma once
// The vector part of the folded search: where the processor has wide
// registers, the places of a text are tested many at a time against a
// form's two filter bytes, and only the places that pass are compared whole.
// Where it has none, nothing is tested here and the plain search does all
// the work; the caller cannot tell the two apart except by speed.

#include <cstddef>
#include <cstdint>

#include "search/folded_find.h"

namespace larder {

// What findCandidatesVector answers when the form stands at none of the
// places it tested.
inline constexpr std::size_t kNoVectorMatch = static_cast<std::size_t>(-1);

// Tests places from `at` on, up to lastStart (the last place at which the
// whole form fits in the text), and answers the first at which the form
// stands, or kNoVectorMatch with `at` moved to the first place not yet
// tested, which the caller then tests itself. Places are tested a block at
// a time; when fewer than a block are left, one last block ending at
// lastStart covers them, so `at` ends past lastStart once the text holds a
// block's worth of places. Fewer than that, or no vector filter at all, and
// `at` is left where it was.
std::size_t findCandidatesVector(const std::uint8_t* text, std::size_t lastStart,
                                 const FoldedForm& form, std::size_t& at);

}  // namespace larder

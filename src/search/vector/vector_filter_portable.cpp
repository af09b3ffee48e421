// For processors without a vector filter: no place is tested here, and the
// plain word-at-a-time search covers the whole text.

#include "search/vector/vector_filter.h"

namespace larder {

std::size_t findCandidatesVector(const std::uint8_t*, std::size_t, const FoldedForm&,
                                 std::size_t&) {
  return kNoVectorMatch;
}

}  // namespace larder

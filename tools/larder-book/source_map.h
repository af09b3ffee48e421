#pragma once
// Where in its source a problem of a built book comes from: the line of the
// field, body line, choice or document line that made the part of the book
// the check found wanting.

#include <string>
#include <vector>

#include "book_source.h"
#include "check.h"

namespace larder::booktool {

// The source line for a problem's cause; 0 when no line answers for it.
// pageStarts: the first record of each source page as built.
int sourceLineOf(const BookSource& book, const std::vector<long>& pageStarts,
                 const ProblemCause& cause);

// "SOURCE:LINE: error: page LABEL: WHAT" (no ":LINE" when no line answers),
// control characters escaped.
std::string sourceProblemLine(const std::string& sourceFile, const BookSource& book,
                              const std::vector<long>& pageStarts, const Problem& problem);

}  // namespace larder::booktool

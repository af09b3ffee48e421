#pragma once
// Writes a BookSource as source text; parseBookSource reads it back to the
// same BookSource.

#include <string>

#include "book_source.h"

namespace larder::booktool {

std::string writeBookSource(const BookSource& book, const std::string& comment);

}  // namespace larder::booktool

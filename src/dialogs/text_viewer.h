#pragma once

#include <string_view>

#include "reader/reader_state.h"

namespace larder {

// Shows a .DOC document from the book's folder in the framed viewer until Esc
// or F8. A document that cannot be read is reported on the message line.
void viewTextFile(Reader& reader, std::string_view name);

}  // namespace larder

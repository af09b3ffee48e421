#pragma once

#include "reader/reader_state.h"

namespace larder {

// Prints the document in the viewer on 66-line sheets with a top margin.
void printDocument(Reader& reader);

}  // namespace larder

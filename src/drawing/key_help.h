#pragma once

#include <string>

#include "state/reader_state.h"

namespace larder {

// The key-help text for the page now shown.
std::string keyHelpText(const Reader& reader);
// Blanks rows 24 and 25 in the bar colour and shows the key help on row 25.
void drawKeyHelp(Reader& reader);

}  // namespace larder

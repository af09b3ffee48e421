#pragma once

#include <string>

#include "state/reader_state.h"

namespace larder {

// Takes a line of typed text in a shaded field of maxLength cells at the
// cursor. Letters come back as capitals; Esc gives the single character 27.
std::string editLine(Reader& reader, int maxLength);

}  // namespace larder

#pragma once

#include <string>

#include "console/console.h"

namespace larder {

// Takes a line of typed text in a shaded field of maxLength cells at the
// cursor. Letters come back as capitals; Esc gives the single character 27.
std::string editLine(Console& con, int maxLength);

}  // namespace larder

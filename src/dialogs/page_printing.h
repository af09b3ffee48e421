#pragma once

#include "console/console.h"

namespace larder {

// Prints rows 2-23 of the screen as 22 lines of 80 characters. A printer
// failure shows the printer notice; a key tries again from the first row,
// Esc abandons the printout.
void printScreenPage(Console& con);

}  // namespace larder

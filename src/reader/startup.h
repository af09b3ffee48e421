#pragma once

#include "console/console.h"
#include "state/program_end.h"
#include "state/reader_state.h"

namespace larder {

// The program: start-up under the error trap, then the page loop, until the
// quit command or the trap ends it. A file used in the wrong mode restarts
// the reader from the choice of the first page.
ProgramEnd runReader(Console& console);
// Start-up steps, then the page loop; does not return normally.
void startReader(Reader& reader);

}  // namespace larder

#pragma once

#include "state/reader_state.h"

namespace larder {

// Draws pages and acts on command keys; never returns (End ends the program).
[[noreturn]] void runPageLoop(Reader& reader);
// Waits for one key, carries out the command it names and sets keyOutcome:
// the page changed, nothing to draw, or no command.
void readCommandKey(Reader& reader);

}  // namespace larder

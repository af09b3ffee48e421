#pragma once

#include "reader/reader_state.h"

namespace larder {

// Draws pages and acts on command keys; never returns (End ends the program).
[[noreturn]] void runPageLoop(Reader& reader);
// Waits for one key, carries out the command it names and sets keyOutcome:
// 1 the page changed, -1 nothing to draw, 0 no command.
void readCommandKey(Reader& reader);

}  // namespace larder

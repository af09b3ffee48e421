#pragma once

#include <string_view>

#include "state/reader_state.h"

namespace larder {

// The alerts for a key that is no command: on a text or recipe page, and on
// a menu page (a letter that is no choice).
inline constexpr std::string_view kNoCommandAlert = "Please select from the key choices below.";
inline constexpr std::string_view kNoChoiceAlert = "INCORRECT CHOICE";

// Draws pages and acts on command keys; never returns (End ends the program).
[[noreturn]] void runPageLoop(Reader& reader);
// Waits for one key, carries out the command it names and sets keyOutcome:
// the page changed, nothing to draw, or no command.
void readCommandKey(Reader& reader);

}  // namespace larder

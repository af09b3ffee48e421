#pragma once

#include <string_view>

#include "console/keys.h"
#include "page/page_render.h"
#include "state/reader_state.h"

namespace larder {

// The alerts for a key that is no command: on a text or recipe page, and on
// a menu page (a letter that is no choice).
inline constexpr std::string_view kNoCommandAlert = "Please select from the key choices below.";
inline constexpr std::string_view kNoChoiceAlert = "INCORRECT CHOICE";

// What a command key did.
enum class KeyOutcome : int {
  kNoCommand = 0,
  kPageChanged = 1,
  kNothingToDraw = -1,
};

// The key readCommandKey read last, and what it did.
struct CommandKey {
  Key keyText;
  KeyOutcome keyOutcome = KeyOutcome::kNoCommand;
};

// Draws pages and acts on command keys; never returns (End ends the program).
[[noreturn]] void runPageLoop(Reader& reader);
// Waits for one key, carries out the command it names and returns the key
// with its outcome: the page changed, nothing to draw, or no command.
CommandKey readCommandKey(Reader& reader);

// Draws the current page into the reader's page description.
void showCurrentPage(Reader& reader);

}  // namespace larder

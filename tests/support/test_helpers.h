#pragma once
// Small helpers the test programs share: the error an action raises, texts
// made of repeats, a document in memory, the clock tick, and pictures of one screen row.

#include <string>
#include <string_view>

#include "base/error.h"
#include "base/text_document.h"
#include "console/screen.h"

namespace larder::testing {

// One clock tick in seconds: the clock ticks 18.2 times a second.
inline constexpr double kTick = 1 / 18.2;

// The number of the BasicError the action raises, or 0 when it raises none.
template <typename Action>
int errorOf(Action&& action) {
  try {
    action();
  } catch (const BasicError& e) {
    return e.number;
  }
  return 0;
}

// A document of the bytes given, read from memory as the viewer reads its file.
TextDocument textDocument(std::string bytes);

// The text s, n times over.
std::string repeat(std::string_view s, int n);

// Row r of the screen as UTF-8 glyphs, columns from..to.
std::string screenRow(const Screen& screen, int r, int from = 1, int to = Screen::kColumns);
// The colour bytes of row r, two hex digits a cell, columns from..to.
std::string screenColours(const Screen& screen, int r, int from = 1, int to = Screen::kColumns);

}  // namespace larder::testing

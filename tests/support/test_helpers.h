#pragma once
// Small helpers the test programs share: the error an action raises, texts
// made of repeats, a document in memory and the clock tick. Pictures of the
// screen are in support/screen_picture.h.

#include <string>
#include <string_view>

#include "base/error.h"
#include "base/text_document.h"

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

}  // namespace larder::testing

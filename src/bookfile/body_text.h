#pragma once
// Decoding the text of a body line into what it draws: the one decoder of
// colour codes, runs and the text end. The screen drawing, the book tool's
// checks and the exports all read body text through it.

#include <cstdint>
#include <string_view>

#include "bookfile/format.h"

namespace larder {

// count copies of ch, drawn in colour (a PC colour byte).
struct BodyRun {
  std::uint8_t ch = ' ';
  std::uint8_t colour = kBodyStartColour;
  int count = 1;
};

// Calls draw(BodyRun) for each character or run of the text, in order, up to
// the text end or the end of the bytes. A colour code or run cut short by
// the end of the bytes draws nothing.
template <class Draw>
void decodeBodyText(std::string_view text, Draw&& draw) {
  std::uint8_t colour = kBodyStartColour;
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto byte = static_cast<std::uint8_t>(text[i]);
    if (byte == kTextEnd) return;
    if (byte == kColourCode) {
      if (i + 1 >= text.size()) return;
      colour = static_cast<std::uint8_t>(text[++i]);
    } else if (byte == kRunCode) {
      if (i + 2 >= text.size()) return;
      draw(BodyRun{static_cast<std::uint8_t>(text[i + 2]), colour,
                   static_cast<std::uint8_t>(text[i + 1])});
      i += 2;
    } else {
      draw(BodyRun{byte, colour, 1});
    }
  }
}

// The columns the text takes when drawn.
inline long drawnWidth(std::string_view text) {
  long width = 0;
  decodeBodyText(text, [&](const BodyRun& run) { width += run.count; });
  return width;
}

}  // namespace larder

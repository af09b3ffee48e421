#pragma once
// Decoding the text of a body line into what it draws: the one decoder of
// colour codes, runs and the text end. The screen drawing, the book tool's
// checks and the exports all read body text through it.

#include <cstdint>
#include <string>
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

// What of a body line's text, given in pieces, draws within the first
// `cells` columns: kept as text that draws the same there (a colour code
// only where a character follows it, runs that draw nothing left out), so
// that however long the line, what is kept is at most 5 bytes a column.
// The columns the whole text draws are counted on past what is kept.
class BodyTextPrefix {
 public:
  explicit BodyTextPrefix(long cells) : cells_(cells) {}
  void feed(std::string_view bytes) {
    for (char c : bytes) {
      if (ended_) return;
      auto byte = static_cast<std::uint8_t>(c);
      switch (state_) {
        case State::kColour:
          colour_ = byte;
          state_ = State::kText;
          continue;
        case State::kRunCount:
          runCount_ = byte;
          state_ = State::kRunChar;
          continue;
        case State::kRunChar:
          state_ = State::kText;
          if (runCount_ > 0) draw(byte, runCount_);
          continue;
        case State::kText:
          break;
      }
      if (byte == kTextEnd) {
        ended_ = true;
      } else if (byte == kColourCode) {
        state_ = State::kColour;
      } else if (byte == kRunCode) {
        state_ = State::kRunCount;
      } else {
        draw(byte, 1);
      }
    }
  }
  const std::string& text() const { return text_; }
  // The columns drawn by the bytes fed so far, as drawnWidth counts them.
  long width() const { return width_; }

 private:
  enum class State { kText, kColour, kRunCount, kRunChar };
  void draw(std::uint8_t ch, int count) {
    if (width_ >= cells_) {
      width_ += count;
      return;
    }
    if (colour_ != keptColour_) {
      text_ += static_cast<char>(kColourCode);
      text_ += static_cast<char>(colour_);
      keptColour_ = colour_;
    }
    if (count == 1 && ch != kRunCode && ch != kColourCode && ch != kTextEnd) {
      text_ += static_cast<char>(ch);
    } else {
      text_ += static_cast<char>(kRunCode);
      text_ += static_cast<char>(count);
      text_ += static_cast<char>(ch);
    }
    width_ += count;
  }

  long cells_;
  long width_ = 0;
  bool ended_ = false;  // at the text end: nothing after it draws
  State state_ = State::kText;
  std::uint8_t colour_ = kBodyStartColour;
  std::uint8_t keptColour_ = kBodyStartColour;
  int runCount_ = 0;
  std::string text_;
};

// The columns the text takes when drawn.
inline long drawnWidth(std::string_view text) {
  long width = 0;
  decodeBodyText(text, [&](const BodyRun& run) { width += run.count; });
  return width;
}

}  // namespace larder

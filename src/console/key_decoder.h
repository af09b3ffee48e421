#pragma once
// Turns the bytes a terminal sends for key presses into PC keys: one
// character, or a zero byte and the key's scan code. Plain code without I/O:
// the caller hands in bytes with the time they arrived and asks for keys as
// of a time, so the Esc timing can be tested with made-up times.
//
// A lone Esc is also the first byte of every escape sequence, so it is only
// delivered once no further byte has arrived for kEscapeWait. A sequence
// split over several reads is put together again. Unknown escape sequences
// are dropped whole rather than delivered as stray characters.
//
// Mouse reports in the SGR form (ESC [ < button ; column ; row M, or m for a
// release), which a terminal sends once the back end has asked for them
// (modes 1000 and 1006), become mouse keys (console/keys.h) for the cell of
// the 80 x 25 screen they point at. A report outside that screen, one of no
// event the reader knows and one that is malformed are dropped whole; so is
// one cut short whose rest does not come within kEscapeWait, never given as
// an Esc and stray characters.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "console/backend.h"
#include "console/keys.h"

namespace larder {

class KeyDecoder {
 public:
  static constexpr std::chrono::milliseconds kEscapeWait{40};

  // utf8: the terminal sends UTF-8 (characters become their code page 437
  // codes, others are dropped); otherwise every byte is one character.
  explicit KeyDecoder(bool utf8 = true) : utf8_(utf8) {}

  // Bytes read from the terminal at time `at`.
  void feed(std::string_view bytes, TimePoint at);
  // The next whole key as of `now`, if there is one.
  std::optional<Key> next(TimePoint now);
  // When the bytes waiting for the rest of a sequence will be given up and
  // delivered as they are; empty when nothing waits.
  std::optional<TimePoint> waitingUntil() const;
  // Forgets every byte not yet delivered.
  void clear() { pending_.clear(); }
  // Where the 80 x 25 screen stands in the terminal: its first cell is the
  // terminal's cell (top + 1, left + 1), as mouse reports count them.
  void setScreenOrigin(int top, int left) {
    top_ = top;
    left_ = left;
  }

 private:
  enum class Match { kKey, kDropped, kIncomplete };
  Match decodeEscape(Key& key, std::size_t& used) const;
  Match decodeUtf8(Key& key, std::size_t& used) const;
  Match decodeMouse(std::string_view report, Key& key) const;
  // The bytes of an unfinished mouse report at the front of pending_, or 0.
  std::size_t unfinishedReport() const;

  bool utf8_;
  int top_ = 0, left_ = 0;
  std::string pending_;
  TimePoint lastArrival_{};
};

}  // namespace larder

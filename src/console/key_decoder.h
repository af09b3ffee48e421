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

 private:
  enum class Match { kKey, kDropped, kIncomplete };
  Match decodeEscape(Key& key, std::size_t& used) const;
  Match decodeUtf8(Key& key, std::size_t& used) const;

  bool utf8_;
  std::string pending_;
  TimePoint lastArrival_{};
};

}  // namespace larder

#pragma once
// A back end that draws into memory only, for programs that render the
// reader's screens without showing them (the book export): no keyboard and
// no sound. Its clock stands still until something waits, and then moves
// straight to the deadline, so a timed pause in the drawing code costs no
// time. (Its console takes its files and its printer beside it, NoPrinter
// when nothing is printed.)

#include <stdexcept>

#include "console/backend.h"

namespace larder {

// Asked for a key with no deadline: with no keyboard the wait would never end.
struct NoKeyboard : std::logic_error {
  NoKeyboard() : std::logic_error("an off-screen rendering has no keyboard") {}
};

class OffscreenBackend : public Backend {
 public:
  // Keeps a copy of the screen, the frame a display would show now.
  void present(const Screen& screen) override { presented_ = screen; }
  const Screen& presented() const { return presented_; }

  // No key ever comes: the clock moves to the deadline. Without a deadline
  // the wait could not end, and NoKeyboard is thrown.
  std::optional<Key> readKey(std::optional<TimePoint> deadline) override;
  void discardKeys() override {}

  TimePoint now() override { return now_; }
  std::chrono::system_clock::time_point wallClock() override {
    return std::chrono::system_clock::now();
  }
  void sleepUntil(TimePoint when) override;

  void startTone(double, std::chrono::duration<double>) override {}
  bool isMonochrome() override { return false; }

 private:
  Screen presented_;
  TimePoint now_{};
};

}  // namespace larder

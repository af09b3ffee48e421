#include "state/timed_pause.h"

#include <chrono>

namespace larder {

void waitSeconds(Console& con, int n) {
  // The deadline comes from the monotonic clock, not the time of day, so a
  // pause that crosses midnight still ends after its n seconds.
  const TimePoint deadline = con.now() + std::chrono::seconds(n);
  con.flushKeyboard();
  if (n <= 0) return;
  // One blocking wait: it ends with a key (used up here) or at the deadline.
  con.waitKeyUntil(deadline);
}

}  // namespace larder

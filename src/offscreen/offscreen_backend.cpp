/*
 * Answers timed key waits with no key by moving a stored clock forward, never back.
 */
#include "offscreen/offscreen_backend.h"

namespace larder {

std::optional<Key> OffscreenBackend::readKey(std::optional<TimePoint> deadline) {
  if (!deadline) throw NoKeyboard();
  sleepUntil(*deadline);
  return std::nullopt;
}

void OffscreenBackend::sleepUntil(TimePoint when) {
  if (when > now_) now_ = when;
}

}  // namespace larder

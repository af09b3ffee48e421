#include "offscreen/offscreen_backend.h"

#include "base/error.h"

namespace larder {

std::optional<Key> OffscreenBackend::readKey(std::optional<TimePoint> deadline) {
  if (!deadline) throw NoKeyboard();
  sleepUntil(*deadline);
  return std::nullopt;
}

void OffscreenBackend::sleepUntil(TimePoint when) {
  if (when > now_) now_ = when;
}

void OffscreenBackend::printerBeginJob() {
  throw BasicError(kDeviceUnavailable);
}
void OffscreenBackend::printerWrite(std::string_view) {
  throw BasicError(kDeviceUnavailable);
}
void OffscreenBackend::printerEndJob() {
  throw BasicError(kDeviceUnavailable);
}

}  // namespace larder

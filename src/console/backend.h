#pragma once
// The user interface a platform gives the console: a place to show the
// screen model, keys, clocks and a speaker. These belong together (a key
// wait shows the screen first and is timed by the clock); the console's
// files (base/files.h) and its printer (console/printer.h) are seams of
// their own, handed to it beside the back end, so that a book's files can
// come from anywhere.
//
// There are three back ends: the terminal (ncursesw, ALSA audio), the
// off-screen one that draws into memory for the export, and, for the tests
// only, the headless one (scripted keys, a virtual clock, captured tones).

#include <chrono>
#include <optional>

#include "console/clock.h"
#include "console/keys.h"
#include "console/screen.h"

namespace larder {

class Backend {
 public:
  virtual ~Backend() = default;

  // Brings the display up to date with the model (only what changed).
  virtual void present(const Screen& screen) = 0;

  // The next key. Blocks until one arrives or the deadline passes (then
  // empty); with no deadline it waits for a key; a deadline already past
  // only looks, and a look that finds what may be a lone Esc (the first
  // byte of a key sequence too) waits until it is known to be one, so that
  // an Esc that came before the look is taken by it. Keys pressed while a
  // printer write waits count as arrived when they were pressed. Must never
  // spin.
  virtual std::optional<Key> readKey(std::optional<TimePoint> deadline) = 0;
  // Discards every key that has arrived and not been read.
  virtual void discardKeys() = 0;

  virtual TimePoint now() = 0;
  virtual std::chrono::system_clock::time_point wallClock() = 0;
  virtual void sleepUntil(TimePoint when) = 0;

  // Starts a tone now; the console keeps tones from overlapping.
  virtual void startTone(double hertz, std::chrono::duration<double> length) = 0;

  virtual bool isMonochrome() = 0;
};

}  // namespace larder

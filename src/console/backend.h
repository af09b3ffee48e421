#pragma once
// What a platform provides to the console: a place to show the screen
// model, keys, clocks, a speaker, a printer spooler and files. There are two
// back ends: the terminal (ncursesw, ALSA audio, lp) and, for the tests only,
// a headless one (scripted keys, a virtual clock, captured printouts and
// tones).

#include <chrono>
#include <optional>
#include <string_view>

#include "base/files.h"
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
  // only looks. Must never spin.
  virtual std::optional<Key> readKey(std::optional<TimePoint> deadline) = 0;
  // Discards every key that has arrived and not been read.
  virtual void discardKeys() = 0;

  virtual TimePoint now() = 0;
  virtual std::chrono::system_clock::time_point wallClock() = 0;
  virtual void sleepUntil(TimePoint when) = 0;

  // Starts a tone now; the console keeps tones from overlapping.
  virtual void startTone(double hertz, std::chrono::duration<double> length) = 0;

  virtual bool isMonochrome() = 0;

  // One printout is one job. Begin opens it; each write hands its bytes to
  // the printer before it returns (it may wait for the printer to take
  // them, never for ever); end finishes the job, so that everything written
  // is printed; cancel, after a failure, drops what the printer has not yet
  // printed. A failing call has already dropped the job. Errors: 68 no
  // printer, 24/25/27 device failures.
  virtual void printerBeginJob() = 0;
  virtual void printerWrite(std::string_view bytes) = 0;
  virtual void printerEndJob() = 0;
  virtual void printerCancelJob() = 0;

  virtual FileSystem& files() = 0;
};

}  // namespace larder

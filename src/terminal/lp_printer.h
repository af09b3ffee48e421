#pragma once
// The printer: each printout is one job for the POSIX `lp` command found on
// PATH, started without a shell when the job begins, with the job's bytes
// on its standard input as they are written and its default destination
// (lp itself honours LPDEST and PRINTER). Ending the job ends lp's input,
// so what was written is printed; cancelling it stops lp before its input
// ends. Code page 437 bytes from 128 up become UTF-8; control bytes such as
// CR LF are kept. What lp prints is captured and never shown.
//
// lp is given at most kAheadBytes more than it has read: a write waits for
// lp to read on (without using the processor), so a printout goes at lp's
// pace and the reader can stop it between lines. A write that lp takes
// none of for `patience`, or an lp that has not finished that long after
// the job's end, is a printer that does not answer.
//
// Errors: no lp on PATH, or it cannot be started: 68 (Device Unavailable);
// lp not answering: 24 (Device Timeout); lp going away before the job's end
// or ending with failure: 25 (Device Fault). After an error the job is gone.

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "base/unique_fd.h"
#include "console/printer.h"

namespace larder {

class LpPrinter : public Printer {
 public:
  static constexpr int kAheadBytes = 4096;
  static constexpr std::chrono::milliseconds kDefaultPatience{30000};

  explicit LpPrinter(std::chrono::milliseconds patience = kDefaultPatience) : patience_(patience) {}
  ~LpPrinter() override;
  LpPrinter(const LpPrinter&) = delete;
  LpPrinter& operator=(const LpPrinter&) = delete;

  void beginJob() override;
  void write(std::string_view bytes) override;
  void endJob() override;
  void cancelJob() override;
  // A write that has to wait for lp calls onKeyboard whenever the
  // keyboard's descriptor has bytes, so that keys are read as they arrive
  // (with their time: a lone Esc is told from a key sequence by it) while a
  // line is sent, not only once it has gone.
  void watchKeyboard(int fd, std::function<void()> onKeyboard) {
    keyboardFd_ = fd;
    onKeyboard_ = std::move(onKeyboard);
  }
  // What the last lp run printed, for diagnosis.
  const std::string& lastOutput() const { return output_; }

  // The bytes lp is given for a printout's bytes.
  static std::string jobBytes(std::string_view cp437);
  // The lp program on PATH, or empty.
  static std::string findLp();

 private:
  // Reads what lp has printed so far, and closes its output at the end.
  void drainOutput();
  // Waits for lp to end (reading its output meanwhile) until the deadline;
  // false when it has not ended by then.
  bool waitForExit(std::chrono::steady_clock::time_point deadline);
  // Stops lp and what it started, and forgets the job.
  void stopLp();
  // Closes the pipes and the process handle.
  void closeJob();
  // Stops the job, notes why (with what lp said) and throws the error.
  [[noreturn]] void fail(int error, std::string why);
  // What lp printed, on one line, for a failure's reason.
  std::string lpSaid() const;

  std::chrono::milliseconds patience_;
  pid_t pid_ = -1;
  UniqueFd exitFd_;    // readable once lp has ended
  UniqueFd input_;     // lp's standard input
  UniqueFd lpOutput_;  // lp's standard output and error
  int status_ = 0;
  std::string output_;
  int keyboardFd_ = -1;
  std::function<void()> onKeyboard_;
};

}  // namespace larder

#pragma once
// The printer: each printout is one job for the POSIX `lp` command found on
// PATH, started without a shell, the job's bytes on its standard input and
// its default destination (lp itself honours LPDEST and PRINTER). Code page
// 437 bytes from 128 up become UTF-8; control bytes such as CR LF are kept.
// What lp prints is captured and never shown.
//
// Errors: no lp on PATH, or it cannot be started: 68 (Device Unavailable);
// lp ending with failure: 25 (Device Fault).

#include <string>
#include <string_view>

#include "terminal/printer.h"

namespace larder {

class LpPrinter : public Printer {
 public:
  void beginJob() override;
  void write(std::string_view bytes) override;
  void endJob() override;
  void cancelJob() override;
  // What the last lp run printed, for diagnosis.
  const std::string& lastOutput() const { return output_; }

  // The bytes lp is given for a printout's bytes.
  static std::string jobBytes(std::string_view cp437);
  // The lp program on PATH, or empty.
  static std::string findLp();

 private:
  bool open_ = false;
  std::string job_;
  std::string output_;
};

}  // namespace larder

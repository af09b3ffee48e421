#pragma once
// Where the terminal back end sends printouts: one job a printout, its
// bytes added as they come, then ended (sent, kept) or cancelled (dropped).
// Failures are BasicErrors with the printer's numbers: 68 (Device
// Unavailable) when there is no printer, 24 (Device Timeout) when it takes
// nothing for too long, 25 (Device Fault) when it fails.

#include <string_view>

namespace larder {

class Printer {
 public:
  virtual ~Printer() = default;
  virtual void beginJob() = 0;
  virtual void write(std::string_view bytes) = 0;
  virtual void endJob() = 0;
  virtual void cancelJob() = 0;
};

}  // namespace larder

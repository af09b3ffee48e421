#pragma once
// The printer as the console sees it. One printout is one job: begin opens
// it; each write hands its bytes to the printer before it returns (it may
// wait for the printer to take them, never for ever); end finishes the job,
// so that everything written is printed; cancel, after a failure, drops
// what the printer has not yet printed. A failing call has already dropped
// the job. Failures are BasicErrors with the printer's numbers: 68 (Device
// Unavailable) when there is no printer, 24 (Device Timeout) when it takes
// nothing for too long, 25 (Device Fault) when it fails (27, out of paper,
// where a printer can tell).

#include <string>
#include <string_view>
#include <vector>

namespace larder {

class Printer {
 public:
  virtual ~Printer() = default;
  virtual void beginJob() = 0;
  virtual void write(std::string_view bytes) = 0;
  virtual void endJob() = 0;
  virtual void cancelJob() = 0;

  // Why printouts failed, one line for each different reason in the order
  // they came, for the reader to tell when it ends: the notice on the
  // screen ("Please ready the printer") cannot say.
  const std::vector<std::string>& failures() const { return failures_; }

 protected:
  void noteFailure(std::string why) {
    for (const std::string& known : failures_)
      if (known == why) return;
    failures_.push_back(std::move(why));
  }

 private:
  std::vector<std::string> failures_;
};

// No printer attached: every job fails as on a PC without one (68).
class NoPrinter : public Printer {
 public:
  void beginJob() override;
  void write(std::string_view bytes) override;
  void endJob() override;
  void cancelJob() override {}
};

}  // namespace larder

#pragma once
// A machine without a terminal, for tests: the back end (scripted keys, a
// virtual clock that jumps ahead whenever the reader waits, captured
// tones), the printer (captured printouts, injectable faults) and files in
// a real folder with injectable faults. The back end and the printer are
// one object, which knows what the display showed when a job started; its
// console is Console(h, h.faultyFiles(), h).
//
// Script events are taken in order:
//   key(k)      arrives when the reader next waits (blocks) for a key;
//   advance(d)  virtual time passes while the reader waits; a wait whose
//               deadline comes first ends there and the rest of d remains;
//   keyDuringWork(k)  arrives at the very next look at the keyboard, also a
//               look that does not wait (a scan, a printout).
//   terminalBytesAt(t, bytes)  bytes from a terminal's keyboard that arrive
//               at virtual time t (since the back end was made), whatever
//               the reader is doing then (a printer write that waits
//               included), decoded as the terminal back end decodes them:
//               a lone Esc only once no byte has followed it for the
//               decoder's wait, and a look at the keyboard waits that out;
// typeAhead(k) puts a key in the keyboard buffer at once, where a flush
// discards it. When the reader blocks with nothing left to deliver, the
// back end throws ScriptEnded, which ends the scenario.

#include <chrono>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "base/posix_files.h"
#include "console/backend.h"
#include "console/key_decoder.h"
#include "console/printer.h"

namespace larder {

struct ScriptEnded : std::runtime_error {
  ScriptEnded() : std::runtime_error("the key script has ended") {}
};

struct ToneRecord {
  double hertz;
  double seconds;
  double startSeconds;  // virtual time since the back end was made
};

// File operations a fault can be injected into.
enum class FileOp { kOpenInput, kRead, kCreate, kWrite, kCommit, kRemove, kExists };

struct FileFault {
  std::string name;  // a DOS name matched case-insensitively; empty matches any
  FileOp op;
  int error;
  int times = -1;  // how many times it strikes; -1 for ever
};

class FaultyFileSystem : public FileSystem {
 public:
  explicit FaultyFileSystem(std::filesystem::path folder) : real_(std::move(folder)) {}
  std::unique_ptr<InputFile> openInput(std::string_view dosName) override;
  std::unique_ptr<OutputFile> createOutput(std::string_view dosName) override;
  void remove(std::string_view dosName) override;
  bool exists(std::string_view dosName) override;

  void addFault(FileFault fault) { faults_.push_back(std::move(fault)); }
  void clearFaults() { faults_.clear(); }
  // Throws the first matching fault's error.
  void strike(std::string_view dosName, FileOp op);
  const std::filesystem::path& folder() const { return real_.folder(); }

 private:
  PosixFileSystem real_;
  std::vector<FileFault> faults_;
};

class HeadlessBackend : public Backend, public Printer {
 public:
  explicit HeadlessBackend(std::filesystem::path folder);

  // --- script
  HeadlessBackend& key(const Key& k);
  HeadlessBackend& keys(std::string_view ordinaryKeys);  // one key per character
  HeadlessBackend& advance(std::chrono::duration<double> d);
  HeadlessBackend& keyDuringWork(const Key& k);
  HeadlessBackend& terminalBytesAt(std::chrono::duration<double> t, std::string bytes);
  void typeAhead(const Key& k) { buffer_.push_back(k); }
  bool scriptDone() const { return script_.empty(); }

  // --- what happened
  // What the display shows: the screen as last presented.
  const Screen& shown() const { return shown_; }
  const std::vector<std::string>& printJobs() const { return jobs_; }
  // What the display showed when the last printer job started.
  const Screen& shownAtJobStart() const { return shownAtJobStart_; }
  const std::vector<ToneRecord>& tones() const { return tones_; }
  double elapsedSeconds() const;

  // --- faults and settings
  FaultyFileSystem& faultyFiles() { return files_; }
  void setMonochrome(bool on) { monochrome_ = on; }
  // The printer fails with this error: when a job starts (no printer),
  // after that many bytes of a job, or (kWhenJobEnds) when a job ends, as a
  // spooler that took every byte and then failed. times: how often it
  // strikes (-1 for ever).
  static constexpr long kWhenJobEnds = -2;
  void failPrinter(int error, long afterBytes = -1, int times = -1);
  void clearPrinterFault() { printerFault_.reset(); }
  // A printer slower than the text: each write returns this long per byte
  // later on the virtual clock.
  void setPrinterTimePerByte(std::chrono::duration<double> d) {
    printerPerByte_ = std::chrono::duration_cast<Clock::duration>(d);
  }
  void setWallClock(std::chrono::system_clock::time_point t) { wallStart_ = t; }

  // --- Backend
  void present(const Screen& screen) override { shown_ = screen; }
  std::optional<Key> readKey(std::optional<TimePoint> deadline) override;
  void discardKeys() override { buffer_.clear(); }
  TimePoint now() override { return now_; }
  std::chrono::system_clock::time_point wallClock() override;
  void sleepUntil(TimePoint when) override;
  void startTone(double hertz, std::chrono::duration<double> length) override;
  bool isMonochrome() override { return monochrome_; }

  // --- Printer
  void beginJob() override;
  void write(std::string_view bytes) override;
  void endJob() override;
  void cancelJob() override { job_.reset(); }

 private:
  struct KeyEvent {
    Key key;
  };
  struct AdvanceEvent {
    Clock::duration d;
  };
  struct WorkKeyEvent {
    Key key;
  };
  using Event = std::variant<KeyEvent, AdvanceEvent, WorkKeyEvent>;
  struct PrinterFault {
    int error;
    long afterBytes;
    int times;
  };
  enum class PrinterStep { kBegin, kWrite, kEnd };
  // True (and one strike used) when the printer fault strikes at this step,
  // with the job then this long.
  bool printerStrikes(PrinterStep step, long jobBytes);

  // The key decoded from the terminal's bytes that arrived by now, if any;
  // a look (no wait) waits out a lone Esc's wait.
  std::optional<Key> terminalKey(bool looks);

  std::deque<Event> script_;
  std::deque<std::pair<TimePoint, std::string>> terminalBytes_;
  KeyDecoder decoder_;
  Clock::duration printerPerByte_{};
  std::deque<Key> buffer_;
  TimePoint start_;
  TimePoint now_;
  std::chrono::system_clock::time_point wallStart_;
  Screen shown_;
  Screen shownAtJobStart_;
  std::vector<std::string> jobs_;
  std::optional<std::string> job_;
  std::optional<PrinterFault> printerFault_;
  std::vector<ToneRecord> tones_;
  FaultyFileSystem files_;
  bool monochrome_ = false;
};

}  // namespace larder

/*
 * Plays keyboard, clock, files and printer for tests, with a clock that moves only when this code
 * moves it. A test first queues keys, waits and terminal bytes and arms faults; the code under
 * test then reads keys, uses files and prints. These share now_: a read that waits takes events
 * from the script or jumps ahead to its deadline, and printing moves the clock on by the bytes
 * written. File faults strike before the real file system is asked, and both file and printer
 * faults arrive as BasicError.
 */
#include "headless/headless_backend.h"

#include <algorithm>
#include <cctype>

#include "base/dos_names.h"
#include "base/error.h"

namespace larder {

namespace {

class FaultyInput : public InputFile {
 public:
  FaultyInput(std::unique_ptr<InputFile> real, FaultyFileSystem& fs, std::string name)
      : real_(std::move(real)), fs_(fs), name_(std::move(name)) {}
  std::int64_t length() override { return real_->length(); }
  std::size_t readAt(std::int64_t offset, std::span<std::uint8_t> into) override {
    fs_.strike(name_, FileOp::kRead);
    return real_->readAt(offset, into);
  }

 private:
  std::unique_ptr<InputFile> real_;
  FaultyFileSystem& fs_;
  std::string name_;
};

class FaultyOutput : public OutputFile {
 public:
  FaultyOutput(std::unique_ptr<OutputFile> real, FaultyFileSystem& fs, std::string name)
      : real_(std::move(real)), fs_(fs), name_(std::move(name)) {}
  void write(std::span<const std::uint8_t> bytes) override {
    fs_.strike(name_, FileOp::kWrite);
    real_->write(bytes);
  }
  void commit() override {
    fs_.strike(name_, FileOp::kCommit);
    real_->commit();
  }

 private:
  std::unique_ptr<OutputFile> real_;
  FaultyFileSystem& fs_;
  std::string name_;
};

}  // namespace

// Throws the error of the first fault that matches and returns if none does. A negative count
// strikes without end, a count of 2 strikes twice and then lets the third call through, and an
// empty name matches any file.
void FaultyFileSystem::strike(std::string_view dosName, FileOp op) {
  for (FileFault& f : faults_) {
    if (f.op != op || f.times == 0) continue;
    if (!f.name.empty() && !sameDosName(f.name, dosName)) continue;
    if (f.times > 0) --f.times;
    throw BasicError(f.error);
  }
}

std::unique_ptr<InputFile> FaultyFileSystem::openInput(std::string_view dosName) {
  strike(dosName, FileOp::kOpenInput);
  return std::make_unique<FaultyInput>(real_.openInput(dosName), *this, std::string(dosName));
}

// A struck create never reaches the real file system. The wrapper checks for faults again at each
// write and at the commit through a reference to this object, which must outlive it.
std::unique_ptr<OutputFile> FaultyFileSystem::createOutput(std::string_view dosName) {
  strike(dosName, FileOp::kCreate);
  return std::make_unique<FaultyOutput>(real_.createOutput(dosName), *this, std::string(dosName));
}

void FaultyFileSystem::remove(std::string_view dosName) {
  strike(dosName, FileOp::kRemove);
  real_.remove(dosName);
}

bool FaultyFileSystem::exists(std::string_view dosName) {
  strike(dosName, FileOp::kExists);
  return real_.exists(dosName);
}

HeadlessBackend::HeadlessBackend(std::filesystem::path folder)
    : start_(TimePoint{} + std::chrono::hours(1000)),
      now_(start_),
      wallStart_(std::chrono::system_clock::now()),
      files_(std::move(folder)) {}

HeadlessBackend& HeadlessBackend::key(const Key& k) {
  script_.push_back(KeyEvent{k});
  return *this;
}

HeadlessBackend& HeadlessBackend::keys(std::string_view ordinaryKeys) {
  for (char c : ordinaryKeys) key(Key(1, c));
  return *this;
}

HeadlessBackend& HeadlessBackend::advance(std::chrono::duration<double> d) {
  script_.emplace_back(std::in_place_type<AdvanceEvent>,
                       AdvanceEvent{std::chrono::duration_cast<Clock::duration>(d)});
  return *this;
}

HeadlessBackend& HeadlessBackend::keyDuringWork(const Key& k) {
  script_.push_back(WorkKeyEvent{k});
  return *this;
}

HeadlessBackend& HeadlessBackend::terminalBytesAt(std::chrono::duration<double> t,
                                                  std::string bytes) {
  terminalBytes_.emplace_back(start_ + std::chrono::duration_cast<Clock::duration>(t),
                              std::move(bytes));
  // Stable, so bytes given for the same moment arrive in the order of the calls.
  std::stable_sort(terminalBytes_.begin(), terminalBytes_.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  return *this;
}

// Gives a key from the terminal's bytes. Without looks it takes only what is ready at now_; with
// it, the clock may move on while the decoder waits for the rest of a sequence.
std::optional<Key> HeadlessBackend::terminalKey(bool looks) {
  auto arrive = [&] {
    while (!terminalBytes_.empty() && terminalBytes_.front().first <= now_) {
      decoder_.feed(terminalBytes_.front().second, terminalBytes_.front().first);
      terminalBytes_.pop_front();
    }
  };
  arrive();
  if (auto key = decoder_.next(now_)) return key;
  if (!looks) return std::nullopt;
  auto waiting = decoder_.waitingUntil();
  while (waiting && *waiting > now_) {
    // The look waits out the wait that tells a lone Esc from a sequence,
    // taking what arrives meanwhile.
    TimePoint until = *waiting;
    if (!terminalBytes_.empty() && terminalBytes_.front().first < until)
      until = terminalBytes_.front().first;
    now_ = until;
    arrive();
    if (auto key = decoder_.next(now_)) return key;
    waiting = decoder_.waitingUntil();
  }
  return decoder_.next(now_);
}

double HeadlessBackend::elapsedSeconds() const {
  return std::chrono::duration<double>(now_ - start_).count();
}

std::chrono::system_clock::time_point HeadlessBackend::wallClock() {
  return wallStart_ +
         std::chrono::duration_cast<std::chrono::system_clock::duration>(now_ - start_);
}

// Tries the buffer, then the terminal, then the script. A deadline that has already come makes it
// a poll, which gets keys queued for work but leaves ordinary ones in the script. Returns nothing
// once the deadline is reached, and throws ScriptEnded when it would wait for ever.
std::optional<Key> HeadlessBackend::readKey(std::optional<TimePoint> deadline) {
  if (!buffer_.empty()) {
    Key k = buffer_.front();
    buffer_.pop_front();
    return k;
  }
  bool waits = !deadline || *deadline > now_;
  if (auto key = terminalKey(!waits)) return key;
  while (!script_.empty()) {
    Event& e = script_.front();
    if (auto* w = std::get_if<WorkKeyEvent>(&e)) {
      Key k = w->key;
      script_.pop_front();
      return k;
    }
    if (!waits) return std::nullopt;
    if (auto* k = std::get_if<KeyEvent>(&e)) {
      Key key = k->key;
      script_.pop_front();
      return key;
    }
    auto& a = std::get<AdvanceEvent>(e);
    // An advance that reaches the deadline is split: with 5 s queued and a deadline 2 s off, the
    // clock moves 2 s and 3 s stay for the next read.
    if (deadline && now_ + a.d >= *deadline) {
      a.d -= *deadline - now_;
      now_ = *deadline;
      if (a.d <= Clock::duration::zero()) script_.pop_front();
      return std::nullopt;
    }
    now_ += a.d;
    script_.pop_front();
  }
  if (!waits) return std::nullopt;
  // Waiting with no script left: the terminal's bytes still to come.
  while (!terminalBytes_.empty() && (!deadline || terminalBytes_.front().first < *deadline)) {
    now_ = std::max(now_, terminalBytes_.front().first);
    if (auto key = terminalKey(true)) return key;
  }
  if (deadline) {
    now_ = *deadline;
    return std::nullopt;
  }
  throw ScriptEnded();
}

void HeadlessBackend::sleepUntil(TimePoint when) {
  if (when > now_) now_ = when;
}

void HeadlessBackend::startTone(double hertz, std::chrono::duration<double> length) {
  tones_.push_back({hertz, length.count(), elapsedSeconds()});
}

void HeadlessBackend::failPrinter(int error, long afterBytes, int times) {
  printerFault_ = PrinterFault{error, afterBytes, times};
}

// Decides whether the fault strikes at this step and uses up one of its times. With afterBytes
// 900, 820 bytes held and 82 more make 902 and strike; exactly 900 do not. The fault stays set at
// zero times, so callers can still read its error.
bool HeadlessBackend::printerStrikes(PrinterStep step, long jobBytes) {
  if (!printerFault_ || printerFault_->times == 0) return false;
  long after = printerFault_->afterBytes;
  bool strikes = after >= 0              ? step == PrinterStep::kWrite && jobBytes > after
                 : after == kWhenJobEnds ? step == PrinterStep::kEnd
                                         : step == PrinterStep::kBegin;
  if (strikes && printerFault_->times > 0) --printerFault_->times;
  return strikes;
}

void HeadlessBackend::beginJob() {
  if (printerStrikes(PrinterStep::kBegin, 0)) throw BasicError(printerFault_->error);
  shownAtJobStart_ = shown_;
  // Replaces whatever a failed job left behind, so a new attempt starts empty.
  job_ = std::string();
}

void HeadlessBackend::write(std::string_view bytes) {
  if (!job_) job_ = std::string();
  // A struck write adds none of its bytes and takes no time; the job keeps what it had.
  if (printerStrikes(PrinterStep::kWrite, static_cast<long>(job_->size() + bytes.size()))) {
    throw BasicError(printerFault_->error);
  }
  *job_ += bytes;
  now_ += printerPerByte_ * static_cast<long>(bytes.size());
}

void HeadlessBackend::endJob() {
  if (!job_) return;
  std::string job = std::move(*job_);
  // Cleared before the fault can throw: a job that fails here is lost, and a second endJob does
  // nothing.
  job_.reset();
  if (printerStrikes(PrinterStep::kEnd, 0)) throw BasicError(printerFault_->error);
  jobs_.push_back(std::move(job));
}

}  // namespace larder

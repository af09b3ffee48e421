#include "base/replacing_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <system_error>

namespace larder {

namespace {

// The recorded temporary paths. A slot is free (0), being filled (1) or
// holds a path that the handler unlinks (2); only the state is shared with
// a handler, through lock-free atomics, and a path is complete before its
// slot turns 2.
constexpr std::size_t kSlots = 64;
struct Slot {
  std::atomic<int> state{0};
  std::array<char, PATH_MAX> path{};
};
std::array<Slot, kSlots> gSlots;
static_assert(std::atomic<int>::is_always_lock_free);

int recordPath(const std::string& path) {
  if (path.size() >= PATH_MAX) return -1;
  for (std::size_t i = 0; i < kSlots; ++i) {
    int expected = 0;
    if (!gSlots[i].state.compare_exchange_strong(expected, 1)) continue;
    std::memcpy(gSlots[i].path.data(), path.c_str(), path.size() + 1);
    gSlots[i].state.store(2);
    return static_cast<int>(i);
  }
  // More temporary files at once than slots: this one is not removed by a
  // signal (no writer of this program holds that many).
  return -1;
}

void forgetPath(int& slot) {
  if (slot >= 0) gSlots[static_cast<std::size_t>(slot)].state.store(0);
  slot = -1;
}

// Six letters or digits, from the system's random source (or the clock and
// the process when it gives none), so that no other file has the name.
std::string randomSuffix() {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::array<unsigned char, 6> bytes{};
  if (::getrandom(bytes.data(), bytes.size(), GRND_NONBLOCK) !=
      static_cast<ssize_t>(bytes.size())) {
    static unsigned long counter = 0;
    unsigned long v = static_cast<unsigned long>(::getpid()) * 2654435761u ^
                      static_cast<unsigned long>(std::time(nullptr)) ^ ++counter * 40503u;
    for (auto& b : bytes) {
      b = static_cast<unsigned char>(v);
      v = v * 6364136223846793005ul + 1442695040888963407ul;
    }
  }
  std::string out;
  for (unsigned char b : bytes) out += kDigits[b % 62];
  return out;
}

// The mode a newly created file gets: rw for all, less the process's umask.
mode_t newFileMode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

FileWriteError::FileWriteError(const std::filesystem::path& p, int err)
    : std::system_error(err, std::generic_category(), p.string() + ": cannot be written"),
      path(p) {}

ReplacingFile::ReplacingFile(std::filesystem::path target) : target_(std::move(target)) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    // Built by appending: GCC 12 at -O3 takes the chain of + for an overlap.
    std::string leaf = ".";
    leaf += target_.filename().string();
    leaf += ".";
    leaf += randomSuffix();
    temporary_ = (target_.parent_path() / leaf).string();
    // Recorded before the file is made (O_EXCL: anew, never through a
    // link), so that a signal at any moment after the open finds it.
    slot_ = recordPath(temporary_);
    fd_.reset(::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (fd_) return;
    int err = errno;
    forgetPath(slot_);
    if (err != EEXIST) throw FileWriteError(target_, err);
  }
  throw FileWriteError(target_, EEXIST);
}

ReplacingFile::~ReplacingFile() {
  discard();
}

void ReplacingFile::discard() {
  if (fd_) {
    fd_.reset();
    ::unlink(temporary_.c_str());
  }
  forgetPath(slot_);
}

void ReplacingFile::write(std::span<const std::uint8_t> bytes) {
  if (!fd_) throw FileWriteError(target_, EBADF);
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd_.get(), bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw FileWriteError(target_, errno);
    }
    done += static_cast<std::size_t>(n);
  }
}

void ReplacingFile::write(std::string_view bytes) {
  write(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

void ReplacingFile::commit() {
  if (!fd_) throw FileWriteError(target_, EBADF);
  int err = 0;
  // A file system that cannot sync (EINVAL) keeps the file as it can.
  if (::fsync(fd_.get()) != 0 && errno != EINVAL) err = errno;
  if (err == 0) ::fchmod(fd_.get(), newFileMode());
  if (err == 0 && fd_.close() != 0) err = errno;
  if (err == 0 && ::rename(temporary_.c_str(), target_.c_str()) != 0) err = errno;
  if (err == 0) {
    forgetPath(slot_);
    return;
  }
  fd_.reset();
  ::unlink(temporary_.c_str());
  forgetPath(slot_);
  throw FileWriteError(target_, err);
}

void ReplacingFile::startSync() {
  // Only a hint: the fsync of the commit is what waits, and reports.
  if (fd_) ::sync_file_range(fd_.get(), 0, 0, SYNC_FILE_RANGE_WRITE);
}

ReplacingFile& ReplacingFiles::add(std::filesystem::path target) {
  if (open_.size() >= kGroup) commit();
  return open_.emplace_back(std::move(target));
}

void ReplacingFiles::add(std::filesystem::path target, std::string_view bytes) {
  add(std::move(target)).write(bytes);
}

void ReplacingFiles::commit() {
  // Every file's bytes on their way first, so that the disk takes them
  // together and each fsync then mostly waits for bytes already written.
  // A failure discards the rest.
  for (ReplacingFile& file : open_) file.startSync();
  try {
    while (!open_.empty()) {
      open_.front().commit();
      open_.pop_front();
    }
  } catch (...) {
    open_.clear();
    throw;
  }
}

void replaceFile(const std::filesystem::path& target, std::string_view bytes) {
  ReplacingFile file(target);
  file.write(bytes);
  file.commit();
}

void removeTemporaryFilesNow() {
  int saved = errno;
  for (Slot& slot : gSlots)
    if (slot.state.load() == 2) ::unlink(slot.path.data());
  errno = saved;
}

namespace {

// Those whose default action does not end the process, and those that
// cannot be caught.
constexpr std::array kNotEnding = {SIGKILL, SIGSTOP, SIGTSTP, SIGTTIN, SIGTTOU,
                                   SIGCONT, SIGCHLD, SIGURG,  SIGWINCH};

void onEndingSignal(int sig) {
  removeTemporaryFilesNow();
  // SA_RESETHAND has put back the default action: the process ends of the
  // same signal, so that its parent sees why.
  ::raise(sig);
}

}  // namespace

bool signalEndsByDefault(int sig) {
  return std::find(kNotEnding.begin(), kNotEnding.end(), sig) == kNotEnding.end();
}

void removeTemporaryFilesOnEndingSignals() {
  for (int sig = 1; sig <= SIGRTMAX; ++sig) {
    if (!signalEndsByDefault(sig)) continue;
    struct sigaction old {};
    // A signal ignored by whoever started the program (nohup) stays so.
    if (::sigaction(sig, nullptr, &old) != 0 ||
        (!(old.sa_flags & SA_SIGINFO) && old.sa_handler == SIG_IGN))
      continue;
    struct sigaction sa {};
    sa.sa_handler = onEndingSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESETHAND | SA_NODEFER;
    ::sigaction(sig, &sa, nullptr);
  }
}

}  // namespace larder

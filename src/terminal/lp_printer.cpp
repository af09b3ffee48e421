#include "terminal/lp_printer.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "base/cp437.h"
#include "base/error.h"
#include "base/unique_fd.h"

extern char** environ;

namespace larder {

namespace {

struct Pipe {
  UniqueFd read, write;
  Pipe() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) throw BasicError(kDeviceUnavailable);
    read.reset(fds[0]);
    write.reset(fds[1]);
  }
};

bool isExecutableFile(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// Starts lp in a process group of its own, with its stdin and its stdout
// and stderr on the given pipes.
pid_t startLp(const std::string& program, Pipe& in, Pipe& out) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in.read.get(), STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out.write.get(), STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out.write.get(), STDERR_FILENO);
  // lp gets ordinary signal handling, whatever the reader has set.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setpgroup(&attr, 0);
  posix_spawnattr_setflags(&attr,
                           POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
  std::array<char*, 2> argv = {const_cast<char*>("lp"), nullptr};
  pid_t pid = -1;
  int failed = posix_spawn(&pid, program.c_str(), &actions, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  return failed == 0 ? pid : -1;
}

int millisecondsUntil(std::chrono::steady_clock::time_point deadline) {
  auto left =
      std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

// How long a cancelled lp has to end on SIGTERM before it is killed.
constexpr auto kStopGrace = std::chrono::seconds(2);

// "30 s", "0.5 s": a wait as the failure's reason names it.
std::string secondsText(std::chrono::milliseconds wait) {
  char text[32];
  std::snprintf(text, sizeof text, "%g s", static_cast<double>(wait.count()) / 1000.0);
  return text;
}

// SIGPIPE is held back while the job is fed to lp: an lp that goes away
// early is a failed job, not the end of the reader.
class PipeSignalHeld {
 public:
  PipeSignalHeld() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    wasPending_ = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
  }
  ~PipeSignalHeld() {
    if (!wasPending_) {
      timespec now{};
      while (sigtimedwait(&pipe_, nullptr, &now) == SIGPIPE) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }
  PipeSignalHeld(const PipeSignalHeld&) = delete;
  PipeSignalHeld& operator=(const PipeSignalHeld&) = delete;

 private:
  sigset_t pipe_, old_;
  bool wasPending_ = false;
};

}  // namespace

std::string LpPrinter::jobBytes(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  for (char c : cp437) {
    auto code = static_cast<std::uint8_t>(c);
    if (code < 128) {
      out += c;
    } else {
      appendUtf8(out, cp437ToUnicode(code));
    }
  }
  return out;
}

std::string LpPrinter::findLp() {
  const char* path = std::getenv("PATH");
  std::string_view dirs = path ? path : "/usr/bin:/bin";
  while (true) {
    auto colon = dirs.find(':');
    std::string dir(dirs.substr(0, colon));
    std::string candidate = (dir.empty() ? std::string(".") : dir) + "/lp";
    if (isExecutableFile(candidate)) return candidate;
    if (colon == std::string_view::npos) return {};
    dirs.remove_prefix(colon + 1);
  }
}

LpPrinter::~LpPrinter() {
  cancelJob();
}

void LpPrinter::beginJob() {
  cancelJob();
  output_.clear();
  std::string program = findLp();
  if (program.empty()) {
    noteFailure(
        "lp: no such command on PATH (the package cups-client has it; --print-to "
        "saves printouts as files instead)");
    throw BasicError(kDeviceUnavailable);
  }
  Pipe in, out;
  pid_t pid = startLp(program, in, out);
  if (pid < 0) {
    noteFailure(program + ": cannot be started");
    throw BasicError(kDeviceUnavailable);
  }
  pid_ = pid;
  // (Called directly: the C library's header for it lacks C linkage.)
  exitFd_.reset(static_cast<int>(syscall(SYS_pidfd_open, pid, 0)));
  in.read.reset();
  out.write.reset();
  input_ = std::move(in.write);
  lpOutput_ = std::move(out.read);
  // Our ends never block: a write takes what fits and the rest waits in
  // poll(), with lp's output read meanwhile so that neither side can stall
  // the other.
  fcntl(input_.get(), F_SETFL, fcntl(input_.get(), F_GETFL) | O_NONBLOCK);
  fcntl(lpOutput_.get(), F_SETFL, fcntl(lpOutput_.get(), F_GETFL) | O_NONBLOCK);
  // The pipe holds no more than lp may be ahead of: the rest of a printout
  // waits for lp, so that it can still be stopped.
  fcntl(input_.get(), F_SETPIPE_SZ, kAheadBytes);
  if (!exitFd_)
    fail(kDeviceUnavailable, "lp: cannot be watched: " + std::string(std::strerror(errno)));
}

void LpPrinter::drainOutput() {
  while (lpOutput_) {
    std::array<char, 4096> buffer;
    ssize_t r = read(lpOutput_.get(), buffer.data(), buffer.size());
    if (r > 0) {
      output_.append(buffer.data(), static_cast<std::size_t>(r));
    } else if (r < 0 && errno == EINTR) {
      continue;
    } else if (r < 0 && errno == EAGAIN) {
      return;
    } else {
      lpOutput_.reset();
    }
  }
}

void LpPrinter::write(std::string_view bytes) {
  if (!input_) return;
  std::string data = jobBytes(bytes);
  PipeSignalHeld held;
  std::size_t sent = 0;
  auto deadline = std::chrono::steady_clock::now() + patience_;
  while (sent < data.size()) {
    ssize_t w = ::write(input_.get(), data.data() + sent, data.size() - sent);
    if (w > 0) {
      sent += static_cast<std::size_t>(w);
      deadline = std::chrono::steady_clock::now() + patience_;
      continue;
    }
    if (w < 0 && errno == EINTR) continue;
    // EPIPE: lp has gone before the end of its job.
    if (w < 0 && errno != EAGAIN) fail(kDeviceFault, "lp ended before the printout did");
    // The pipe is full: wait for lp to read on, taking what it says and the
    // keys that arrive meanwhile.
    std::array<pollfd, 3> fds{
        {{input_.get(), POLLOUT, 0}, {lpOutput_.get(), POLLIN, 0}, {keyboardFd_, POLLIN, 0}}};
    int ready = poll(fds.data(), fds.size(), millisecondsUntil(deadline));
    if (ready < 0 && errno != EINTR) fail(kDeviceFault, "lp: " + std::string(std::strerror(errno)));
    if (ready == 0 && std::chrono::steady_clock::now() >= deadline)
      fail(kDeviceTimeout, "lp took nothing of the printout for " + secondsText(patience_));
    if (ready > 0 && fds[1].revents != 0) drainOutput();
    if (ready > 0 && fds[2].revents != 0 && onKeyboard_) onKeyboard_();
  }
}

bool LpPrinter::waitForExit(std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    std::array<pollfd, 2> fds{{{exitFd_.get(), POLLIN, 0}, {lpOutput_.get(), POLLIN, 0}}};
    nfds_t count = lpOutput_ ? 2 : 1;
    int ready = poll(fds.data(), count, millisecondsUntil(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (count == 2 && fds[1].revents != 0) drainOutput();
    if (ready < 0 || fds[0].revents != 0) break;
    if (ready == 0 && std::chrono::steady_clock::now() >= deadline) return false;
  }
  drainOutput();
  while (waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
  return true;
}

void LpPrinter::endJob() {
  if (!input_) return;
  input_.reset();
  if (!waitForExit(std::chrono::steady_clock::now() + patience_))
    fail(kDeviceTimeout, "lp had not finished " + secondsText(patience_) + " after the printout");
  closeJob();
  if (!WIFEXITED(status_) || WEXITSTATUS(status_) != 0) {
    std::string how = WIFEXITED(status_)
                          ? "lp failed (exit status " + std::to_string(WEXITSTATUS(status_)) + ")"
                          : "lp was killed";
    std::string said = lpSaid();
    noteFailure(said.empty() ? how : how + ": " + said);
    throw BasicError(kDeviceFault);
  }
}

void LpPrinter::stopLp() {
  if (pid_ < 0) return;
  input_.reset();
  // The group: lp and anything it started, so that no part of the job
  // reaches the printer.
  kill(-pid_, SIGTERM);
  if (!exitFd_ || !waitForExit(std::chrono::steady_clock::now() + kStopGrace)) {
    kill(-pid_, SIGKILL);
    while (waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
  }
}

void LpPrinter::closeJob() {
  input_.reset();
  lpOutput_.reset();
  exitFd_.reset();
  pid_ = -1;
}

void LpPrinter::fail(int error, std::string why) {
  stopLp();
  closeJob();
  std::string said = lpSaid();
  noteFailure(said.empty() ? std::move(why) : std::move(why) + ": " + said);
  throw BasicError(error);
}

std::string LpPrinter::lpSaid() const {
  std::string line;
  for (char c : output_) {
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) continue;
    if (c == ' ' && (line.empty() || line.back() == ' ')) continue;
    line += c;
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

void LpPrinter::cancelJob() {
  stopLp();
  closeJob();
}

}  // namespace larder

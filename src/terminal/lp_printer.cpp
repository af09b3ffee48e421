#include "terminal/lp_printer.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "base/cp437.h"
#include "base/error.h"

extern char** environ;

namespace larder {

namespace {

struct Pipe {
  int read = -1, write = -1;
  Pipe() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) throw BasicError(kDeviceUnavailable);
    read = fds[0];
    write = fds[1];
  }
  ~Pipe() {
    closeRead();
    closeWrite();
  }
  void closeRead() {
    if (read >= 0) close(read);
    read = -1;
  }
  void closeWrite() {
    if (write >= 0) close(write);
    write = -1;
  }
};

bool isExecutableFile(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// Starts lp with its stdin and its stdout and stderr on the given pipes.
pid_t startLp(const std::string& program, Pipe& in, Pipe& out) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in.read, STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out.write, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out.write, STDERR_FILENO);
  // lp gets ordinary signal handling, whatever the reader has set.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  std::array<char*, 2> argv = {const_cast<char*>("lp"), nullptr};
  pid_t pid = -1;
  int failed = posix_spawn(&pid, program.c_str(), &actions, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  return failed == 0 ? pid : -1;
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

void LpPrinter::beginJob() {
  if (findLp().empty()) throw BasicError(kDeviceUnavailable);
  open_ = true;
  job_.clear();
}

void LpPrinter::write(std::string_view bytes) {
  if (open_) job_ += jobBytes(bytes);
}

void LpPrinter::cancelJob() {
  open_ = false;
  job_.clear();
}

void LpPrinter::endJob() {
  if (!open_) return;
  open_ = false;
  std::string job = std::move(job_);
  job_.clear();
  output_.clear();
  std::string program = findLp();
  if (program.empty()) throw BasicError(kDeviceUnavailable);
  Pipe in, out;
  pid_t pid = startLp(program, in, out);
  if (pid < 0) throw BasicError(kDeviceUnavailable);
  in.closeRead();
  out.closeWrite();
  // Our end only: a write then takes what fits instead of blocking until
  // the whole job is in, so lp's output can be drained meanwhile.
  fcntl(in.write, F_SETFL, fcntl(in.write, F_GETFL) | O_NONBLOCK);

  // Feed the job and collect what lp says at the same time, so that neither
  // side can stall the other.
  PipeSignalHeld held;
  std::size_t sent = 0;
  bool writeFailed = false;
  if (job.empty()) in.closeWrite();
  while (out.read >= 0 || in.write >= 0) {
    std::array<pollfd, 2> fds{};
    nfds_t count = 0;
    int outSlot = -1, inSlot = -1;
    if (out.read >= 0) {
      outSlot = static_cast<int>(count);
      fds[count++] = {out.read, POLLIN, 0};
    }
    if (in.write >= 0) {
      inSlot = static_cast<int>(count);
      fds[count++] = {in.write, POLLOUT, 0};
    }
    if (poll(fds.data(), count, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (inSlot >= 0 && fds[static_cast<std::size_t>(inSlot)].revents != 0) {
      ssize_t w = ::write(in.write, job.data() + sent, job.size() - sent);
      if (w > 0) sent += static_cast<std::size_t>(w);
      if (w < 0 && errno != EINTR && errno != EAGAIN) writeFailed = true;
      if (writeFailed || sent == job.size()) in.closeWrite();
    }
    if (outSlot >= 0 && fds[static_cast<std::size_t>(outSlot)].revents != 0) {
      std::array<char, 4096> buffer;
      ssize_t r = read(out.read, buffer.data(), buffer.size());
      if (r > 0) {
        output_.append(buffer.data(), static_cast<std::size_t>(r));
      } else if (r == 0 || errno != EINTR) {
        out.closeRead();
      }
    }
  }
  in.closeWrite();
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (writeFailed || !WIFEXITED(status) || WEXITSTATUS(status) != 0) throw BasicError(kDeviceFault);
}

}  // namespace larder

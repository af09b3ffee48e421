#include "terminal/terminal_signals.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "base/replacing_file.h"

namespace larder::terminal {

namespace {

// Read by signal handlers: filled in before any handler is installed.
termios gOriginal{};
std::array<char, 512> gLeave{};
std::size_t gLeaveLength = 0;
int gSavedStderr = -1;
volatile sig_atomic_t gActive = 0;
volatile sig_atomic_t gWakeFd = -1;

constexpr std::array kWakingSignals = {SIGWINCH, SIGTSTP, SIGCONT};

// Every signal that ends the process by default, the real-time ones and
// those of the system that POSIX does not name included, except SIGPIPE,
// which the reader ignores, gets the handler that restores the terminal
// first.
bool endsByDefault(int sig) {
  return signalEndsByDefault(sig) && sig != SIGPIPE;
}

void onEnd(int sig) {
  restoreTerminalNow();
  // A file being written (BOOKMARK) leaves no temporary file behind.
  removeTemporaryFilesNow();
  // SA_RESETHAND has put back the default action: die of the same signal so
  // the parent sees why the program ended. A signal that the hardware
  // raised (a crash) comes again as the faulting instruction is retried.
  raise(sig);
}

// A signal that whoever started the program set to be ignored (nohup, a
// shell's background job) stays ignored.
bool wasIgnored(const struct sigaction& old) {
  return !(old.sa_flags & SA_SIGINFO) && old.sa_handler == SIG_IGN;
}

bool handledHere(int sig) {
  struct sigaction old {};
  return sigaction(sig, nullptr, &old) == 0 && !(old.sa_flags & SA_SIGINFO) &&
         old.sa_handler == onEnd;
}

void onWake(int sig) {
  int saved = errno;
  char event = sig == SIGWINCH  ? static_cast<char>(Event::kResize)
               : sig == SIGTSTP ? static_cast<char>(Event::kSuspend)
                                : static_cast<char>(Event::kContinue);
  if (gWakeFd >= 0) {
    ssize_t ignored = write(gWakeFd, &event, 1);
    (void)ignored;
  }
  errno = saved;
}

void install(int sig, void (*handler)(int), int flags) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = flags;
  sigaction(sig, &sa, nullptr);
}

}  // namespace

void setRestoreState(const termios& original, const std::string& leaveBytes, int savedStderr) {
  gOriginal = original;
  gLeaveLength = std::min(leaveBytes.size(), gLeave.size());
  std::memcpy(gLeave.data(), leaveBytes.data(), gLeaveLength);
  gSavedStderr = savedStderr;
  gActive = 1;
}

void installSignalHandlers(int wakeFd) {
  gWakeFd = wakeFd;
  // The numbers the C library keeps for itself refuse a handler; that is
  // fine. After Ctrl-Z and fg the handlers are put in again.
  // One call a signal puts the handler in and learns what was there; a
  // signal that was ignored gets that back. All are held back meanwhile, so
  // that one ignored from the start never reaches the handler.
  sigset_t all, before;
  sigfillset(&all);
  sigprocmask(SIG_SETMASK, &all, &before);
  for (int sig = 1; sig <= SIGRTMAX; ++sig) {
    if (!endsByDefault(sig)) continue;
    struct sigaction sa {
    }, old{};
    sa.sa_handler = onEnd;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESETHAND | SA_NODEFER;
    if (sigaction(sig, &sa, &old) == 0 && wasIgnored(old)) sigaction(sig, &old, nullptr);
  }
  sigprocmask(SIG_SETMASK, &before, nullptr);
  for (int sig : kWakingSignals) install(sig, onWake, SA_RESTART);
  // A printer command that goes away early must not end the reader.
  install(SIGPIPE, SIG_IGN, 0);
}

void removeSignalHandlers() {
  for (int sig = 1; sig <= SIGRTMAX; ++sig)
    if (handledHere(sig)) install(sig, SIG_DFL, 0);
  for (int sig : kWakingSignals) install(sig, SIG_DFL, 0);
  gWakeFd = -1;
}

void restoreTerminalNow() {
  if (!gActive) return;
  gActive = 0;
  std::size_t done = 0;
  while (done < gLeaveLength) {
    ssize_t n = write(STDOUT_FILENO, gLeave.data() + done, gLeaveLength - done);
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  tcsetattr(STDIN_FILENO, TCSADRAIN, &gOriginal);
  if (gSavedStderr >= 0) dup2(gSavedStderr, STDERR_FILENO);
}

void forgetRestoreState() {
  gActive = 0;
}

}  // namespace larder::terminal

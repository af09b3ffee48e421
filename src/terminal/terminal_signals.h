#pragma once
// Signals while the reader owns the terminal. Every way out gives the
// terminal back as it was: normal screen, cooked mode, cursor shown, stderr
// back on its old file. Every signal whose default action ends the process
// (Ctrl-C, SIGTERM, SIGHUP, SIGUSR1, SIGALRM, SIGXCPU, a crash, ...) restores
// the terminal and then ends the program by that same signal, at once
// (nothing is written). Resizing, Ctrl-Z and fg only wake the key wait, which handles
// them in the program's own thread.

#include <termios.h>

#include <string>

namespace larder::terminal {

enum class Event : char { kResize = 'w', kSuspend = 'z', kContinue = 'c' };

// What the handlers restore: the terminal modes from before, the bytes that
// leave full-screen mode, and the descriptor that held stderr (-1 for none).
void setRestoreState(const termios& original, const std::string& leaveBytes, int savedStderr);
// The ending and waking handlers; events go to wakeFd as single bytes.
void installSignalHandlers(int wakeFd);
// Default actions back; a later Ctrl-C simply ends the program.
void removeSignalHandlers();
// Async-signal-safe: writes the leave bytes, puts back the terminal modes
// and stderr. Does nothing once the terminal has been given back.
void restoreTerminalNow();
// The terminal has been given back in the ordinary way: handlers no longer
// touch it.
void forgetRestoreState();

}  // namespace larder::terminal

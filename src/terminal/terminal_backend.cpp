#include "terminal/terminal_backend.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <term.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <climits>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <stdexcept>

#include "base/cp437.h"
#include "base/utf8.h"
#include "terminal/pc_colours.h"
#include "terminal/terminal_signals.h"
#include "terminal/tone_player.h"

namespace larder {

namespace {

// A terminal capability as bytes, without the padding marks ($<5>) that
// only tputs understands; empty when the terminal lacks it.
std::string capability(const char* name) {
  char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  std::string out;
  for (const char* p = value; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* close = std::strchr(p, '>');
      if (close != nullptr) {
        p = close;
        continue;
      }
    }
    out += *p;
  }
  return out;
}

// Whether a back end holds the terminal now. Curses, the terminal's modes,
// stderr and the signal handlers belong to the process, so only one back
// end may hold them at a time.
bool gTerminalHeld = false;

int rgbValue(Rgb c) {
  int v = (c.r << 16) | (c.g << 8) | c.b;
  // Direct-colour terminals send values below 8 as palette colours; keep
  // black out of the palette with the least visible change.
  return v < 8 ? 0x010000 : v;
}

timespec toTimespec(Clock::duration d) {
  if (d < Clock::duration::zero()) d = Clock::duration::zero();
  auto seconds = std::chrono::duration_cast<std::chrono::seconds>(d);
  auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(d - seconds);
  return timespec{static_cast<time_t>(seconds.count()), static_cast<long>(nanos.count())};
}

// A terminal that says it has 24-bit colour (COLORTERM) under a terminfo
// entry of 256 colours is driven through the entry's direct-colour
// variant, where the system has one: xterm-256color becomes xterm-direct.
std::string directColourType() {
  const char* colourTerm = std::getenv("COLORTERM");
  const char* term = std::getenv("TERM");
  if (colourTerm == nullptr || term == nullptr) return {};
  if (std::strcmp(colourTerm, "truecolor") != 0 && std::strcmp(colourTerm, "24bit") != 0) return {};
  std::string type = term;
  if (type.ends_with("-direct")) return {};
  for (std::string_view suffix : {"-256color", "-88color", "-16color"}) {
    if (type.ends_with(suffix)) {
      type.resize(type.size() - suffix.size());
      break;
    }
  }
  return type + "-direct";
}

// A terminal type this system knows, to suggest when TERM names none: the
// first of the common ones that has a terminfo entry here.
std::string knownTerminalType() {
  TERMINAL* before = cur_term;
  std::string found = "xterm-256color";
  for (const char* type : {"xterm-256color", "xterm", "vt100"}) {
    int error = 0;
    if (setupterm(type, STDOUT_FILENO, &error) == OK) {
      found = type;
      del_curterm(cur_term);
      break;
    }
  }
  set_curterm(before);
  return found;
}

// TERM as messages show it.
std::string shownTerm() {
  const char* term = std::getenv("TERM");
  return shownText(term != nullptr ? term : "");
}

// Why TERM cannot be used, or empty: it is unset or empty, names no type
// this system has an entry for, or a type that cannot move the cursor
// (dumb), which cannot show a screen. Looked up before curses starts, which
// does not free all it took when the type is unknown.
std::string termProblem() {
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0')
    return "TERM is not set; set it to the terminal's type, such as TERM=" + knownTerminalType();
  TERMINAL* before = cur_term;
  int error = 0;
  std::string problem;
  if (setupterm(term, STDOUT_FILENO, &error) != OK) {
    problem = "TERM=" + shownTerm() + ": no such terminal type here (no terminfo entry)";
  } else {
    if (capability("cup").empty())
      problem = "TERM=" + shownTerm() + ": this terminal type cannot move the cursor";
    del_curterm(cur_term);
  }
  set_curterm(before);
  if (problem.empty()) return {};
  return problem + "; try TERM=" + knownTerminalType();
}

// The terminal's mouse reports: button presses and releases (mode 1000) in
// the SGR form (1006), which the key decoder reads; and both off again.
constexpr std::string_view kMouseOn = "\033[?1000h\033[?1006h";
constexpr std::string_view kMouseOff = "\033[?1006l\033[?1000l";

// Writes the bytes to the terminal now, past curses's frames.
void writeToTerminal(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

}  // namespace

wchar_t shownGlyph(std::uint8_t code) {
  char32_t u = cp437ToUnicode(code);
  auto glyph = static_cast<wchar_t>(u);
  // The C library's conversion into the locale's character set (which
  // curses uses to send the cell) tells whether the set has it; a glyph
  // the locale cannot show in one column falls back to ASCII, so a row
  // never shifts.
  char bytes[MB_LEN_MAX];
  std::mbstate_t state{};
  if (u == 0 || std::wcrtomb(bytes, glyph, &state) == static_cast<std::size_t>(-1) ||
      wcwidth(glyph) != 1)
    glyph = static_cast<wchar_t>(static_cast<unsigned char>(cp437ToAscii(code)));
  if (isControlChar(static_cast<char32_t>(glyph))) glyph = L' ';
  return glyph;
}

std::string windowSizeRequest(int height, int width) {
  return "\033[8;" + std::to_string(std::max(height, Screen::kRows)) + ";" +
         std::to_string(std::max(width, Screen::kColumns)) + "t";
}

bool onTerminal() {
  return isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1;
}

TerminalBackend::TerminalBackend(bool mouse) : mouse_(mouse) {
  assert(!gTerminalHeld && "one terminal back end at a time");
  if (std::string why = termProblem(); !why.empty()) throw NoUsableTerminal(why);
  // Only the character type matters to the screen and the keys; loading
  // every category of the locale would cost start-up time for nothing.
  std::setlocale(LC_CTYPE, "");
  utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  decoder_ = KeyDecoder(utf8_);
  for (int code = 0; code < 256; ++code)
    glyphs_[static_cast<std::size_t>(code)] = shownGlyph(static_cast<std::uint8_t>(code));
  pairs_.fill(-1);

  if (tcgetattr(STDIN_FILENO, &original_) != 0)
    throw std::runtime_error("standard input is not a terminal");
  int wake[2];
  if (pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("no pipe for signals");
  wakeRead_.reset(wake[0]);
  wakeWrite_.reset(wake[1]);

  // Our handlers go in before curses starts, so curses installs none of its
  // own; until the leave bytes are known they restore the terminal modes.
  terminal::setRestoreState(original_, "", -1);
  terminal::installSignalHandlers(wakeWrite_.get());
  // Curses writes a frame into a file in memory, in pieces of its own
  // buffer's size; sendFrame passes the whole frame to the terminal in one
  // write. Curses so never sees the terminal: takeOver, suspend and restore
  // set its modes on standard input themselves.
  UniqueFd frameFd(memfd_create("larder-frame", MFD_CLOEXEC));
  if (frameFd) frameFile_ = fdopen(frameFd.get(), "w");
  if (frameFile_ != nullptr) {
    frameFd.release();  // the stream owns it now
  } else {
    frameFile_ = stdout;
  }
  std::string direct = directColourType();
  if (!direct.empty()) curses_ = newterm(direct.c_str(), frameFile_, stdin);
  if (curses_ == nullptr) curses_ = newterm(nullptr, frameFile_, stdin);
  if (curses_ == nullptr) {
    terminal::forgetRestoreState();
    terminal::removeSignalHandlers();
    closeFrameFile();
    throw std::runtime_error("the terminal cannot be set up (TERM=" + shownTerm() + ")");
  }
  runCursesAsResumed();
  active_ = true;
  gTerminalHeld = true;
  try {
    takeOver();
  } catch (...) {
    restore();
    throw;
  }
}

void TerminalBackend::runCursesAsResumed() {
  // Until it has once been ended and resumed, curses takes itself for a
  // low-level terminfo program and flushes its buffer after every cursor
  // move: a frame reached the file in some thirty writes. Ended once now,
  // with the bytes of the ending dropped (the terminal never saw the start
  // they undo), the next update resumes it (its start again, and the whole
  // screen), and from then on a frame goes out in as few writes as its
  // buffer allows.
  if (frameFile_ == stdout) return;
  std::fflush(frameFile_);
  const int fd = fileno(frameFile_);
  const off_t started = lseek(fd, 0, SEEK_CUR);
  endwin();
  std::fflush(frameFile_);
  if (started >= 0 && ftruncate(fd, started) == 0) lseek(fd, started, SEEK_SET);
}

void TerminalBackend::takeOver() {
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  // A frame is drawn whole even when keys are waiting: curses would
  // otherwise stop part way and send the rest later.
  typeahead(-1);
  keypad(stdscr, FALSE);
  leaveok(stdscr, FALSE);
  // Raw bytes with Ctrl-C, Ctrl-Z and Ctrl-\ still signals; no flow control
  // so Ctrl-S and Ctrl-Q reach the reader, no CR/LF translation.
  termios mode{};
  tcgetattr(STDIN_FILENO, &mode);
  mode.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP);
  mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
  mode.c_lflag |= ISIG;
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &mode);
  readerMode_ = mode;
  def_prog_mode();

  setUpColours();
  std::string leave = capability("sgr0");
  if (colourMode_ != ColourMode::kMono) leave += capability("op");
  leave += capability("cnorm") + capability("rmcup");
  if (leave.find("\033[?25h") == std::string::npos) leave += "\033[?25h";
  if (mouse_) leave += kMouseOff;

  // Nothing but the screen may reach the terminal: stderr goes to /dev/null
  // until the terminal is given back.
  savedStderr_.reset(fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3));
  UniqueFd null(open("/dev/null", O_WRONLY | O_CLOEXEC));
  if (null) dup2(null.get(), STDERR_FILENO);
  terminal::setRestoreState(original_, leave, savedStderr_.get());
  // Only now that every ending signal turns them off again.
  if (mouse_) writeToTerminal(kMouseOn);

  getmaxyx(stdscr, rows_, columns_);
  erase();
  checkSize();
  // Once, at start: a terminal too small is asked to grow. One that grows
  // sends SIGWINCH, and the screen comes as the size is there.
  if (tooSmall_) writeToTerminal(windowSizeRequest(rows_, columns_));
  tones_ = std::make_unique<TonePlayer>();
}

TerminalBackend::~TerminalBackend() {
  restore();
}

void TerminalBackend::restore() {
  if (!active_) return;
  active_ = false;
  tones_.reset();
  terminal::forgetRestoreState();
  curs_set(1);
  endwin();
  framesStarted_ = true;
  sendFrame();
  if (mouse_) writeToTerminal(kMouseOff);
  delscreen(curses_);
  curses_ = nullptr;
  closeFrameFile();
  tcsetattr(STDIN_FILENO, TCSADRAIN, &original_);
  terminal::removeSignalHandlers();
  std::fflush(stdout);
  if (savedStderr_) {
    dup2(savedStderr_.get(), STDERR_FILENO);
    savedStderr_.reset();
  }
  gTerminalHeld = false;
}

void TerminalBackend::setUpColours() {
  const char* noColor = std::getenv("NO_COLOR");
  if ((noColor != nullptr && *noColor != '\0') || !has_colors()) {
    colourMode_ = ColourMode::kMono;
    return;
  }
  start_color();
  // Colour pair 0 is the terminal's own colours: the margin around the
  // screen in a larger terminal, and the cells drawn when pairs run out.
  use_default_colors();
  if (COLORS < 8) {
    colourMode_ = ColourMode::kMono;
  } else if (COLORS >= 0x1000000 || tigetflag("RGB") > 0) {
    colourMode_ = ColourMode::kDirect;
  } else if (COLORS >= 256) {
    colourMode_ = ColourMode::kXterm256;
  } else if (COLORS >= 16) {
    colourMode_ = ColourMode::kAnsi16;
  } else {
    colourMode_ = ColourMode::kAnsi8;
  }
}

short TerminalBackend::pairFor(int fg, int bg) {
  if (colourMode_ == ColourMode::kAnsi8) fg &= 7;
  short& pair = pairs_[static_cast<std::size_t>(bg * 16 + fg)];
  if (pair >= 0) return pair;
  if (nextPair_ >= COLOR_PAIRS) return 0;  // out of pairs: the terminal's own colours
  int f = 0, b = 0;
  switch (colourMode_) {
    case ColourMode::kDirect:
      f = rgbValue(cgaColour(fg));
      b = rgbValue(cgaColour(bg));
      break;
    case ColourMode::kXterm256:
      f = nearestXterm256(cgaColour(fg));
      b = nearestXterm256(cgaColour(bg));
      break;
    default:
      f = pcToAnsi(fg);
      b = pcToAnsi(bg);
      break;
  }
  if (init_extended_pair(nextPair_, f, b) != OK) return 0;
  pair = nextPair_++;
  return pair;
}

TerminalBackend::Look TerminalBackend::look(std::uint8_t colourByte) {
  auto& cached = looks_[colourByte];
  if (cached) return *cached;
  Look l;
  if (colourMode_ == ColourMode::kMono) {
    MonoLook m = monoLook(colourByte);
    if (m.bold) l.attrs |= A_BOLD;
    if (m.reverse) l.attrs |= A_REVERSE;
    if (m.underline) l.attrs |= A_UNDERLINE;
    if (m.blink) l.attrs |= A_BLINK;
    if (m.invisible) l.attrs |= A_INVIS;
  } else {
    int fg = colourByte & 0x0F;
    int bg = (colourByte >> 4) & 0x07;
    l.pair = pairFor(fg, bg);
    if (colourMode_ == ColourMode::kAnsi8 && (fg & 8)) l.attrs |= A_BOLD;
    if (colourByte & 0x80) l.attrs |= A_BLINK;
  }
  cached = l;
  return l;
}

std::uint8_t TerminalBackend::blankColour(int row, int column, Cell cell) const {
  if (colourMode_ == ColourMode::kMono || glyphs_[cell.ch] != L' ') return cell.colour;
  // A blank shows only its background: it takes the foreground of the text
  // before it on the row (over blanks of the same background), so that the
  // terminal is not sent a colour change it cannot show.
  for (int c = column - 1; c >= 1; --c) {
    Cell left = shown_[static_cast<std::size_t>((row - 1) * Screen::kColumns + (c - 1))];
    if ((left.colour & 0x70) != (cell.colour & 0x70)) break;
    if (glyphs_[left.ch] != L' ')
      return static_cast<std::uint8_t>((cell.colour & 0x70) | (left.colour & 0x8F));
  }
  return cell.colour;
}

void TerminalBackend::drawCell(int row, int column, Cell cell) {
  Look l = look(blankColour(row, column, cell));
  wchar_t text[2] = {glyphs_[cell.ch], L'\0'};
  cchar_t cc;
  // Invisible text on a monochrome display: the cell keeps its look, blank.
  if (l.attrs & A_INVIS) {
    text[0] = L' ';
    l.attrs &= ~static_cast<unsigned>(A_INVIS);
  }
  setcchar(&cc, text, static_cast<attr_t>(l.attrs), l.pair, nullptr);
  mvwadd_wch(stdscr, top_ + row - 1, left_ + column - 1, &cc);
}

void TerminalBackend::present(const Screen& screen) {
  if (!active_) return;
  // What start-up drew (the cleared screen, or the size notice) goes out
  // with the first frame.
  framesStarted_ = true;
  handleEvents();
  cursorRow_ = screen.cursorRow();
  cursorColumn_ = screen.cursorColumn();
  cursorVisible_ = screen.cursorVisible();
  for (int r = 1; r <= Screen::kRows; ++r) {
    for (int c = 1; c <= Screen::kColumns; ++c) {
      Cell cell = screen.cell(r, c);
      Cell& shown = shown_[static_cast<std::size_t>((r - 1) * Screen::kColumns + (c - 1))];
      if (shownValid_ && shown == cell) continue;
      shown = cell;
      if (!tooSmall_) drawCell(r, c, cell);
    }
  }
  shownValid_ = true;
  if (tooSmall_) {
    sendFrame();
    return;
  }
  placeCursorAndUpdate(false);
}

void TerminalBackend::placeCursorAndUpdate(bool setVisibility) {
  int wantCursor = cursorVisible_ ? 1 : 0;
  if (setVisibility || wantCursor != cursorShown_) {
    curs_set(wantCursor);
    cursorShown_ = wantCursor;
  }
  wmove(stdscr, top_ + cursorRow_ - 1, left_ + cursorColumn_ - 1);
  wnoutrefresh(stdscr);
  doupdate();
  sendFrame();
}

void TerminalBackend::sendFrame() {
  if (!framesStarted_) return;
  if (frameFile_ == stdout) {
    std::fflush(stdout);
    return;
  }
  int fd = fileno(frameFile_);
  off_t size = lseek(fd, 0, SEEK_CUR);
  if (size <= 0) return;
  frame_.resize(static_cast<std::size_t>(size));
  ssize_t got = pread(fd, frame_.data(), frame_.size(), 0);
  std::size_t length = got > 0 ? static_cast<std::size_t>(got) : 0;
  std::size_t done = 0;
  while (done < length) {
    ssize_t n = write(STDOUT_FILENO, frame_.data() + done, length - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // the terminal has gone; the next read notices
    done += static_cast<std::size_t>(n);
  }
  if (ftruncate(fd, 0) == 0) lseek(fd, 0, SEEK_SET);
}

void TerminalBackend::closeFrameFile() {
  if (frameFile_ != nullptr && frameFile_ != stdout) std::fclose(frameFile_);
  frameFile_ = nullptr;
}

void TerminalBackend::redrawAll() {
  erase();
  if (shownValid_)
    for (int r = 1; r <= Screen::kRows; ++r)
      for (int c = 1; c <= Screen::kColumns; ++c)
        drawCell(r, c, shown_[static_cast<std::size_t>((r - 1) * Screen::kColumns + (c - 1))]);
  placeCursorAndUpdate(true);
}

void TerminalBackend::showSizeNotice() {
  erase();
  curs_set(0);
  cursorShown_ = 0;
  char now[64];
  std::snprintf(now, sizeof now, "(now %d x %d)", columns_, rows_);
  const std::string notice[] = {"Please make this window", "at least 80 x 25.", now, "",
                                "End or Ctrl-C leaves."};
  int top = std::max(0, rows_ / 2 - 2);
  for (int i = 0; i < 5 && top + i < rows_; ++i) {
    const std::string& text = notice[i];
    int width = std::min(static_cast<int>(text.size()), columns_);
    int left = std::max(0, (columns_ - width) / 2);
    mvaddnstr(top + i, left, text.c_str(), width);
  }
  wnoutrefresh(stdscr);
  doupdate();
  sendFrame();
}

void TerminalBackend::centreScreen() {
  top_ = std::max(0, (rows_ - Screen::kRows) / 2);
  left_ = std::max(0, (columns_ - Screen::kColumns) / 2);
  decoder_.setScreenOrigin(top_, left_);
}

void TerminalBackend::checkSize() {
  winsize ws{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    rows_ = ws.ws_row;
    columns_ = ws.ws_col;
    resizeterm(rows_, columns_);
  }
  tooSmall_ = rows_ < Screen::kRows || columns_ < Screen::kColumns;
  centreScreen();
  if (tooSmall_) {
    // Keys typed at a screen that cannot be seen are not taken.
    decoder_.clear();
    showSizeNotice();
  } else {
    redrawAll();
  }
}

void TerminalBackend::suspend() {
  endwin();
  sendFrame();
  if (mouse_) writeToTerminal(kMouseOff);
  tcsetattr(STDIN_FILENO, TCSADRAIN, &original_);
  signal(SIGTSTP, SIG_DFL);
  raise(SIGTSTP);
  // Here after fg.
  tcsetattr(STDIN_FILENO, TCSANOW, &readerMode_);
  if (mouse_) writeToTerminal(kMouseOn);
  terminal::installSignalHandlers(wakeWrite_.get());
  reset_prog_mode();
  clearok(curscr, TRUE);
  checkSize();
}

void TerminalBackend::handleEvents() {
  char events[64];
  bool resize = false, suspendNow = false;
  for (;;) {
    ssize_t n = read(wakeRead_.get(), events, sizeof events);
    if (n <= 0) break;
    for (ssize_t i = 0; i < n; ++i) {
      auto e = static_cast<terminal::Event>(events[i]);
      if (e == terminal::Event::kSuspend) suspendNow = true;
      // A resize, or coming back from being stopped: the terminal may have
      // changed under us, so the whole screen is drawn again.
      if (e == terminal::Event::kResize || e == terminal::Event::kContinue) resize = true;
    }
  }
  if (suspendNow) {
    suspend();
  } else if (resize) {
    reset_prog_mode();
    clearok(curscr, TRUE);
    checkSize();
  }
}

void TerminalBackend::readArrivedKeys() {
  readInput();
}

void TerminalBackend::readInput() {
  char bytes[4096];
  ssize_t n = read(STDIN_FILENO, bytes, sizeof bytes);
  if (n > 0) {
    decoder_.feed(std::string_view(bytes, static_cast<std::size_t>(n)), now());
  } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
    // The terminal has gone: end as on a hang-up.
    raise(SIGHUP);
  }
}

void TerminalBackend::waitFor(std::optional<TimePoint> until, bool keys) {
  pollfd fds[2] = {{wakeRead_.get(), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
  timespec left{};
  timespec* limit = nullptr;
  if (until) {
    left = toTimespec(*until - now());
    limit = &left;
  }
  int n = ppoll(fds, keys ? 2 : 1, limit, nullptr);
  if (n <= 0) return;
  if (fds[0].revents) handleEvents();
  if (keys && fds[1].revents) readInput();
}

std::optional<Key> TerminalBackend::readKey(std::optional<TimePoint> deadline) {
  bool looked = false;
  for (;;) {
    handleEvents();
    if (auto key = decoder_.next(now())) {
      if (!tooSmall_) return key;
      if (*key == extendedKey(scan::kEnd)) throw LeftAtSizeNotice();
      continue;
    }
    std::optional<TimePoint> until = deadline;
    if (auto waiting = decoder_.waitingUntil())
      until = until ? std::min(*until, *waiting) : *waiting;
    if (deadline && now() >= *deadline) {
      // The time is up: one look at what has arrived, then no key; bytes
      // that may be a lone Esc are waited for until they are known to be
      // one (at most the decoder's short wait after they came), so that an
      // Esc pressed just before the look is taken by it.
      if (!looked) {
        looked = true;
        waitFor(now(), true);
        continue;
      }
      auto waiting = decoder_.waitingUntil();
      if (!waiting || now() >= *waiting) return std::nullopt;
      waitFor(*waiting, true);
      continue;
    }
    waitFor(until, true);
  }
}

void TerminalBackend::discardKeys() {
  tcflush(STDIN_FILENO, TCIFLUSH);
  decoder_.clear();
}

void TerminalBackend::sleepUntil(TimePoint when) {
  while (now() < when) waitFor(when, false);
  handleEvents();
}

void TerminalBackend::startTone(double hertz, std::chrono::duration<double> length) {
  if (tones_) tones_->play(hertz, length.count());
}

}  // namespace larder

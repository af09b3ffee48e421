#pragma once
// The back end for a modern terminal: ncursesw shows the screen model, keys
// are read as raw bytes from the terminal and decoded, ALSA sounds tones.
// (Printing is the printers' beside it: lp_printer.h, file_printer.h.) Book
// bytes only ever reach the terminal as glyphs (their Unicode equivalents
// where the locale's character set has them, ASCII stand-ins for the rest),
// never as control sequences.
//
// The 80 x 25 screen sits in the middle of a larger terminal, the margin in
// the terminal's own colours. A smaller one is asked once, at start, to
// grow to at least 80 x 25 (the window-size request CSI 8 ; rows ; columns
// t, which xterm and many others honour) and shows a notice asking for that
// size, and saying that End or Ctrl-C leaves, until it is made larger: the
// reader goes on as soon as the size is there. Keys other than End are not
// taken at the notice.
// While the back end is up, stderr points at /dev/null so that nothing but
// the screen reaches the terminal. The terminal is the process's: one back
// end holds it at a time (asserted), from its start to restore().

#include <termios.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "base/unique_fd.h"
#include "console/backend.h"
#include "console/key_decoder.h"
#include "console/screen.h"

struct screen;  // curses's SCREEN

namespace larder {

class TonePlayer;

// True when standard input and output are both terminals.
bool onTerminal();

// The terminal cannot be used: TERM is unset, names no known type, or a
// type that cannot place text (dumb). The text names the value and
// suggests one that works.
struct NoUsableTerminal : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Thrown by readKey when End is pressed at the notice of a window too
// small: the reader ends there, as the notice says.
struct LeftAtSizeNotice : std::exception {
  const char* what() const noexcept override { return "left at the window size notice"; }
};

// The character a code page 437 byte is shown as in the current locale
// (LC_CTYPE): itself where the locale's character set has it in one column
// (every character in UTF-8; é, ½ and ° but no box drawing in Latin-1),
// else its ASCII stand-in; a blank for what would be a control character.
wchar_t shownGlyph(std::uint8_t code);

// The window-size request for a terminal of height rows and width
// columns: at least
// 80 x 25, each side kept where it is larger already.
std::string windowSizeRequest(int height, int width);

class TerminalBackend : public Backend {
 public:
  // Takes over the terminal on stdin and stdout. Throws NoUsableTerminal
  // when TERM does not name a type that can be used, and
  // std::runtime_error when the terminal cannot be taken over. With mouse,
  // the terminal is asked for mouse reports (SGR, press and release) while
  // the back end holds it; every way out, and Ctrl-Z, turns them off.
  explicit TerminalBackend(bool mouse = false);
  ~TerminalBackend() override;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  // Gives the terminal back as it was; safe to call more than once.
  void restore();
  // Reads the bytes that the keyboard has ready (its descriptor, standard
  // input, is readable), noting when they came: for a wait elsewhere (the
  // printer's) that watches the keyboard, so that a lone Esc's arrival is
  // known when the key is next asked for.
  void readArrivedKeys();

  void present(const Screen& screen) override;
  std::optional<Key> readKey(std::optional<TimePoint> deadline) override;
  void discardKeys() override;
  TimePoint now() override { return Clock::now(); }
  std::chrono::system_clock::time_point wallClock() override {
    return std::chrono::system_clock::now();
  }
  void sleepUntil(TimePoint when) override;
  void startTone(double hertz, std::chrono::duration<double> length) override;
  bool isMonochrome() override { return colourMode_ == ColourMode::kMono; }

 private:
  enum class ColourMode { kMono, kAnsi8, kAnsi16, kXterm256, kDirect };
  struct Look {
    unsigned attrs = 0;
    short pair = 0;
  };

  // Everything after curses has started: modes, colours, stderr, sound.
  void takeOver();
  void setUpColours();
  Look look(std::uint8_t colourByte);
  short pairFor(int fg, int bg);
  // The colour a cell is drawn in: its own, or for a blank the one that
  // looks the same and changes no colour (shown_ holds the row to its left).
  std::uint8_t blankColour(int row, int column, Cell cell) const;
  void drawCell(int row, int column, Cell cell);
  void redrawAll();
  // Puts the cursor where the model has it and sends the frame; the
  // cursor's visibility is set again when asked or when it changed.
  void placeCursorAndUpdate(bool setVisibility);
  void showSizeNotice();
  // Where the 80 x 25 screen starts in the terminal: in the middle.
  void centreScreen();
  // Sends what curses has written since the last frame in one write().
  void sendFrame();
  // Ends curses once at start, so that its updates run as after a resume.
  void runCursesAsResumed();
  void closeFrameFile();
  void handleEvents();
  void checkSize();
  void suspend();
  // Waits for input or an event until `until` (none: for ever).
  void waitFor(std::optional<TimePoint> until, bool keys);
  void readInput();

  bool active_ = false;  // this back end holds the terminal
  bool mouse_ = false;   // the terminal is asked for mouse reports
  // The curses screen (SCREEN), from newterm to delscreen in restore.
  ::screen* curses_ = nullptr;
  bool utf8_ = true;
  ColourMode colourMode_ = ColourMode::kMono;
  termios original_{};
  termios readerMode_{};
  // Where curses writes: a file in memory that sendFrame empties (stdout
  // itself when there is none).
  FILE* frameFile_ = nullptr;
  std::string frame_;
  bool framesStarted_ = false;  // the first present has come
  UniqueFd savedStderr_;
  UniqueFd wakeRead_, wakeWrite_;  // the signal handlers' events
  bool tooSmall_ = false;
  int rows_ = 0, columns_ = 0;
  int top_ = 0, left_ = 0;  // the screen's offset in the terminal
  std::array<wchar_t, 256> glyphs_{};
  std::array<std::optional<Look>, 256> looks_{};
  std::array<short, 16 * 8> pairs_{};
  short nextPair_ = 1;
  // What the display shows: compared with the model to find changed cells.
  std::array<Cell, Screen::kRows * Screen::kColumns> shown_{};
  bool shownValid_ = false;
  int cursorRow_ = 1, cursorColumn_ = 1;
  bool cursorVisible_ = true;
  int cursorShown_ = -1;
  KeyDecoder decoder_;
  std::unique_ptr<TonePlayer> tones_;
};

}  // namespace larder

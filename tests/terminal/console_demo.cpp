// A small program on the terminal back end for the real-terminal tests and
// the figures: it draws known cells, echoes every key it decodes, and acts
// on a few command keys.
//   q  ends normally          !  crashes (SIGSEGV)
//   r  changes one row        s  draws a whole new screen
//   p  prints a short job     t  sounds two tones one after the other
//   x  throws an exception
#include <csignal>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "base/error.h"
#include "base/posix_files.h"
#include "console/console.h"
#include "terminal/lp_printer.h"
#include "terminal/terminal_backend.h"

namespace {

using larder::Console;

void put(Console& con, int row, int column, int fg, int bg, const std::string& text) {
  con.setColour(fg, bg);
  con.moveCursor(row, column);
  con.printText(text);
}

void drawDemo(Console& con) {
  con.setColour(7, 0);
  con.clearScreen();
  put(con, 1, 1, 15, 1, "Larder console demo");
  // Row 3: control codes and box drawing, written directly as cells.
  const std::string glyphs =
      "\x01\x02\x03\x04\x05\x06\x07\x08\x0b\x0c\x0d\x0e\x1b\x7f\xb0\xb1\xb2"
      "\xc9\xcd\xbb\xba\xc8\xbc\x9c\xe1\xe3\xfb";
  int column = 1;
  for (char c : glyphs)
    con.screen().putCell(3, column++, larder::Cell{static_cast<std::uint8_t>(c), 0x07});
  // Row 5: foregrounds 0-15 on black; row 6: backgrounds 0-7; row 7: blink.
  for (int fg = 0; fg < 16; ++fg) put(con, 5, fg + 1, fg, 0, "X");
  for (int bg = 0; bg < 8; ++bg) put(con, 6, bg + 1, 15, bg, "Y");
  put(con, 7, 1, 16 + 14, 4, "B");
  put(con, 25, 1, 7, 4, "ready");
  con.setColour(7, 0);
}

std::string describe(const larder::Key& k) {
  if (larder::isExtended(k)) return "0:" + std::to_string(larder::keyCode(k));
  return std::to_string(larder::keyCode(k));
}

}  // namespace

int main() {
  if (!larder::onTerminal()) return 2;
  larder::TerminalBackend backend;
  larder::PosixFileSystem files;
  larder::LpPrinter printer;
  Console con(backend, files, printer);
  con.showCursor(false);
  drawDemo(con);
  std::string history;
  int screens = 0;
  for (;;) {
    larder::Key k = con.waitKey();
    // The keys that change the screen for the figures are not echoed, so
    // that only what they change reaches the terminal.
    if (k != "r" && k != "s") {
      history += describe(k) + " ";
      if (history.size() > 79) history.erase(0, history.size() - 79);
      put(con, 20, 1, 7, 0, std::string(80, ' '));
      put(con, 20, 1, 7, 0, history);
    }
    if (k == "q") break;
    if (k == "!") raise(SIGSEGV);
    if (k == "x") throw std::runtime_error("demo failure");
    if (k == "r") put(con, 10, 1, 14, 1, "row " + std::to_string(++screens) + std::string(70, '-'));
    if (k == "s") {
      ++screens;
      for (int r = 1; r <= 24; ++r)
        put(con, r, 1, (r + screens) % 15 + 1, (r + screens) % 8,
            std::string(80, static_cast<char>('A' + (r + screens) % 26)));
    }
    if (k == "p") {
      std::string result = "printed";
      try {
        con.printerLine("Line one \x9c\xe9\xb0");
        con.printerLine("Line two");
        con.printerEndJob();
      } catch (const larder::BasicError& e) {
        result = "printer error " + std::to_string(e.number);
      }
      put(con, 22, 1, 7, 0, result + "          ");
    }
    if (k == "t") {
      con.tone(440, 4);
      con.tone(880, 2);
      put(con, 22, 1, 7, 0, "tones started");
    }
  }
  backend.restore();
  std::puts("demo ended");
  return 0;
}

#pragma once
// The console services every other layer relies on: the PC's text screen
// and keyboard, printer, clock, speaker and files, named as the reader names
// them. It stands on three seams: the user interface back end (screen, keys,
// clock, sound), the file system the book's files come from, and the
// printer; each must outlive the console. The screen model changes first;
// the back end is told afterwards. Failures throw BasicError; nothing
// returns an error code.

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/files.h"
#include "bookfile/format.h"
#include "console/backend.h"
#include "console/printer.h"
#include "console/screen.h"

namespace larder {

class Console {
 public:
  Console(Backend& ui, FileSystem& files, Printer& printer);
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }
  // The seams it stands on, for a console of another book on the same
  // screen, keys and printer.
  Backend& ui() { return backend_; }
  Printer& printer() { return printer_; }

  // --- Text screen
  void setTextMode();
  void hideKeyLine() {}  // the terminal has no function-key labels to hide
  void clearScreen() { screen_.clearScreen(); }
  void setColour(std::optional<int> fg, std::optional<int> bg = {},
                 std::optional<int> border = {}) {
    screen_.setColour(fg, bg, border);
  }
  void moveCursor(std::optional<int> row, std::optional<int> column = {}) {
    screen_.moveCursor(row, column);
  }
  void showCursor(bool on) { screen_.showCursor(on); }
  void printText(std::string_view text);
  void printLine(std::string_view text);
  std::uint8_t cellChar(int row, int column) const { return screen_.cellChar(row, column); }
  std::uint8_t cellColour(int row, int column) const { return screen_.cellColour(row, column); }
  int cursorRow() const { return screen_.cursorRow(); }
  int cursorColumn() const { return screen_.cursorColumn(); }

  // --- Keyboard. Mouse events (console/keys.h) reach only waitInput: every
  // other wait passes over them, so that a screen that takes no mouse is
  // never handed one.
  // The next waiting key, or an empty text; never waits.
  Key pollKey();
  // Blocks until a key arrives (the screen is shown first).
  Key waitKey();
  // Blocks until a key or a mouse event arrives (the screen is shown first).
  Key waitInput();
  // Waits for n keys and returns them joined, without echo.
  std::string waitKeys(int n);
  // A key, or an empty text once the deadline has passed. Blocks meanwhile.
  Key waitKeyUntil(TimePoint deadline);
  void flushKeyboard();
  bool isMonochrome() { return backend_.isMonochrome(); }

  // Shows the screen model now, before work that may keep the reader from
  // its next key wait for a while.
  void present();

  // --- Clock
  TimePoint now() { return backend_.now(); }
  std::string timeOfDay();
  // Shows the screen and blocks until the time has come.
  void sleepUntil(TimePoint when);

  // --- Sound. 18.2 clock ticks a second.
  // Starts a tone; one asked for while another sounds starts when that one
  // ends, and the call returns once its own tone has started.
  void tone(double hertz, double ticks);
  void beep() { tone(800, 4); }

  // --- Printer lpt1:. A printout is one job: the first text opens it, each
  // text goes to the printer as it is given, and printerEndJob finishes it.
  // A failure cancels the job; either way the next job starts at column 0.
  void printerWidth(int n) { printerWidth_ = n; }
  int printerWidthNow() const { return printerWidth_; }
  void printerText(std::string_view text);
  void printerLine(std::string_view text);
  void printerEndJob();
  void printerCancelJob();

  // --- Files, by file number (1 to 3 are used).
  void openRecords(int fileNumber, std::string_view name);
  // Record r counted from 1 into a zero-cleared buffer; below 1: error 63.
  Record readRecord(int fileNumber, long record);
  std::int64_t fileLength(int fileNumber);
  // Up to into.size() bytes of a record file from a byte offset, for reading
  // a whole book in large blocks; returns how many there were.
  std::size_t readBytes(int fileNumber, std::int64_t offset, std::span<std::uint8_t> into);
  void openLinesIn(int fileNumber, std::string_view name);
  // The next line, ended by CR LF or a bare LF (not included); error 62 at the end.
  std::string readLine(int fileNumber);
  bool endOfFile(int fileNumber);
  // A new file that replaces any old one of that name when it is closed.
  void openLinesOut(int fileNumber, std::string_view name);
  // Writes the text and CR LF.
  void writeLine(int fileNumber, std::string_view text);
  // Closing a line output file writes its end-of-file mark (26).
  void closeFile(int fileNumber);
  // Closes a file without finishing it: a line output file is thrown away
  // (no end-of-file mark), so any old file of that name stays as it was.
  void dropFile(int fileNumber);
  void closeAll();
  void deleteFile(std::string_view name);
  bool fileExists(std::string_view name);
  bool isOpen(int fileNumber) const { return files_.contains(fileNumber); }

  // Where the reader last was in its files: the file last opened or read
  // (as the book names it) and the record last read from it (0: none yet),
  // so that an error's report can say which file it came from.
  struct FilePlace {
    std::string name;
    long record = 0;
  };
  const FilePlace& lastPlace() const { return lastPlace_; }

 private:
  struct OpenFile;
  OpenFile& file(int fileNumber);
  void presentIfDue();
  void openPrinterJob();
  // Sends text (and a line end) with the line breaks of the printer width.
  void printerPut(std::string_view text, bool endLine);

  Backend& backend_;
  FileSystem& fileSystem_;
  Printer& printer_;
  Screen screen_;
  TimePoint lastPresent_{};
  TimePoint toneEnds_{};
  int printerWidth_ = 80;
  int printerColumn_ = 0;
  bool printerJobOpen_ = false;
  std::map<int, std::unique_ptr<OpenFile>> files_;
  FilePlace lastPlace_;
};

}  // namespace larder

#include "dialogs/document_printing.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/error.h"
#include "console/keys.h"
#include "dialogs/viewer_window.h"
#include "drawing/message_line.h"
#include "state/error_trap.h"

namespace larder {

namespace {

constexpr int kSheetLines = 66;
constexpr int kTopMargin = 5;
// A document line goes on the sheet while at most this many lines are on
// it: 5 margin lines and 57 document lines, then 4 empty lines end it.
constexpr int kLastLineOfText = 61;
constexpr int kPrinterWidth = 80;

// The user gave up on the printout at the printer notice.
struct PrintoutAbandoned {};

// One printout: one printer job, opened at its first line, each line sent
// as it is printed. A printer failure loses the job, so the lines already
// sent are kept to be sent again before the printout goes on with the line
// that failed; the printout stays whole.
struct Printout {
  Reader& reader;
  std::vector<std::string> sent;

  // Sends one printer line. On a printer failure the printer notice waits
  // for a key: Esc abandons the printout, any other key tries again.
  void line(std::string text) {
    attempt([&] { reader.console.printerLine(text); });
    sent.push_back(std::move(text));
    ++reader.viewer.printerLineCount;
  }

  void end() {
    attempt([&] { reader.console.printerEndJob(); });
  }

  void emptyLines(int count) {
    for (int i = 0; i < count; ++i) line({});
  }

  // Empty lines down to the end of the sheet (none when the count is past
  // it), then a fresh sheet.
  void finishSheet() {
    emptyLines(kSheetLines - reader.viewer.printerLineCount);
    reader.viewer.printerLineCount = 0;
  }

  template <typename Step>
  void attempt(Step step) {
    Console& con = reader.console;
    bool resend = false;
    for (;;) {
      try {
        if (resend) {
          for (const std::string& s : sent) con.printerLine(s);
        }
        step();
        return;
      } catch (const BasicError& error) {
        con.printerCancelJob();
        if (!isPrinterError(error.number)) throw;
        std::string key = showPrinterNotice(reader);
        drawViewerKeyHelp(reader);
        if (key == ordinaryKey(ascii::kEsc)) throw PrintoutAbandoned{};
        resend = true;
      }
    }
  }
};

void sendDocument(Reader& reader) {
  const Key esc = ordinaryKey(ascii::kEsc);
  Printout printout{reader, {}};
  printout.emptyLines(kTopMargin);
  const long n = reader.viewer.docLines.lineCount();
  // Between lines the keyboard is looked at without waiting: Esc stops the
  // printout after the line just sent.
  for (long i = 0; i < reader.viewer.docLineCount && i < n && reader.viewer.pressedKey != esc;
       ++i) {
    if (reader.viewer.printerLineCount > kLastLineOfText) {
      printout.finishSheet();
      printout.emptyLines(kTopMargin);
    }
    printout.line(documentLine(reader, i));
    reader.viewer.pressedKey = reader.console.pollKey();
  }
  if (reader.viewer.pressedKey != esc) printout.finishSheet();
  printout.end();
}

}  // namespace

void printDocument(Reader& reader) {
  Console& con = reader.console;
  showMessage(reader, "Ready the printer and press ^SPACEBAR^ to print.  ^ESC^ will abort.");
  con.flushKeyboard();
  reader.viewer.pressedKey = con.waitKey();
  if (reader.viewer.pressedKey == ordinaryKey(ascii::kEsc)) return;

  showMessage(reader, "Printing...press ^ESC^ to stop.");
  // On the display before the first line goes: the printer may keep the
  // reader from its next key wait while it takes the printout.
  con.present();
  con.printerWidth(kPrinterWidth);
  const int countBefore = reader.viewer.printerLineCount;
  try {
    sendDocument(reader);
  } catch (const PrintoutAbandoned&) {
    // Nothing of the printout reached the paper, so the sheet stands where
    // it stood before; the viewer stays open.
    reader.viewer.printerLineCount = countBefore;
    reader.viewer.pressedKey.clear();
  }
  clearBarRow(reader, 24);
  con.setColour(reader.viewer.docTextColour, 0);
}

}  // namespace larder

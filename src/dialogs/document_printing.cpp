#include "dialogs/document_printing.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
  Console& con;
  Viewer& viewer;
  std::vector<std::string> sent;

  // Sends one printer line. On a printer failure the printer notice waits
  // for a key: Esc abandons the printout, any other key tries again.
  void line(std::string text) {
    attempt([&] { con.printerLine(text); });
    sent.push_back(std::move(text));
    ++viewer.printerLineCount;
  }

  void end() {
    attempt([&] { con.printerEndJob(); });
  }

  void emptyLines(int count) {
    for (int i = 0; i < count; ++i) line({});
  }

  // Empty lines down to the end of the sheet (none when the count is past
  // it), then a fresh sheet.
  void finishSheet() {
    emptyLines(kSheetLines - viewer.printerLineCount);
    viewer.printerLineCount = 0;
  }

  // After the notice the viewer's key help comes back on row 25, and a
  // retry sends the lines already sent again before the step.
  template <typename Step>
  void attempt(Step step) {
    bool retry = false;
    bool done = retryAtNotice(
        con, Notice::kPrinter,
        [&] {
          if (retry) {
            drawViewerKeyHelp(con);
            for (const std::string& s : sent) con.printerLine(s);
          }
          retry = true;
          step();
        },
        [&] { con.printerCancelJob(); });
    if (!done) {
      drawViewerKeyHelp(con);
      throw PrintoutAbandoned{};
    }
  }
};

void sendDocument(Console& con, Viewer& viewer) {
  const Key esc = ordinaryKey(ascii::kEsc);
  Printout printout{con, viewer, {}};
  printout.emptyLines(kTopMargin);
  // Between lines the keyboard is looked at without waiting: Esc stops the
  // printout after the line just sent. The lines are counted as they go; a
  // document that has shrunk since it was opened ends where its file now
  // ends.
  for (long i = 0; docLinesUpTo(viewer, i + 1) > i && viewer.pressedKey != esc; ++i) {
    if (!viewer.docLines.inFile(i)) break;
    if (viewer.printerLineCount > kLastLineOfText) {
      printout.finishSheet();
      printout.emptyLines(kTopMargin);
    }
    printout.line(documentLine(viewer, i));
    viewer.pressedKey = con.pollKey();
  }
  if (viewer.pressedKey != esc) printout.finishSheet();
  printout.end();
}

}  // namespace

void printDocument(Console& con, Viewer& viewer) {
  showMessage(con, "Ready the printer and press ^SPACEBAR^ to print.  ^ESC^ will abort.");
  con.flushKeyboard();
  viewer.pressedKey = con.waitKey();
  if (viewer.pressedKey == ordinaryKey(ascii::kEsc)) return;

  showMessage(con, "Printing...press ^ESC^ to stop.");
  // On the display before the first line goes: the printer may keep the
  // reader from its next key wait while it takes the printout.
  con.present();
  con.printerWidth(kPrinterWidth);
  const int countBefore = viewer.printerLineCount;
  try {
    sendDocument(con, viewer);
  } catch (const PrintoutAbandoned&) {
    // Nothing of the printout reached the paper, so the sheet stands where
    // it stood before; the viewer stays open.
    viewer.printerLineCount = countBefore;
    viewer.pressedKey.clear();
  }
  clearBarRow(con, kMessageRow);
  con.setColour(kDocTextColour, 0);
}

}  // namespace larder

#pragma once
// The error trap: every failure is a BasicError; each operation that
// recovers from some of them catches them where it resumes. These are the
// trap's notices, the retry at a notice, and its last word.

#include <string>

#include "base/error.h"
#include "console/console.h"
#include "console/keys.h"
#include "state/program_end.h"

namespace larder {

// "   Please remove write protect tab from the disk.  Press any key to
// continue" on row 25, a key, and row 25 blanked again. Returns the key.
std::string showWriteProtectNotice(Console& con);
// "             Please ready the printer.  Press any key to continue." on row
// 25 in the bar colours, a key, row 25 blanked. Returns the key.
std::string showPrinterNotice(Console& con);

// The failures that have a notice the user can act on before a retry.
enum class Notice { kWriteProtect, kPrinter };

// Runs step until it succeeds, and returns true. A failure is undone first
// (undo drops what the step left half made); a failure of the notice's kind
// then gets its notice, and after a key the step runs again, except that Esc
// gives up (false): a medium that stays read-only, or no printer at all,
// would bring the notice back for ever. Any other failure is thrown on.
template <typename Step, typename Undo>
bool retryAtNotice(Console& con, Notice notice, Step step, Undo undo) {
  for (;;) {
    try {
      step();
      return true;
    } catch (const BasicError& error) {
      undo();
      std::string key;
      if (notice == Notice::kWriteProtect && error.number == kDiskWriteProtect) {
        key = showWriteProtectNotice(con);
      } else if (notice == Notice::kPrinter && isPrinterError(error.number)) {
        key = showPrinterNotice(con);
      } else {
        throw;
      }
      if (key == ordinaryKey(ascii::kEsc)) return false;
    }
  }
}

// The ending for an error no operation recovers from: its notice (write
// protect, printer) first, then the report text, files closed; the end
// names the file (and record) the reader was last in, but for a printer's
// error.
ProgramEnd fatalError(Console& con, const BasicError& error);
// The last word of a run that stops: the report on a new line, all files
// closed. The result is thrown to end the program with status 1.
ProgramEnd endWithReport(Console& con, const std::string& report);

}  // namespace larder

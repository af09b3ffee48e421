#include "state/error_trap.h"

#include <string>

#include "state/screen_layout.h"

namespace larder {

namespace {

void blankRow25(Console& con, int blanks) {
  con.moveCursor(kKeyHelpRow, 1);
  con.printText(std::string(static_cast<std::size_t>(blanks), ' '));
}

// Row 25 blanked, the text from its column 1, a key, and row 25 blanked
// again as far as blanksAfter; the colours stay those current.
std::string showNotice(Console& con, std::string_view text, int blanksAfter) {
  blankRow25(con, 79);
  con.moveCursor(kKeyHelpRow, 1);
  con.printText(text);
  std::string key = con.waitKeys(1);
  blankRow25(con, blanksAfter);
  return key;
}

}  // namespace

std::string showWriteProtectNotice(Console& con) {
  return showNotice(
      con, "   Please remove write protect tab from the disk.  Press any key to continue", 79);
}

std::string showPrinterNotice(Console& con) {
  con.setColour(kBarForeground, kBarBackground);
  return showNotice(con, "             Please ready the printer.  Press any key to continue.", 78);
}

ProgramEnd fatalError(Console& con, const BasicError& error) {
  if (error.number == kDiskWriteProtect) showWriteProtectNotice(con);
  if (isPrinterError(error.number)) showPrinterNotice(con);
  ProgramEnd end = endWithReport(con, errorText(error.number));
  // A printer's failure names no file: the printer's own reason is told.
  if (!isPrinterError(error.number)) {
    end.file = con.lastPlace().name;
    end.record = con.lastPlace().record;
  }
  return end;
}

ProgramEnd endWithReport(Console& con, const std::string& report) {
  if (con.cursorColumn() != 1) con.printLine("");
  con.printLine(report);
  try {
    con.closeAll();
  } catch (const BasicError&) {
    // The program ends with the report it already has.
  }
  ProgramEnd end;
  end.status = 1;
  end.report = report;
  return end;
}

}  // namespace larder

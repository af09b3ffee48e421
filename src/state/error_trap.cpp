#include "state/error_trap.h"

#include <string>

#include "state/screen_layout.h"

namespace larder {

namespace {

void blankRow25(Console& con, int blanks) {
  con.moveCursor(kKeyHelpRow, 1);
  con.printText(std::string(static_cast<std::size_t>(blanks), ' '));
}

}  // namespace

std::string showWriteProtectNotice(Console& con) {
  blankRow25(con, 79);
  con.moveCursor(kKeyHelpRow, 1);
  con.printText("   Please remove write protect tab from the disk.  Press any key to continue");
  std::string key = con.waitKeys(1);
  blankRow25(con, 79);
  return key;
}

std::string showPrinterNotice(Console& con) {
  con.setColour(kBarForeground, kBarBackground);
  blankRow25(con, 79);
  con.moveCursor(kKeyHelpRow, 1);
  con.printText("             Please ready the printer.  Press any key to continue.");
  std::string key = con.waitKeys(1);
  blankRow25(con, 78);
  return key;
}

ProgramEnd fatalError(Console& con, const BasicError& error) {
  if (error.number == kDiskWriteProtect) showWriteProtectNotice(con);
  if (isPrinterError(error.number)) showPrinterNotice(con);
  return endWithReport(con, errorText(error.number));
}

ProgramEnd endWithReport(Console& con, const std::string& report) {
  if (con.cursorColumn() != 1) con.printLine("");
  con.printLine(report);
  try {
    con.closeAll();
  } catch (const BasicError&) {
    // The program ends with the report it already has.
  }
  return ProgramEnd{1, report};
}

}  // namespace larder

#include "state/error_trap.h"

#include <string>

namespace larder {

namespace {

void blankRow25(Reader& reader, int blanks) {
  reader.console.moveCursor(25, 1);
  reader.console.printText(std::string(static_cast<std::size_t>(blanks), ' '));
}

}  // namespace

std::string showWriteProtectNotice(Reader& reader) {
  blankRow25(reader, 79);
  reader.console.moveCursor(25, 1);
  reader.console.printText(
      "   Please remove write protect tab from the disk.  Press any key to continue");
  std::string key = reader.console.waitKeys(1);
  blankRow25(reader, 79);
  return key;
}

std::string showPrinterNotice(Reader& reader) {
  reader.console.setColour(reader.layout.barForeground, reader.layout.barBackground);
  blankRow25(reader, 79);
  reader.console.moveCursor(25, 1);
  reader.console.printText("             Please ready the printer.  Press any key to continue.");
  std::string key = reader.console.waitKeys(1);
  blankRow25(reader, 78);
  return key;
}

ProgramEnd fatalError(Reader& reader, const BasicError& error) {
  if (error.number == kDiskWriteProtect) showWriteProtectNotice(reader);
  if (isPrinterError(error.number)) showPrinterNotice(reader);
  return endWithReport(reader, errorText(error.number));
}

ProgramEnd endWithReport(Reader& reader, const std::string& report) {
  Console& con = reader.console;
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

#pragma once
// The error trap: every failure is a BasicError; each operation that
// recovers from some of them catches them where it resumes. These are the
// trap's notices and its last word.

#include <string>

#include "base/error.h"
#include "state/program_end.h"
#include "state/reader_state.h"

namespace larder {

// "   Please remove write protect tab from the disk.  Press any key to
// continue" on row 25, a key, and row 25 blanked again. Returns the key.
std::string showWriteProtectNotice(Reader& reader);
// "             Please ready the printer.  Press any key to continue." on row
// 25 in the bar colours, a key, row 25 blanked. Returns the key.
std::string showPrinterNotice(Reader& reader);
// The ending for an error no operation recovers from: its notice (write
// protect, printer) first, then the report text, files closed.
ProgramEnd fatalError(Reader& reader, const BasicError& error);
// The last word of a run that stops: the report on a new line, all files
// closed. The result is thrown to end the program with status 1.
ProgramEnd endWithReport(Reader& reader, const std::string& report);

}  // namespace larder

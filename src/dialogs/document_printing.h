#pragma once

#include "console/console.h"
#include "state/reader_state.h"

namespace larder {

// Prints the document in the viewer (docLines) as one printer job on 66-line
// sheets: 5 empty lines, up to 57 document lines, empty lines to the end.
// printerLineCount carries an unfinished sheet over to the next printout.
// Esc at the first question prints nothing; Esc read after a line stops
// there. The last key read is left in pressedKey for the viewer. At a
// printer failure the printer notice waits for a key: Esc abandons the
// printout and the viewer stays open; any other key goes on with the line
// that failed. Afterwards row 24 is blank and the document's colour current.
void printDocument(Console& con, Viewer& viewer);

}  // namespace larder

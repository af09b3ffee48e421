#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "state/reader_state.h"

namespace larder {

// Shows a .DOC document from the book's folder in the framed viewer until Esc
// or F8. Only the first block of the document is read before the first
// window is drawn; its lines are counted on only as far as the view goes,
// and a line is read again from the file when it is shown or printed. One
// that cannot be read is reported as an alert on the message line and
// the screen is left as it was. After a view rows 1 and 25 are blank in the
// bar colour, the rest still shows the viewer; the caller draws its page
// again.
// An alert gives the page's message back on row 24 afterwards.
void viewTextFile(Console& con, Viewer& viewer, const ScreenLayout& layout,
                  const PageDescription& page, std::string_view name);

// The lines of a document as the viewer shows them: each line loses the
// control characters at its end. Read whole through the document file
// number, which is closed again; a failure throws BasicError.
std::vector<std::string> readDocumentLines(Console& con, std::string_view name);

}  // namespace larder

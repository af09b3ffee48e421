#pragma once

#include <string_view>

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

// Opens a document of the book's folder as the viewer reads it, through
// the document file number, which stays open (the next opening closes
// it): its lines are read from the file as they are asked for, each
// without the control characters at its end. A failure throws BasicError.
TextDocument openDocument(Console& con, std::string_view name);

}  // namespace larder

#pragma once

#include <string>
#include <vector>

#include "console/console.h"
#include "state/program_end.h"
#include "state/reader_state.h"

namespace larder {

// The program: start-up under the error trap, then the page loop, until the
// quit command or the trap ends it. A file used in the wrong mode restarts
// the reader from the choice of the first page.
ProgramEnd runReader(Console& console);
// The same with the book opened at a page a search found, as though the
// book's own search had just found it there: no opening screen and no
// bookmark question (the bookmark stays as it is), the search remembered so
// that "+" goes on to the book's next hit. A restart begins from the
// book's first page as ever.
ProgramEnd runReaderAtHit(Console& console, int page, const std::string& types,
                          const std::vector<SearchTerm>& terms);
// Start-up steps, then the page loop; does not return normally.
void startReader(Reader& reader);

}  // namespace larder

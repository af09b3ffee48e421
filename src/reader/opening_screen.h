#pragma once

#include "console/console.h"
#include "state/reader_state.h"

namespace larder {

// The blue opening screen with the title page of LOGO.2 (when there is one)
// and "Press any key to continue." until a key or 60 seconds; without
// `withTitle` as if there were no LOGO.2 (for an export that cannot draw it).
void showOpeningScreen(Console& con, BookFiles& files, const ScreenLayout& layout,
                       bool withTitle = true);
// Opens ISSUE as file 1 for the run and returns the contents page, from
// record 1.
int openBook(Console& con);

}  // namespace larder

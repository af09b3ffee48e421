#pragma once

#include "state/reader_state.h"

namespace larder {

// The blue opening screen with the title page of LOGO.2 (when there is one)
// and "Press any key to continue." until a key or 60 seconds.
void showOpeningScreen(Reader& reader);
// Opens ISSUE as file 1 for the run and reads contentsPage from record 1.
void openBook(Reader& reader);

}  // namespace larder

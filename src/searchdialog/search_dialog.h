#pragma once

#include "state/reader_state.h"

namespace larder {

// The search dialog and a new scan from the first page; true on a hit
// (hitPage holds it).
bool startSearch(Reader& reader);
// Scans on from the page after the last hit.
void continueSearch(Reader& reader);
// The scan shared by both.
void scanBook(Reader& reader);

}  // namespace larder

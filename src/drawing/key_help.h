#pragma once

#include <string>

#include "console/console.h"

namespace larder {

// The pieces a page's key help offers besides PgUp, PgDn and End.
struct KeyHelpPieces {
  bool find = false;      // a search has found a page: "+ Find"
  bool contents = false;  // the page is not the contents page: "Home Contents"
  bool menu = false;      // the page has a menu link: "Esc menu"
};

// The pieces for a page: Home away from the contents page, Esc with a menu
// link, "+" once a search has found a page.
KeyHelpPieces pageKeyHelp(int page, int contentsPage, int menuPage, bool findOn);

// The key-help text with those pieces.
std::string keyHelpText(const KeyHelpPieces& pieces);
// Blanks rows 24 and 25 in the bar colour and shows the key help on row 25.
void drawKeyHelp(Console& con, const KeyHelpPieces& pieces);

}  // namespace larder

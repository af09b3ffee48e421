#pragma once

#include <optional>
#include <string>

#include "console/console.h"
#include "console/keys.h"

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

// The key a click at that column of the key-help row presses, as the screen
// shows the row: a piece is a highlighted key name and its label, the
// pieces two blanks apart (as every key help writes them). A click on the
// name or the label presses the name's key; a name of several keys' glyphs
// (the viewer's arrows) gives the key of the glyph clicked, its label none.
// Empty off the pieces and for a name that is no key's.
std::optional<Key> keyPieceAt(const Screen& screen, int column);

// The next key or mouse event (Console::waitInput), a click on a key piece
// of the key-help row given as that piece's key.
Key waitKeyOrClick(Console& con);

}  // namespace larder

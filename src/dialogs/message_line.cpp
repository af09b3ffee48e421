/*
 * Blanks a bar row in the reader's bar background and prints highlighted text on it; showAlert and
 * askKey throw std::logic_error.
 */
#include "dialogs/message_line.h"

#include "book/screen_cells.h"
#include "dialogs/highlight.h"

namespace larder {

void clearBarRow(Reader& reader, int row) {
  reader.console.moveCursor(row, 1);
  scrollWindow(reader.console.screen(), row, 1, row, 80, 0, 0, reader.barBackground);
}

// printHighlighted is given no row, so the cursor that clearBarRow moves must come first.
void showMessage(Reader& reader, std::string_view markup) {
  clearBarRow(reader, 24);
  printHighlighted(reader, markup);
}

}  // namespace larder

#include <stdexcept>

namespace larder {
void showAlert(Reader&, std::string_view) { throw std::logic_error("showAlert: not built yet"); }
std::string askKey(Reader&, std::string_view) { throw std::logic_error("askKey: not built yet"); }
}  // namespace larder

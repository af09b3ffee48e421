#include "drawing/message_line.h"

#include "drawing/highlight.h"
#include "drawing/screen_cells.h"
#include "state/timed_pause.h"

namespace larder {

namespace {
constexpr int kAlertColour = 28;  // light red, blinking
}  // namespace

void clearBarRow(Reader& reader, int row) {
  reader.console.moveCursor(row, 1);
  scrollWindow(reader.console.screen(), row, 1, row, 80, 0, 0, reader.layout.barBackground);
}

void showMessage(Reader& reader, std::string_view markup) {
  clearBarRow(reader, 24);
  printHighlighted(reader, markup);
}

void showAlert(Reader& reader, std::string_view markup) {
  Console& con = reader.console;
  clearBarRow(reader, 24);
  // The opening arrows are placed by the full length, carets included; the
  // text itself is centred by its visible length.
  con.moveCursor(24, 38 - static_cast<int>(markup.size()) / 2);
  con.setColour(kAlertColour, reader.layout.barBackground);
  con.printText("\x10\x10");
  printHighlighted(reader, markup);
  con.setColour(kAlertColour, reader.layout.barBackground);
  con.printText("\x11\x11");
  // The second tone starts when the first ends; the pause runs while it sounds.
  con.tone(45, 8);
  con.tone(37, 8);
  waitSeconds(reader, 2);
  con.flushKeyboard();
  showMessage(reader, reader.page.pageMessage);
}

std::string askKey(Reader& reader, std::string_view markup) {
  Console& con = reader.console;
  con.moveCursor(24, reader.layout.pageAreaLeft);
  con.showCursor(false);
  clearBarRow(reader, 24);
  printHighlighted(reader, markup);
  std::string answer = con.waitKeys(1).substr(0, 1);
  clearBarRow(reader, 24);
  con.moveCursor(reader.layout.textCursorRow, reader.layout.textCursorColumn);
  con.showCursor(false);
  con.setColour(reader.layout.textForeground, reader.page.pageBackground);
  return answer;
}

}  // namespace larder

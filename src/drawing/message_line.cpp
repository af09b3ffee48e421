#include "drawing/message_line.h"

#include "drawing/highlight.h"
#include "state/screen_layout.h"
#include "state/timed_pause.h"

namespace larder {

namespace {
constexpr int kAlertColour = 28;  // light red, blinking
}  // namespace

void clearBarRow(Console& con, int row) {
  con.moveCursor(row, 1);
  blankRect(con.screen(), fullRows(row, row), kBarBackground);
}

void showMessage(Console& con, std::string_view markup) {
  clearBarRow(con, kMessageRow);
  printHighlighted(con, markup);
}

void showAlert(Console& con, std::string_view markup, std::string_view messageAfter) {
  clearBarRow(con, kMessageRow);
  // The opening arrows are placed by the full length, carets included; the
  // text itself is centred by its visible length.
  con.moveCursor(kMessageRow, 38 - static_cast<int>(markup.size()) / 2);
  con.setColour(kAlertColour, kBarBackground);
  con.printText("\x10\x10");
  printHighlighted(con, markup);
  con.setColour(kAlertColour, kBarBackground);
  con.printText("\x11\x11");
  // The second tone starts when the first ends; the pause runs while it sounds.
  con.tone(45, 8);
  con.tone(37, 8);
  waitSeconds(con, 2);
  con.flushKeyboard();
  showMessage(con, messageAfter);
}

std::string askKey(Console& con, std::string_view markup, const TextPosition& back) {
  con.moveCursor(kMessageRow, 1);
  con.showCursor(false);
  clearBarRow(con, kMessageRow);
  printHighlighted(con, markup);
  std::string answer = con.waitKeys(1).substr(0, 1);
  clearBarRow(con, kMessageRow);
  con.moveCursor(back.row, back.column);
  con.showCursor(false);
  con.setColour(back.foreground, back.background);
  return answer;
}

}  // namespace larder

#pragma once
// Row 24, the message line: messages, alerts for a wrong key, and questions
// answered by one key.

#include <string>
#include <string_view>

#include "console/console.h"

namespace larder {

// Blanks row 24 or 25 in the bar colour; the cursor goes to its column 1.
void clearBarRow(Console& con, int row);
// Shows the text centred on row 24.
void showMessage(Console& con, std::string_view markup);
// The text between blinking arrows, two low tones, a pause of two seconds
// that a key ends, then the message given (the page's own) again.
void showAlert(Console& con, std::string_view markup, std::string_view messageAfter);

// Where the text goes on after a question: the cursor and the colours.
struct TextPosition {
  int row;
  int column;
  int foreground;
  int background;
};
// Shows the question on row 24 and returns the first character of the key
// that answers it; afterwards row 24 is blank, the cursor hidden, and the
// cursor and colours those of the text position.
std::string askKey(Console& con, std::string_view markup, const TextPosition& back);

}  // namespace larder

#pragma once
// Row 24, the message line: messages, alerts for a wrong key, and questions
// answered by one key.

#include <string>
#include <string_view>

#include "state/reader_state.h"

namespace larder {

// Blanks row 24 or 25 in the bar colour; the cursor goes to its column 1.
void clearBarRow(Reader& reader, int row);
// Shows the text centred on row 24.
void showMessage(Reader& reader, std::string_view markup);
// The text between blinking arrows, two low tones, a pause of two seconds
// that a key ends, then the page's own message again.
void showAlert(Reader& reader, std::string_view markup);
// Shows the question on row 24 and returns the first character of the key
// that answers it; afterwards row 24 is blank and the page colours current.
std::string askKey(Reader& reader, std::string_view markup);

}  // namespace larder

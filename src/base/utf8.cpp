/*
 * Decodes one character at a time from the front of a text, and builds the printable form by
 * calling that decoder until the text is used up.
 */
#include "base/utf8.h"

#include <cstdio>

namespace larder {

Utf8Char decodeUtf8(std::string_view text) {
  if (text.empty()) return {};
  auto b = static_cast<unsigned char>(text[0]);
  if (b < 0x80) return {b, 1};
  std::size_t length = (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
  if (length == 0) return {};
  // Keeps the payload bits of the lead byte: E2 82 AC gives 2 here, then 0x82, then 0x20AC.
  char32_t ch = b & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    if (k == text.size()) return {.cutShort = true};
    auto c = static_cast<unsigned char>(text[k]);
    if ((c & 0xC0) != 0x80) return {};
    ch = (ch << 6) | (c & 0x3F);
  }
  constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  // C0 80 decodes to 0, below the 0x80 that two bytes must reach, so it is refused.
  if (ch < kLeast[length] || (ch >= 0xD800 && ch <= 0xDFFF) || ch > 0x10FFFF) return {};
  return {ch, length};
}

std::string shownText(std::string_view text) {
  std::string out;
  while (!text.empty()) {
    Utf8Char c = decodeUtf8(text);
    if (c.length == 0 || isControlChar(c.ch) || c.ch == '\\') {
      // A byte that starts no character is escaped alone, and decoding resumes at the next byte.
      std::size_t count = c.length == 0 ? 1 : c.length;
      for (std::size_t k = 0; k < count; ++k) {
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(text[k]));
        out += escape;
      }
      text.remove_prefix(count);
      continue;
    }
    out += text.substr(0, c.length);
    text.remove_prefix(c.length);
  }
  return out;
}

}  // namespace larder

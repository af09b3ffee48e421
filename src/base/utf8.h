#pragma once
// UTF-8 text from outside the book (file names, arguments, book sources,
// the terminal's keys): the one decoder of its characters, the one test of
// a control character, and a form of the text that is safe to print.

#include <cstddef>
#include <string>
#include <string_view>

namespace larder {

struct Utf8Char {
  char32_t ch = 0;
  std::size_t length = 0;  // bytes; 0 when the text does not start with a character
  // With length 0: the text ends inside a sequence that is right so far,
  // so more bytes may still make it a character (keys arriving).
  bool cutShort = false;
};

// The character the text starts with. A byte that starts no character, a
// sequence cut short, an overlong form, a surrogate or a code past U+10FFFF
// gives length 0.
Utf8Char decodeUtf8(std::string_view text);

// A control character: C0, DEL or C1.
constexpr bool isControlChar(char32_t ch) {
  return ch < 0x20 || (ch >= 0x7F && ch < 0xA0);
}

// The text as it may be printed: control characters (C0, DEL and C1),
// backslashes and bytes that are no UTF-8 as \xNN escapes, every other
// character as it is.
std::string shownText(std::string_view text);

}  // namespace larder

#pragma once
// Code page 437 as the PC shows it: every code is a glyph, 0-31 and 127
// included (☺ ♥ ► ◄ ↑ ↓ ⌂ ...).

#include <cstdint>
#include <string>
#include <string_view>

namespace larder {

// The Unicode character the PC shows for a code.
char32_t cp437ToUnicode(std::uint8_t code);
// The same as UTF-8.
std::string cp437ToUtf8(std::uint8_t code);
// Every byte of a CP437 text as UTF-8 glyphs.
std::string cp437TextToUtf8(std::string_view text);
// A plain ASCII stand-in for terminals without UTF-8 ('+' '-' '|' '#' ...).
char cp437ToAscii(std::uint8_t code);
// The CP437 code of a Unicode character, or -1 when it has none.
int unicodeToCp437(char32_t ch);
// Appends the UTF-8 encoding of a character.
void appendUtf8(std::string& out, char32_t ch);

}  // namespace larder

#pragma once
// The text markup of book sources, both ways. Source text is UTF-8; each
// character stands for the code page 437 byte that shows it. Inside braces:
//   {yellow on blue}, {blink white on red}, {grey}  a colour code (FF, byte)
//   {40*─}, {3*#C4}                               a run (7F, count, byte)
//   {#1F}                                          one byte as it is
//   {}                                             nothing (ends a line that
//                                                  ends in blanks)
//   {{                                             a literal "{"
// Line text knows all four forms; header fields, document lines and other
// plain texts know only {#xx}, {} and {{.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace larder::booktool {

// A fault in source text; the parser adds the file and line.
struct MarkupError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Body line text (without its kind byte) as stored bytes.
std::string encodeLineText(std::string_view source);
// Plain text (header fields, documents) as stored bytes.
std::string encodePlainText(std::string_view source);

// Stored line bytes as markup; encodeLineText gives the same bytes back.
std::string decodeLineText(std::string_view bytes);
// Stored plain bytes as markup; encodePlainText gives the same bytes back.
std::string decodePlainText(std::string_view bytes);

// "yellow on blue", "blink white on red", "grey": the name of a colour byte.
std::string colourName(std::uint8_t colour);
// The colour byte of a name; throws MarkupError for an unknown name.
std::uint8_t parseColour(std::string_view name);

// Text for a terminal: UTF-8 as it is, but every control character (bytes
// 00-1F and 7F, U+0080-U+009F) and every byte that is not UTF-8 written as
// {#xx}, as the source format writes bytes. Names of files and folders, and
// anything else the tool prints that did not come from its own texts, pass
// through it, so nothing from a book or a file name acts on the terminal.
std::string escapeControls(std::string_view text);
// A book's text (code page 437 bytes) for a terminal: the glyph the PC
// shows for each byte, and {#00} for the byte 00, which has none.
std::string shownBookText(std::string_view bytes);
void appendShownBookText(std::string& out, std::string_view bytes);
// A file name in a source ("document NAME"): escapeControls, with "{" as
// "{{" so that readFileName gives the same bytes back.
std::string writeFileName(std::string_view name);
std::string readFileName(std::string_view source);

}  // namespace larder::booktool

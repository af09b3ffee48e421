/*
 * Converts between the book's bytes in code page 437 and UTF-8 text in which braces hold what
 * cannot stand as a character. One parser, encode, reads both kinds of text; line text also allows
 * runs and colours, plain text just bytes, "{}" and "{{". The decoders go the other way. File
 * names have a pair of functions of their own, which leave UTF-8 as it is, and the remaining
 * functions make text for showing, which is not meant to be read back.
 */
#include "markup.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <vector>

#include "base/cp437.h"
#include "base/utf8.h"
#include "bookfile/format.h"

namespace larder::booktool {

namespace {

// The place in the table is the colour's number, so the order matters. The first eight are the
// ones a background can have.
constexpr std::array<std::string_view, 16> kColourNames = {
    "black",    "blue",         "green",    "cyan",      "red",        "magenta",
    "brown",    "grey",         "darkgrey", "lightblue", "lightgreen", "lightcyan",
    "lightred", "lightmagenta", "yellow",   "white"};

// Bytes that are codes inside a body line and so are never written as glyphs.
bool isLineCode(std::uint8_t b) {
  return b == kColourCode || b == kRunCode || b == kTextEnd;
}

// Reads one UTF-8 character at pos and moves pos past it.
char32_t nextChar(std::string_view s, std::size_t& pos) {
  Utf8Char c = decodeUtf8(s.substr(pos));
  // A length of 0 marks bytes that do not decode; going on would leave pos where it is.
  if (c.length == 0) throw MarkupError("the text is not valid UTF-8");
  pos += c.length;
  return c.ch;
}

// A character for a message: as it is, or, for a control character, its
// number, so that nothing acts on the terminal.
std::string charName(char32_t ch) {
  if (isControlChar(ch)) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(ch));
    return std::string(name) + (ch == '\t' ? " (a tab)" : "");
  }
  std::string out = "\"";
  appendUtf8(out, ch);
  return out + "\"";
}

// With lineText set, a character whose byte is a code inside a line is refused, and the message
// gives the "{#xx}" form to write instead.
std::uint8_t byteOfChar(char32_t ch, bool lineText) {
  int code = unicodeToCp437(ch);
  if (code <= 0 && ch == '\t')
    throw MarkupError(
        "the character U+0009 (a tab) is not in code page 437; write blanks, "
        "or {#09} for the byte");
  if (code <= 0)
    throw MarkupError("the character " + charName(ch) +
                      " is not in code page 437; write one the PC shows, or {#xx} for a byte");
  auto b = static_cast<std::uint8_t>(code);
  if (lineText && isLineCode(b)) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "{#%02X}", b);
    throw MarkupError("the character " + charName(ch) + " is a code inside a line; write " + hex +
                      " for the byte itself");
  }
  return b;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// "#xx" at pos (pos on the "#"): the byte, or -1 when it is not that form.
int hexByteAt(std::string_view s, std::size_t pos) {
  // Three characters must be left: "#1F" gives 1 * 16 + 15 = 31, while a "#" near the end gives
  // -1.
  if (pos + 2 >= s.size() || s[pos] != '#') return -1;
  int hi = hexDigit(s[pos + 1]), lo = hexDigit(s[pos + 2]);
  return hi < 0 || lo < 0 ? -1 : hi * 16 + lo;
}

// Copies characters as their bytes until a "{", then lets the next character choose the form. The
// byte form is tested before the lineText check, as it is allowed in both kinds of text.
std::string encode(std::string_view src, bool lineText) {
  std::string out;
  std::size_t pos = 0;
  auto expect = [&](char c) {
    if (pos >= src.size() || src[pos] != c)
      throw MarkupError(std::string("a \"") + c + "\" is missing in braces");
    ++pos;
  };
  while (pos < src.size()) {
    if (src[pos] != '{') {
      out += static_cast<char>(byteOfChar(nextChar(src, pos), lineText));
      continue;
    }
    ++pos;
    if (pos >= src.size()) throw MarkupError("a \"{\" ends the text; write {{ for the character");
    if (src[pos] == '{') {
      out += '{';
      ++pos;
    } else if (src[pos] == '}') {
      // "{}" stands for no byte; closeBlanks writes it after a final blank.
      ++pos;
    } else if (int b = hexByteAt(src, pos); b >= 0) {
      if (b == 0 && lineText) throw MarkupError("the byte 00 cannot stand inside a line");
      out += static_cast<char>(b);
      pos += 3;
      expect('}');
    } else if (!lineText) {
      throw MarkupError("only {#xx}, {} and {{ stand in this text");
    } else if (src[pos] >= '0' && src[pos] <= '9') {
      int count = 0;
      auto [end, ec] = std::from_chars(src.data() + pos, src.data() + src.size(), count);
      pos = static_cast<std::size_t>(end - src.data());
      // The count is stored in one byte. A number too large for an int sets ec and ends here too.
      if (ec != std::errc() || count < 1 || count > 255)
        throw MarkupError("a run counts 1 to 255 characters");
      expect('*');
      if (pos >= src.size()) throw MarkupError("a run names no character");
      // "{5*#41}" is five times the byte 41, but "{5*#}" is five times the character "#", because
      // no two digits follow.
      int ch = hexByteAt(src, pos);
      if (ch > 0 && pos + 3 < src.size() && src[pos + 3] == '}') {
        pos += 3;
      } else {
        // A code byte is accepted here: it stands in the run's third place, which decodeLineText
        // reads as the character to repeat.
        ch = byteOfChar(nextChar(src, pos), false);
      }
      out += static_cast<char>(kRunCode);
      out += static_cast<char>(count);
      out += static_cast<char>(ch);
      expect('}');
    } else {
      std::size_t close = src.find('}', pos);
      if (close == std::string_view::npos) throw MarkupError("a \"}\" is missing");
      out += static_cast<char>(kColourCode);
      out += static_cast<char>(parseColour(src.substr(pos, close - pos)));
      pos = close + 1;
    }
  }
  return out;
}

void appendHex(std::string& out, std::uint8_t b) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "{#%02X}", b);
  out += hex;
}

void appendGlyph(std::string& out, std::uint8_t b) {
  if (b == '{') {
    out += "{{";
  } else {
    appendUtf8(out, cp437ToUnicode(b));
  }
}

// Keeps a text from ending in a blank, which is easily lost or overlooked; encode drops the "{}"
// again.
std::string closeBlanks(std::string out) {
  if (!out.empty() && out.back() == ' ') out += "{}";
  return out;
}

}  // namespace

// Bit 7 is blink, bits 4 to 6 are the background and bits 0 to 3 the colour: 1E is "yellow on
// blue". A black background is left out unless the colour blinks, so 07 is "grey" and 87 is "blink
// grey on black".
std::string colourName(std::uint8_t colour) {
  std::string out = (colour & 0x80) ? "blink " : "";
  out += kColourNames[colour & 0x0F];
  int bg = (colour >> 4) & 0x07;
  if (bg != 0 || (colour & 0x80)) out += std::string(" on ") + std::string(kColourNames[bg]);
  return out;
}

// The reverse of colourName: "blink red on green" gives 80 + 4 + 2 * 16 = A4 in hexadecimal.
// Several blanks between words count as one, and a background not given is black.
std::uint8_t parseColour(std::string_view name) {
  std::vector<std::string_view> words;
  std::size_t pos = 0;
  while (pos < name.size()) {
    std::size_t end = name.find(' ', pos);
    if (end == std::string_view::npos) end = name.size();
    if (end > pos) words.push_back(name.substr(pos, end - pos));
    pos = end + 1;
  }
  // The limit is 16 for a colour and 8 for a background, which has just three bits.
  auto colourIndex = [&](std::string_view w, int limit) {
    for (int i = 0; i < limit; ++i)
      if (kColourNames[static_cast<std::size_t>(i)] == w) return i;
    std::string known;
    for (int i = 0; i < limit; ++i)
      known += std::string(i == 0           ? ""
                           : i + 1 == limit ? " or "
                                            : ", ") +
               std::string(kColourNames[static_cast<std::size_t>(i)]);
    throw MarkupError("\"" + std::string(w) + "\" is not a colour; " +
                      (limit == 8 ? "a background is " : "a colour is ") + known);
  };
  std::size_t i = 0;
  int value = 0;
  if (i < words.size() && words[i] == "blink") {
    value |= 0x80;
    ++i;
  }
  if (i >= words.size()) throw MarkupError("\"" + std::string(name) + "\" is not a colour");
  value |= colourIndex(words[i++], 16);
  if (i < words.size()) {
    // After the colour there must be exactly two more words, "on" and the background.
    if (words[i] != "on" || i + 2 != words.size())
      throw MarkupError("\"" + std::string(name) + "\" is not a colour");
    value |= colourIndex(words[i + 1], 8) << 4;
  }
  return static_cast<std::uint8_t>(value);
}

std::string encodeLineText(std::string_view source) {
  return encode(source, true);
}
std::string encodePlainText(std::string_view source) {
  return encode(source, false);
}

// A colour code takes one byte after it and a run code two. A code cut off by the end of the line
// lacks those bytes and is written in the "{#xx}" form.
std::string decodeLineText(std::string_view bytes) {
  std::string out;
  auto at = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    std::uint8_t b = at(i);
    if (b == kColourCode && i + 1 < bytes.size()) {
      out += "{" + colourName(at(i + 1)) + "}";
      // Skips the byte after the code; the loop's own step passes the code.
      i += 1;
    } else if (b == kRunCode && i + 2 < bytes.size()) {
      out += "{" + std::to_string(at(i + 1)) + "*";
      std::uint8_t ch = at(i + 2);
      if (isLineCode(ch) || ch == 0) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "#%02X", ch);
        out += hex;
      } else {
        appendUtf8(out, cp437ToUnicode(ch));
      }
      out += "}";
      i += 2;
    } else if (isLineCode(b) || b == 0) {
      appendHex(out, b);
    } else {
      appendGlyph(out, b);
    }
  }
  return closeBlanks(out);
}

std::string decodePlainText(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    auto b = static_cast<std::uint8_t>(c);
    // Controls that editors and terminals treat as layout are written as bytes.
    if (b == 0 || b == '\t' || b == '\n' || b == '\r' || b == 0x1A || b == kFieldSeparator ||
        b == kColourCode) {
      appendHex(out, b);
    } else {
      appendGlyph(out, b);
    }
  }
  return closeBlanks(out);
}

namespace {

// The length of the UTF-8 character at pos, or 0 when the bytes there are
// not one (or it is a C1 control).
std::size_t printableUtf8At(std::string_view s, std::size_t pos) {
  Utf8Char c = decodeUtf8(s.substr(pos));
  return isControlChar(c.ch) ? 0 : c.length;
}

}  // namespace

// Moves one byte at a time over what cannot be shown, so a control character of two bytes gives
// two escapes: C2 85 becomes "{#C2}{#85}". A "{" is not doubled, so the result cannot be told
// apart from text that held such an escape already.
std::string escapeControls(std::string_view text) {
  std::string out;
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t n = printableUtf8At(text, pos);
    if (n == 0) {
      appendHex(out, static_cast<std::uint8_t>(text[pos]));
      ++pos;
    } else {
      out.append(text.substr(pos, n));
      pos += n;
    }
  }
  return out;
}

// Control bytes other than zero appear as the glyphs code page 437 has for them.
void appendShownBookText(std::string& out, std::string_view bytes) {
  for (char c : bytes) {
    auto b = static_cast<std::uint8_t>(c);
    if (b >= 0x20 && b < 0x7F)
      out += c;
    else if (b == 0)
      appendHex(out, b);
    else
      appendUtf8(out, cp437ToUnicode(b));
  }
}

std::string shownBookText(std::string_view bytes) {
  std::string out;
  appendShownBookText(out, bytes);
  return out;
}

// A line feed in a name is written as "{#0A}", which keeps each name on one line of the manifest.
std::string writeFileName(std::string_view name) {
  std::string out;
  for (std::size_t pos = 0; pos < name.size();) {
    std::size_t n = printableUtf8At(name, pos);
    if (n == 0) {
      appendHex(out, static_cast<std::uint8_t>(name[pos]));
      ++pos;
    } else {
      out += name[pos] == '{' ? std::string("{{") : std::string(name.substr(pos, n));
      pos += n;
    }
  }
  return out;
}

// Accepts any text: a "{" that begins neither form is copied as it is.
std::string readFileName(std::string_view source) {
  std::string out;
  for (std::size_t pos = 0; pos < source.size();) {
    // Tested first, so that "{{#41}" gives the characters "{#41}" and not the byte.
    if (source.substr(pos, 2) == "{{") {
      out += '{';
      pos += 2;
    } else if (int b = source[pos] == '{' ? hexByteAt(source, pos + 1) : -1;
               b >= 0 && pos + 4 < source.size() && source[pos + 4] == '}') {
      out += static_cast<char>(b);
      pos += 5;
    } else {
      out += source[pos++];
    }
  }
  return out;
}

}  // namespace larder::booktool

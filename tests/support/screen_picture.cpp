/*
 * Turns screen cells into text that a test can compare, and reports where two such texts part.
 * Cells are read one by one, characters going through cp437ToUtf8 and colour bytes becoming hex
 * digits or key letters. samePicture compares the whole strings first and splits them into lines
 * just for its failure message. Nothing here keeps state or changes the screen.
 */
#include "support/screen_picture.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "base/cp437.h"

namespace larder::testing {

namespace {

void trimBlanks(std::string& row) {
  while (!row.empty() && row.back() == ' ') row.pop_back();
}

// The lines of a picture, each without its newline.
std::vector<std::string_view> linesOf(std::string_view picture) {
  std::vector<std::string_view> lines;
  while (!picture.empty()) {
    std::size_t end = picture.find('\n');
    if (end == std::string_view::npos) end = picture.size();
    lines.push_back(picture.substr(0, end));
    // The minimum matters when the last line has no newline: for "ab" end is 2, and removing 3
    // bytes would go past the text.
    picture.remove_prefix(std::min(end + 1, picture.size()));
  }
  // A newline at the end of the text starts no further line, so "a\n" and "a" both give one line.
  return lines;
}

// The number of glyphs in UTF-8 text: every byte but a continuation byte
// starts one, and every glyph of the screen takes one column.
std::size_t glyphs(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// One line of the picture as the message shows it: a mark, its number, and
// the line between bars so that blanks at its end show.
std::string shownLine(char mark, std::size_t number, std::string_view line) {
  char prefix[16];
  std::snprintf(prefix, sizeof prefix, "%c%3zu |", mark, number);
  return std::string(prefix) + std::string(line) + "|\n";
}

// Must agree with the format in shownLine, or the caret lands in the wrong column; it fits line
// numbers up to 999, since %3zu widens beyond that.
constexpr std::size_t kPrefixWidth = 6;  // the mark, three digits, a blank and a bar

}  // namespace

std::string screenRow(const Screen& screen, int r, int from, int to) {
  std::string out;
  for (int c = from; c <= to; ++c) out += cp437ToUtf8(screen.cellChar(r, c));
  return out;
}

std::string screenColours(const Screen& screen, int r, int from, int to) {
  std::string out;
  char hex[3];
  for (int c = from; c <= to; ++c) {
    std::snprintf(hex, sizeof hex, "%02X", screen.cellColour(r, c));
    out += hex;
  }
  return out;
}

std::string screenPicture(const Screen& screen, int fromRow, int toRow) {
  std::string out;
  for (int r = fromRow; r <= toRow; ++r) {
    std::string row = screenRow(screen, r);
    trimBlanks(row);
    out += row + "\n";
  }
  return out;
}

std::string colourPicture(const Screen& screen, const ColourKey& key, int fromRow, int toRow) {
  // With one letter for two colours, different screens could give the same picture; a second
  // letter for one colour would never show, because the search below stops at the first match.
  for (std::size_t i = 0; i < key.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      if (key[i].letter == key[j].letter || key[i].colour == key[j].colour) {
        throw std::invalid_argument("a colour key names each letter and each colour once");
      }
    }
  }
  std::string out;
  for (int r = fromRow; r <= toRow; ++r) {
    std::string row;
    for (int c = 1; c <= Screen::kColumns; ++c) {
      auto named = std::find_if(key.begin(), key.end(), [&](const ColourLetter& l) {
        return l.colour == screen.cellColour(r, c);
      });
      row += named == key.end() ? '?' : named->letter;
    }
    trimBlanks(row);
    out += row + "\n";
  }
  return out;
}

::testing::AssertionResult samePicture(const char* actualExpression, const char* expectedExpression,
                                       std::string_view actual, std::string_view expected) {
  // The empty test comes first because front() needs at least one character.
  if (expected.empty() || expected.front() != '\n') {
    return ::testing::AssertionFailure()
           << expectedExpression
           << " is no picture: write it as a raw string whose first line is empty, R\"(\\n...)\"";
  }
  expected.remove_prefix(1);
  if (actual == expected) return ::testing::AssertionSuccess();

  const std::vector<std::string_view> want = linesOf(expected);
  const std::vector<std::string_view> got = linesOf(actual);
  std::string message = std::string(actualExpression) +
                        " is not the picture expected (lines numbered from 1; - expected, "
                        "+ actual, ^ where they part):\n";
  for (std::size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
    const bool hasWant = i < want.size();
    const bool hasGot = i < got.size();
    if (hasWant && hasGot && want[i] == got[i]) {
      message += shownLine(' ', i + 1, want[i]);
      continue;
    }
    if (hasWant) message += shownLine('-', i + 1, want[i]);
    if (hasGot) message += shownLine('+', i + 1, got[i]);
    if (hasWant && hasGot) {
      // Where ╔ (E2 95 94) is expected and ═ (E2 95 90) is found, the bytes part at the third one,
      // and the second loop steps back two so that the caret points at the whole glyph. When one
      // line is the start of the other, the caret falls under the bar that closes the shorter one.
      std::size_t byte = 0;
      while (byte < want[i].size() && byte < got[i].size() && want[i][byte] == got[i][byte]) ++byte;
      // Back to the first byte of the glyph the lines part in.
      while (byte > 0 && byte < want[i].size() &&
             (static_cast<unsigned char>(want[i][byte]) & 0xC0) == 0x80) {
        --byte;
      }
      message += std::string(kPrefixWidth + glyphs(want[i].substr(0, byte)), ' ') + "^\n";
    }
  }
  // The strings differ if this is reached, so equal lines leave the final newline, which linesOf
  // drops, as the one difference.
  if (want == got) message += "(the pictures differ only in the newline after the last line)\n";
  return ::testing::AssertionFailure() << message;
}

}  // namespace larder::testing

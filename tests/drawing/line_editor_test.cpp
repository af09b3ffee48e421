/*
 * Feeds scripted keys to editLine and checks the text it returns and the field it leaves on the
 * screen. The editor works from the cursor's cell in the current colour, so Field sets both last,
 * after printing its mark. Enter or Esc ends an edit; a script that runs out first throws
 * ScriptEnded and leaves the screen as it was in the middle of typing.
 */
#include "drawing/line_editor.h"

#include <gtest/gtest.h>

#include "console/keys.h"
#include "support/scenario.h"

namespace larder {
namespace {

using testing::Scenario;

// A shade is several bytes in UTF-8, so it is appended as a string; the fill constructor of
// std::string repeats a single byte.
std::string shades(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "▓";
  return s;
}

// The search's field: 40 cells from row 18, column 33, in 11 on 0, with a
// mark in the cell after it that the editor must never touch.
struct Field : Scenario {
  Field() {
    console.moveCursor(18, 73);
    console.printText("#");
    console.moveCursor(18, 33);
    console.setColour(11, 0);
  }
  std::string field() const { return row(18, 33, 72); }
};

struct EditCase {
  std::string what;
  std::vector<Key> keys;
  std::string result;
  std::string shown;  // the field's 40 cells afterwards
};

// One key for each character, control characters included: \r stands for Enter and \b for
// Backspace.
std::vector<Key> typed(std::string_view chars) {
  std::vector<Key> keys;
  for (char c : chars) keys.push_back(Key(1, c));
  return keys;
}

std::vector<Key> operator+(std::vector<Key> a, const std::vector<Key>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// s may hold at most 40 characters: the subtraction is unsigned, so a longer s would give a huge
// count.
std::string padded(const std::string& s) {
  return s + std::string(40 - s.size(), ' ');
}

TEST(LineEditor, TakesATypedLine) {
  const Key left = extendedKey(scan::kLeft);
  const std::vector<EditCase> cases = {
      {"small letters become capitals", typed("egg\r"), "EGG", padded("EGG")},
      {"digits, blanks and punctuation stay", typed("1/2 cup, salt!\r"), "1/2 CUP, SALT!",
       padded("1/2 CUP, SALT!")},
      {"Enter at once", typed("\r"), "", padded("")},
      {"Backspace drops the last character", typed("ab\bc\r"), "AC", padded("AC")},
      {"Left arrow is Backspace", typed("ab") + std::vector<Key>{left} + typed("c\r"), "AC",
       padded("AC")},
      {"Backspace and Left on an empty text do nothing",
       typed("\b") + std::vector<Key>{left} + typed("x\r"), "X", padded("X")},
      {"other keys are ignored",
       typed("a") +
           std::vector<Key>{extendedKey(scan::kRight), extendedKey(scan::kHome),
                            extendedKey(scan::kEnd), extendedKey(scan::kDel), Key(1, '\t'),
                            Key(1, '\x7f'), Key(1, '\x82'), Key(1, '\xe9')} +
           typed("b\r"),
       "AB", padded("AB")},
      {"a full field takes no more", typed(std::string(41, 'x') + "\r"), std::string(40, 'X'),
       std::string(40, 'X')},
      {"Esc gives the single character 27 and leaves what was typed", typed("egg\x1b"), "\x1b",
       padded("EGG")},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.what);
    Field s;
    for (const Key& k : c.keys) s.backend.key(k);
    EXPECT_EQ(editLine(s.console, 40), c.result);
    EXPECT_EQ(s.field(), c.shown);
    EXPECT_EQ(s.colours(18, 33, 72), [] {
      std::string hex;
      for (int i = 0; i < 40; ++i) hex += "0B";
      return hex;
    }());
    // The field ends in column 33 + 39 = 72, so a 41st x that was not refused would overwrite the
    // mark.
    EXPECT_EQ(s.row(18, 73, 73), "#");
    EXPECT_FALSE(s.console.screen().cursorVisible());
    // Column 33 + 40: the cursor ends just after the field, however short the text is.
    EXPECT_EQ(s.console.cursorColumn(), 73);
  }
}

TEST(LineEditor, ShowsTheShadedFieldWhileTyping) {
  Field s;
  s.backend.keys("abc\b");
  // The script has no Enter: after the Backspace the editor waits again and the exception ends it,
  // with two letters and 40 - 2 = 38 shades shown.
  EXPECT_THROW(editLine(s.console, 40), ScriptEnded);
  EXPECT_EQ(s.field(), "AB" + shades(38));
  EXPECT_EQ(s.console.cursorRow(), 18);
  EXPECT_EQ(s.console.cursorColumn(), 35);  // on the first shaded cell
  EXPECT_TRUE(s.console.screen().cursorVisible());
}

}  // namespace
}  // namespace larder

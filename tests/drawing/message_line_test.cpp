/*
 * Checks what stands on row 24, the message row, while the reader waits and once the wait is over.
 * Messages and questions are centred on red with caret marks; an alert adds arrows, two tones and
 * a pause that a key can cut short. Because showAlert and askKey redraw the row before they
 * return, the console's screen no longer holds the alert or question by then, and the tests take
 * it from the last frame presented.
 */
#include "drawing/message_line.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/scenario.h"
#include "support/screen_picture.h"
#include "support/test_helpers.h"

namespace larder {
namespace {

using namespace std::chrono_literals;
using testing::kTick;
using testing::repeat;
using testing::Scenario;
using testing::screenColours;
using testing::screenRow;

// A headless back end that keeps every screen it was asked to show, so that
// a test sees what stood on the screen while the reader waited.
struct CapturingBackend : HeadlessBackend {
  using HeadlessBackend::HeadlessBackend;
  // The base still keeps the latest screen; the copy in frames survives whatever is drawn
  // afterwards.
  void present(const Screen& screen) override {
    HeadlessBackend::present(screen);
    frames.push_back(screen);
  }
  std::vector<Screen> frames;
};

// Members are built in this order, and each needs the one before it: the folder, the back end on
// it, the console on the back end, the reader on the console.
struct Watched {
  testing::TempDir dir;
  CapturingBackend backend{dir.path()};
  Console console{backend, backend.faultyFiles(), backend};
  Reader reader{console};

  // Needs at least one frame. The reference holds until the next present, which may move the
  // vector's contents.
  const Screen& lastShown() const { return backend.frames.back(); }
};

TEST(MessageLine, EmptyMessageLeavesABlankRedRow) {
  Scenario s;
  s.console.moveCursor(24, 1);
  s.console.printText(std::string(80, '#'));
  showMessage(s.console, "");
  EXPECT_EQ(s.text(24), "");
  EXPECT_EQ(s.colours(24), repeat("40", 80));
  EXPECT_EQ(s.console.cursorColumn(), 41);
}

// 81 visible characters start in column 1 and the last wraps to row 25. The first row still in
// place shows that the screen did not scroll.
TEST(MessageLine, AMessageOfEightyOneCharactersLeavesThePageWhereItIs) {
  Scenario s;
  s.console.moveCursor(1, 1);
  s.console.printText("first row of the page");
  showMessage(s.console, std::string(80, 'm') + "^Z^");
  EXPECT_EQ(s.text(1), "first row of the page");
  EXPECT_EQ(s.text(24), std::string(80, 'm'));
  EXPECT_EQ(s.row(25, 1, 1), "Z");
}

struct AlertCase {
  std::string markup;
  int openingArrows;  // first column of the two opening arrows
  int textColumn;
  std::string shown;
};

// The arrows start three columns before the place where the markup, carets included, would be
// centred. The third case has 23 characters with carets and 21 without: arrows from 41 - 11 - 3 =
// 27, text from 41 - 10 = 31, so columns 29 and 30 stay blank.
TEST(Alert, ArrowsPlacedByFullLengthTextByVisibleLength) {
  const std::vector<AlertCase> cases = {
      {"INCORRECT CHOICE", 30, 33, "INCORRECT CHOICE"},
      {"Please select from the key choices below.", 18, 21,
       "Please select from the key choices below."},
      // Carets count for the arrows only: a gap of 1 + 11 - 10 columns.
      {"^Esc^ is not a key here", 27, 31, "Esc is not a key here"},
  };
  for (const AlertCase& c : cases) {
    SCOPED_TRACE(c.markup);
    Watched w;
    showAlert(w.console, c.markup, w.reader.page.pageMessage);
    const Screen& seen = w.lastShown();
    int arrows = c.openingArrows;
    int textEnd = c.textColumn + static_cast<int>(c.shown.size());
    EXPECT_EQ(screenRow(seen, 24, arrows, textEnd + 1),
              "►►" + std::string(c.textColumn - arrows - 2, ' ') + c.shown + "◄◄");
    EXPECT_EQ(screenColours(seen, 24, arrows, arrows + 1), "CCCC");
    EXPECT_EQ(screenColours(seen, 24, textEnd, textEnd + 1), "CCCC");
    EXPECT_EQ(screenRow(seen, 24, 1, arrows - 1), std::string(arrows - 1, ' '));
    EXPECT_EQ(screenRow(seen, 24, textEnd + 2, 80), std::string(79 - textEnd, ' '));
    EXPECT_EQ(screenColours(seen, 24, 1, 1), "40");
  }
}

TEST(Alert, TwoLowTonesThenATwoSecondPauseThenThePageMessage) {
  Watched w;
  w.reader.page.pageMessage = "Press ^A^ now";
  showAlert(w.console, "INCORRECT CHOICE", w.reader.page.pageMessage);
  const auto& tones = w.backend.tones();
  ASSERT_EQ(tones.size(), 2u);
  EXPECT_EQ(tones[0].hertz, 45);
  EXPECT_NEAR(tones[0].seconds, 8 * kTick, 1e-9);
  EXPECT_EQ(tones[1].hertz, 37);
  EXPECT_NEAR(tones[1].startSeconds, 8 * kTick, 1e-6);
  // The pause runs while the second tone sounds.
  EXPECT_NEAR(w.backend.elapsedSeconds(), 8 * kTick + 2, 1e-6);
  Screen now = w.console.screen();
  // 11 visible characters start in column 41 - 5 = 36, which puts the bright A in column 42.
  EXPECT_EQ(screenRow(now, 24, 1, 80), std::string(35, ' ') + "Press A now" + std::string(34, ' '));
  EXPECT_EQ(screenColours(now, 24, 41, 43), "474F47");
}

TEST(Alert, AKeyEndsThePauseAndNeitherItNorEarlierKeysReachTheCaller) {
  Watched w;
  // Had this earlier key survived, it would have ended the pause at once, and the extra 0.5
  // seconds would be missing from the clock.
  w.backend.typeAhead("a");
  w.backend.advance(0.5s).key("x").key("y");
  showAlert(w.console, "INCORRECT CHOICE", w.reader.page.pageMessage);
  EXPECT_NEAR(w.backend.elapsedSeconds(), 8 * kTick + 0.5, 1e-6);
  EXPECT_EQ(screenRow(w.console.screen(), 24, 1, 80), std::string(80, ' '));
  EXPECT_EQ(screenColours(w.console.screen(), 24, 1, 80), repeat("40", 80));
  EXPECT_EQ(w.console.waitKey(), "y");
}

TEST(AskKey, ShowsTheQuestionAndReturnsTheFirstCharacterOfTheKey) {
  // Lower case, upper case and an extended key: askKey passes on the first character as it is and
  // leaves judging it to the caller.
  for (const Key& key : {Key("n"), Key("Y"), extendedKey(scan::kPgDn)}) {
    Watched w;
    // askKey puts the cursor and colours here afterwards; they differ from what drawing on row 24
    // would leave.
    const TextPosition back{.row = 5, .column = 9, .foreground = 7, .background = 1};
    w.console.moveCursor(24, 1);
    w.console.printText("old message");
    w.backend.key(key);
    std::string answer =
        askKey(w.console, "Do you want to leave a BOOKMARK? (^Y^es or ^N^o)", back);
    EXPECT_EQ(answer, key.substr(0, 1));

    const Screen& asked = w.lastShown();
    // 44 visible characters start in column 41 - 22 = 19.
    EXPECT_EQ(screenRow(asked, 24, 19, 62), "Do you want to leave a BOOKMARK? (Yes or No)");
    EXPECT_EQ(screenColours(asked, 24, 53, 55), "4F4747");
    EXPECT_EQ(screenColours(asked, 24, 60, 61), "4F47");
    EXPECT_EQ(screenRow(asked, 24, 1, 18), std::string(18, ' '));
    EXPECT_FALSE(asked.cursorVisible());

    const Screen& after = w.console.screen();
    EXPECT_EQ(screenRow(after, 24, 1, 80), std::string(80, ' '));
    EXPECT_EQ(screenColours(after, 24, 1, 80), repeat("40", 80));
    EXPECT_EQ(after.cursorRow(), 5);
    EXPECT_EQ(after.cursorColumn(), 9);
    EXPECT_FALSE(after.cursorVisible());
    EXPECT_EQ(after.foreground(), 7);
    EXPECT_EQ(after.background(), 1);
  }
}

}  // namespace
}  // namespace larder

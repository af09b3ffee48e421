/*
 * Checks what the reader shows and opens before its page loop. Each test sets up a Scenario with
 * files and timed keys, calls showOpeningScreen or openBook directly, then looks at the screen,
 * the clock, the keys left over and the open file numbers. Failures are caught by error number
 * through errorOf.
 */
#include "reader/opening_screen.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "base/error.h"
#include "bookfile/book_writer.h"
#include "support/book_fixture.h"
#include "support/screen_picture.h"
#include "support/test_helpers.h"

namespace larder {
namespace {

using namespace std::chrono_literals;
using bookwriter::BodyText;
using testing::errorOf;
using testing::Scenario;

// The opening screen's colours: grey and white on blue, yellow on blue, grey.
const testing::ColourKey kColours = {{' ', 0x17}, {'W', 0x1F}, {'Y', 0x1E}, {'.', 0x07}};

bookwriter::Page titlePage() {
  bookwriter::Page p;
  // Colour changes that show nothing carry the first line into record 2.
  BodyText first;
  for (int i = 0; i < 70; ++i) first.colour(0x07);
  first.colour(0x1E).text("THE SOUP BOOK");
  // The row of stars sets no colour and is expected in grey 0x07, so the yellow of the first line
  // must not carry over.
  p.line(first).line("").line(BodyText().run(5, '*'));
  return p;
}

TEST(OpeningScreen, WithoutTitleFileABlueScreenAndTheMinuteLongPause) {
  Scenario s;
  s.backend.typeAhead("z");
  // The key comes at 100 seconds, after the 60-second pause has run out, so it is still there for
  // waitKey below. The z typed ahead must be dropped, or it would cut the pause short.
  s.backend.advance(100s).key("k");
  showOpeningScreen(s.console, s.reader.files, s.reader.layout);
  EXPECT_PICTURE(s.picture(), R"(























                          Press any key to continue.

)");
  EXPECT_PICTURE(s.colourPicture(kColours), R"(























                          WWWWWWWWWWWWWWWWWWWWWWWWWW

)");
  EXPECT_EQ(s.console.screen().border(), 1);
  EXPECT_FALSE(s.console.screen().cursorVisible());
  EXPECT_DOUBLE_EQ(s.backend.elapsedSeconds(), 60);
  EXPECT_EQ(s.console.waitKey(), "k");
}

TEST(OpeningScreen, TitlePageIsDrawnAndAKeyEndsThePause) {
  Scenario s;
  bookwriter::BookBuilder book;
  book.page("p");
  testing::writeBook(s, book, titlePage());
  s.backend.typeAhead("z");
  s.backend.advance(3s).key("k").key("n");
  showOpeningScreen(s.console, s.reader.files, s.reader.layout);
  EXPECT_PICTURE(s.picture(), R"(
THE SOUP BOOK

*****




















                          Press any key to continue.

)");
  EXPECT_PICTURE(s.colourPicture(kColours), R"(
YYYYYYYYYYYYY

.....




















                          WWWWWWWWWWWWWWWWWWWWWWWWWW

)");
  EXPECT_DOUBLE_EQ(s.backend.elapsedSeconds(), 3);
  EXPECT_EQ(s.console.waitKey(), "n") << "the key that ended the pause was used up";
  // File number 2 must be closed again and lines must come from number 1, the one openBook opens.
  EXPECT_FALSE(s.console.isOpen(2));
  EXPECT_EQ(s.reader.files.lineSourceFile, 1);
}

TEST(OpeningScreen, TitleFileFailuresOtherThanAbsenceEndTheProgram) {
  {
    Scenario s;
    // The explicit length of 11 keeps the closing NUL, which a plain C string would lose.
    s.dir.write("LOGO.2", std::string("Hno fields\0", 11));
    EXPECT_EQ(errorOf([&] { showOpeningScreen(s.console, s.reader.files, s.reader.layout); }),
              kIllegalFunctionCall);
  }
  {
    Scenario s;
    s.dir.write("LOGO.2", bookwriter::titleFile(titlePage()));
    // The title file itself is well formed here, so the error can only come from the opening.
    s.backend.faultyFiles().addFault({"LOGO.2", FileOp::kOpenInput, kDiskNotReady});
    EXPECT_EQ(errorOf([&] { showOpeningScreen(s.console, s.reader.files, s.reader.layout); }),
              kDiskNotReady);
  }
}

TEST(OpenBook, OpensTheBookAndReadsTheContentsPage) {
  struct Case {
    std::string bytes22to26;
    int contents;
  };
  for (const Case& c : std::vector<Case>{{"   12", 12}, {"     ", 0}, {" 7   ", 7}}) {
    Scenario s;
    std::string issue =
        "Title           "
        "    1" +
        c.bytes22to26;
    // The heading is 16 + 5 + 5 = 26 bytes; padding to 128 puts the title page's bytes right
    // behind it.
    issue.resize(128, ' ');
    s.dir.write("ISSUE", issue + bookwriter::titleFile(titlePage()));
    // White on blue with border 1 differs from the expected 07 and border 4, so the checks below
    // prove a reset.
    s.console.setColour(15, 1, 1);
    s.console.printText("before");
    s.reader.nav.contentsPage = openBook(s.console);
    EXPECT_EQ(s.reader.nav.contentsPage, c.contents) << '"' << c.bytes22to26 << '"';
    EXPECT_TRUE(s.console.isOpen(1));
    EXPECT_PICTURE(s.picture(), testing::kBlankScreen);
    EXPECT_EQ(s.colours(1, 1, 2), "0707");
    EXPECT_EQ(s.console.screen().border(), 4);
  }
  Scenario s;
  // The 21 spaces put 99999 in bytes 22 to 26, where the contents page number is read.
  s.dir.write("ISSUE", std::string(21, ' ') + "99999");
  EXPECT_EQ(errorOf([&] { s.reader.nav.contentsPage = openBook(s.console); }), kOverflow);
}

}  // namespace
}  // namespace larder

// Choosing the first page from BOOKMARK: read, delete, and the resume
// question.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/error.h"
#include "bookfile/format.h"
#include "console/keys.h"
#include "reader/bookmark.h"
#include "support/scenario.h"
#include "support/screen_picture.h"
#include "support/test_helpers.h"

namespace larder {
namespace {

using testing::errorOf;
using testing::Scenario;

const std::string kQuestion = "Resume at bookmark, or start from beginning? (R or S)";

// An absent answer also means that the question must not appear. The last two fields are what
// chooseFirstPage returns and the page it leaves in the navigation state.
struct StartCase {
  const char* name;
  std::optional<std::string> file;  // BOOKMARK's bytes, or no file
  std::optional<Key> answer;        // the key for the question, or none asked
  bool fromBeginning;
  int page;
};

// A book of 130 records whose pages begin at records 2, 33, 57 and 120; the
// other records begin with anything but "H". A bookmark resumes only at one
// of those pages.
void writePagedBook(const Scenario& s) {
  std::string bytes(130 * kRecordLength, ' ');
  // Records count from 1, so record 57 starts at byte 56 * kRecordLength.
  for (int record : {2, 33, 57, 120}) bytes[(record - 1) * kRecordLength] = 'H';
  // A small "h" must not pass for a page start; the case that resumes at 58 depends on it.
  bytes[(58 - 1) * kRecordLength] = 'h';
  s.dir.write("ISSUE", bytes);
}

class FirstPage : public ::testing::TestWithParam<StartCase> {};

TEST_P(FirstPage, ReadsDeletesAndAsks) {
  const StartCase& c = GetParam();
  Scenario s;
  writePagedBook(s);
  if (c.file) s.dir.write("BOOKMARK", *c.file);
  if (c.answer) s.backend.key(*c.answer);

  // With no answer scripted, a question would end the script.
  bool fromBeginning = chooseFirstPage(s.reader);

  EXPECT_EQ(fromBeginning, c.fromBeginning);
  EXPECT_EQ(s.reader.nav.currentPage, c.page);
  // The bookmark is used up whatever the answer, even when its number leads to no page.
  EXPECT_FALSE(s.dir.exists("BOOKMARK"));
  // The question stays on row 12 after it is answered, so the text there shows whether it was
  // asked. The check works both ways: a missing question fails as much as an unwanted one.
  EXPECT_EQ(s.text(12).find(kQuestion) != std::string::npos, c.answer.has_value());
  EXPECT_TRUE(s.backend.scriptDone());
}

// The sign decides whether the reader is asked. "-57" goes straight to page 57, while " 57 " waits
// for R, and any other key starts at page 2. The page is checked only after that: " 0 " and
// "40000" still bring up the question, and R then falls back to page 2. A negative number gets the
// same check, so "-34" starts at page 2 because record 34 does not begin with "H".
INSTANTIATE_TEST_SUITE_P(
    Bookmarks, FirstPage,
    ::testing::Values(
        StartCase{"NoFile", std::nullopt, std::nullopt, true, 2},
        StartCase{"ResumeWithSmallR", " 57 \r\n\x1a", ordinaryKey('r'), false, 57},
        StartCase{"ResumeWithCapitalR", " 57 \r\n\x1a", ordinaryKey('R'), false, 57},
        StartCase{"StartWithS", " 57 \r\n\x1a", ordinaryKey('S'), true, 2},
        StartCase{"StartWithEnter", " 57 \r\n\x1a", ordinaryKey(ascii::kEnter), true, 2},
        StartCase{"StartWithArrow", " 57 \r\n\x1a", extendedKey(scan::kDown), true, 2},
        StartCase{"NegativeResumesAtOnce", "-57 \r\n\x1a", std::nullopt, false, 57},
        StartCase{"NumberEndsAtComma", "  120,7\r\n", ordinaryKey('r'), false, 120},
        StartCase{"NumberEndsAtBlank", "120 7\r\n", ordinaryKey('r'), false, 120},
        StartCase{"BlankLinesBeforeTheNumber", "\r\n   \r\n 33\r\n", ordinaryKey('r'), false, 33},
        // No book has a page below 2: such a resume starts from the beginning.
        StartCase{"ZeroAnsweredR", " 0 \r\n\x1a", ordinaryKey('r'), true, 2},
        StartCase{"EmptyAnsweredR", "", ordinaryKey('R'), true, 2},
        StartCase{"NoNumberAnsweredR", "page\r\n", ordinaryKey('r'), true, 2},
        StartCase{"OutOfRangeAnsweredR", "40000\r\n", ordinaryKey('r'), true, 2},
        StartCase{"NegativeOneIsNoPage", "-1\r\n", std::nullopt, true, 2},
        // Nor has it a page that does not begin at a page's first record.
        StartCase{"InsideAPageAnsweredR", " 58 \r\n\x1a", ordinaryKey('r'), true, 2},
        StartCase{"NegativeInsideAPage", "-34\r\n", std::nullopt, true, 2},
        StartCase{"PastTheEndAnsweredR", " 578 \r\n\x1a", ordinaryKey('r'), true, 2},
        StartCase{"RightAfterTheEndAnsweredR", " 131 \r\n\x1a", ordinaryKey('r'), true, 2},
        StartCase{"LastAddressableAnsweredR", "32767\r\n", ordinaryKey('r'), true, 2},
        StartCase{"NegativeLowestIsNoPage", "-32768\r\n", std::nullopt, true, 2},
        StartCase{"LastPageAnsweredR", " 120 \r\n\x1a", ordinaryKey('r'), false, 120}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FirstPageQuestion, IsAskedOnACleanScreenInTheStartColours) {
  Scenario s;
  s.dir.write("BOOKMARK", " 57 \r\n\x1a");
  s.console.setColour(15, 1, 1);
  s.console.printText("left over");
  // Were this key taken as the answer, the scripted 's' would never be needed.
  s.backend.typeAhead(ordinaryKey('r'));  // typed before the question: discarded
  s.backend.key(ordinaryKey('s'));
  EXPECT_TRUE(chooseFirstPage(s.reader));

  EXPECT_PICTURE(s.picture(), R"(











            Resume at bookmark, or start from beginning? (R or S)













)");
  EXPECT_EQ(s.colours(12, 13, 14), "1F1F");
  // The cell that held the old text is blank but keeps white on blue: the screen is cleared in the
  // colours already set, not in default ones.
  EXPECT_EQ(s.colours(1, 1, 1), "1F");
}

TEST(FirstPageFaults, AnUnopenableBookmarkStartsFromTheBeginningAndStays) {
  Scenario s;
  s.dir.write("BOOKMARK", " 57 \r\n\x1a");
  s.backend.faultyFiles().addFault({"BOOKMARK", FileOp::kOpenInput, kDiskNotReady});
  EXPECT_TRUE(chooseFirstPage(s.reader));
  EXPECT_EQ(s.reader.nav.currentPage, 2);
  // A bookmark that could not be read is not deleted either, so it is still there for a later
  // start.
  EXPECT_TRUE(s.dir.exists("BOOKMARK"));
}

TEST(FirstPageFaults, ReadOnlyMediumShowsTheNoticeThenOffersTheBookmark) {
  const std::string notice =
      "   Please remove write protect tab from the disk.  Press any key to continue";
  {
    Scenario s;
    s.dir.write("BOOKMARK", " 57 \r\n\x1a");
    s.backend.faultyFiles().addFault({"BOOKMARK", FileOp::kRemove, kDiskWriteProtect});
    // No key is scripted, so the wait at the notice ends the script and leaves the notice on
    // screen to be checked.
    EXPECT_THROW(chooseFirstPage(s.reader), ScriptEnded);
    EXPECT_EQ(s.text(25), notice);
  }
  Scenario s;
  s.dir.write("BOOKMARK", " 57 \r\n\x1a");
  s.backend.faultyFiles().addFault({"BOOKMARK", FileOp::kRemove, kDiskWriteProtect});
  writePagedBook(s);
  // A key typed ahead dismisses the notice at once.
  s.backend.typeAhead(ordinaryKey('x'));
  // This key has to be scripted, not typed ahead, because the question discards waiting keys while
  // the notice accepts them. One key at the notice is enough: the program goes on to the question
  // with the file still in place.
  s.backend.key(ordinaryKey('r'));
  EXPECT_FALSE(chooseFirstPage(s.reader));
  EXPECT_EQ(s.reader.nav.currentPage, 57);
  EXPECT_TRUE(s.dir.exists("BOOKMARK"));
  // Index 12 is column 13, the column where the clean screen test finds the question.
  EXPECT_EQ(s.text(12).find(kQuestion), 12u);
  EXPECT_EQ(s.text(25), "");
}

TEST(FirstPageFaults, OtherFailuresToDeleteEndTheProgram) {
  Scenario s;
  s.dir.write("BOOKMARK", " 57 \r\n\x1a");
  s.backend.faultyFiles().addFault({"BOOKMARK", FileOp::kRemove, kDiskMediaError});
  // Only write protection brings up the notice; a media error is passed on to the caller without
  // waiting for a key.
  EXPECT_EQ(errorOf([&] { chooseFirstPage(s.reader); }), kDiskMediaError);
}

}  // namespace
}  // namespace larder

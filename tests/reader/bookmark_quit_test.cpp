// Quitting: the bookmark question, BOOKMARK's exact bytes, and the retry
// on a write-protected diskette.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/error.h"
#include "console/keys.h"
#include "reader/bookmark.h"
#include "state/program_end.h"
#include "support/scenario.h"
#include "support/screen_picture.h"
#include "support/test_helpers.h"

namespace larder {
namespace {

using testing::errorOf;
using testing::Scenario;

const std::string kNotice =
    "   Please remove write protect tab from the disk.  Press any key to continue";

// Quits with the page shown and returns how the program ended.
ProgramEnd quit(Scenario& s, int page) {
  s.reader.nav.currentPage = page;
  try {
    quitReader(s.reader);
  } catch (const ProgramEnd& end) {
    return end;
  }
  ADD_FAILURE() << "quitReader came back";
  return {};
}

// Files in the folder other than the ones named, such as a temporary file
// left behind.
std::vector<std::string> strayFiles(const Scenario& s, const std::vector<std::string>& known) {
  std::vector<std::string> stray;
  for (const auto& entry : std::filesystem::directory_iterator(s.dir.path())) {
    std::string name = entry.path().filename().string();
    if (std::find(known.begin(), known.end(), name) == known.end()) stray.push_back(name);
  }
  return stray;
}

struct AnswerCase {
  const char* name;
  Key answer;
  bool leavesBookmark;
};

class QuitAnswers : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(QuitAnswers, OnlyNoLeavesNoBookmark) {
  const AnswerCase& c = GetParam();
  Scenario s;
  s.dir.write("BOOK", std::string(128, ' '));
  s.console.openRecords(1, "BOOK");  // stands for the open book; closed on the way out
  s.backend.key(c.answer);

  ProgramEnd end = quit(s, 57);

  EXPECT_EQ(end.status, 0);
  EXPECT_EQ(end.report, "");
  EXPECT_EQ(s.dir.exists("BOOKMARK"), c.leavesBookmark);
  if (c.leavesBookmark) {
    EXPECT_EQ(s.dir.read("BOOKMARK"), std::string(" 57 \r\n\x1a"));
  }
  // The screen is left clear, white on black.
  EXPECT_PICTURE(s.picture(), testing::kBlankScreen);
  EXPECT_EQ(s.colours(1, 1, 2), "0707");
  EXPECT_EQ(s.colours(25, 79, 80), "0707");
}

INSTANTIATE_TEST_SUITE_P(Answers, QuitAnswers,
                         ::testing::Values(AnswerCase{"SmallN", ordinaryKey('n'), false},
                                           AnswerCase{"CapitalN", ordinaryKey('N'), false},
                                           AnswerCase{"Y", ordinaryKey('Y'), true},
                                           AnswerCase{"Enter", ordinaryKey(ascii::kEnter), true},
                                           AnswerCase{"Esc", ordinaryKey(ascii::kEsc), true},
                                           AnswerCase{"Arrow", extendedKey(scan::kUp), true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(QuitBookmark, ByteFormOfThePageNumber) {
  struct Case {
    int page;
    std::string bytes;
  };
  for (const Case& c : std::vector<Case>{
           {57, {32, 53, 55, 32, 13, 10, 26}}, {2, " 2 \r\n\x1a"}, {32767, " 32767 \r\n\x1a"}}) {
    Scenario s;
    s.dir.write("BOOKMARK", "-999 old bookmark\r\n");
    s.backend.key(ordinaryKey('y'));
    quit(s, c.page);
    EXPECT_EQ(s.dir.read("BOOKMARK"), c.bytes) << c.page;
    EXPECT_EQ(strayFiles(s, {"BOOKMARK"}), std::vector<std::string>{});
  }
}

TEST(QuitBookmark, QuestionIsShownOnTheMessageLine) {
  Scenario s;
  EXPECT_THROW(quit(s, 57), ScriptEnded);
  EXPECT_NE(s.text(24).find("Do you want to leave a BOOKMARK? (Yes or No)"), std::string::npos);
}

TEST(QuitBookmark, WriteProtectedDiskShowsTheNoticeAndRetriesUntilItWrites) {
  {
    Scenario s;
    s.backend.faultyFiles().addFault({"BOOKMARK", FileOp::kCreate, kDiskWriteProtect, 1});
    s.backend.key(ordinaryKey('y'));
    EXPECT_THROW(quit(s, 57), ScriptEnded);
    EXPECT_EQ(s.text(25), kNotice);
    EXPECT_FALSE(s.dir.exists("BOOKMARK"));
  }
  Scenario s;
  s.dir.write("BOOK", std::string(128, ' '));
  s.console.openRecords(1, "BOOK");
  s.backend.faultyFiles().addFault({"BOOKMARK", FileOp::kCreate, kDiskWriteProtect, 2});
  s.backend.key(ordinaryKey('y')).key(ordinaryKey('x')).key(ordinaryKey('x'));
  ProgramEnd end = quit(s, 57);
  EXPECT_EQ(end.status, 0);
  EXPECT_EQ(s.dir.read("BOOKMARK"), " 57 \r\n\x1a");
  EXPECT_TRUE(s.backend.scriptDone());
}

// A folder that stays read-only would bring the notice back after every key,
// so Esc there gives up the bookmark: the program ends as after "N", and an
// old BOOKMARK stays as it was.
TEST(QuitBookmark, EscAtTheWriteProtectNoticeGivesUpTheBookmark) {
  Scenario s;
  s.dir.write("BOOKMARK", " 12 \r\n\x1a");
  s.backend.faultyFiles().addFault({"BOOKMARK", FileOp::kCreate, kDiskWriteProtect});
  s.backend.key(ordinaryKey('y')).key(ordinaryKey('x')).key(ordinaryKey(ascii::kEsc));
  ProgramEnd end = quit(s, 57);
  EXPECT_EQ(end.status, 0);
  EXPECT_EQ(end.report, "");
  EXPECT_TRUE(s.backend.scriptDone());
  EXPECT_EQ(s.dir.read("BOOKMARK"), " 12 \r\n\x1a");
  EXPECT_PICTURE(s.picture(), testing::kBlankScreen);
  EXPECT_EQ(s.colours(25, 1, 1), "07");
}

// A failure part way through the write leaves the old bookmark whole and no
// temporary file; the program ends with the failure's report.
TEST(QuitBookmark, FailurePartWayLeavesTheOldFileWhole) {
  struct Case {
    FileOp op;
    int error;
  };
  for (const Case& c : std::vector<Case>{{FileOp::kWrite, kDiskFull},
                                         {FileOp::kWrite, kDiskWriteProtect},
                                         {FileOp::kCommit, kDiskFull},
                                         {FileOp::kCreate, kDiskNotReady}}) {
    Scenario s;
    s.dir.write("BOOKMARK", " 12 \r\n\x1a");
    s.backend.faultyFiles().addFault({"BOOKMARK", c.op, c.error, 1});
    s.backend.key(ordinaryKey('y'));
    bool retried = c.error == kDiskWriteProtect;
    if (retried) s.backend.key(ordinaryKey('x'));
    if (retried) {
      quit(s, 57);
      EXPECT_EQ(s.dir.read("BOOKMARK"), " 57 \r\n\x1a");
    } else {
      EXPECT_EQ(errorOf([&] { quit(s, 57); }), c.error);
      EXPECT_EQ(s.dir.read("BOOKMARK"), " 12 \r\n\x1a") << c.error;
      // Closing everything on the way out finishes nothing half written.
      s.console.closeAll();
      EXPECT_EQ(s.dir.read("BOOKMARK"), " 12 \r\n\x1a") << c.error;
    }
    EXPECT_EQ(strayFiles(s, {"BOOKMARK"}), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace larder

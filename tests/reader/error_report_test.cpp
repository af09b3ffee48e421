// The error report: the failures no operation recovers from end the program
// with their report text on a new line and every file closed.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "base/error.h"
#include "console/keys.h"
#include "reader/startup.h"
#include "support/scenario.h"
#include "support/screen_picture.h"

namespace larder {
namespace {

using testing::Scenario;

struct ReportCase {
  int number;
  const char* report;
};

class ErrorReport : public ::testing::TestWithParam<ReportCase> {};

// A failure of the book's presence check, the first file operation of a run.
TEST_P(ErrorReport, EndsTheRunWithTheTextOfTheError) {
  const ReportCase& c = GetParam();
  Scenario s;
  s.dir.write("ISSUE", std::string(256, ' '));
  s.dir.write("BOOKMARK", " 57 \r\n\x1a");
  s.backend.faultyFiles().addFault({"ISSUE", FileOp::kExists, c.number});
  // The write-protect and printer notices on row 25 wait for a key; the
  // report then follows on the next line, below them.
  bool notice = c.number == kDiskWriteProtect || isPrinterError(c.number);
  if (notice) s.backend.key(ordinaryKey('x'));

  ProgramEnd end = runReader(s.console);

  EXPECT_EQ(end.status, 1);
  EXPECT_EQ(end.report, c.report);
  std::string expected = notice ? std::string(24, '\n') + c.report + "\n"
                                : std::string(c.report) + "\n" + std::string(24, '\n');
  EXPECT_EQ(s.picture(), expected);
  EXPECT_TRUE(s.backend.scriptDone());
  // Nothing of the bookmark was touched.
  EXPECT_EQ(s.dir.read("BOOKMARK"), " 57 \r\n\x1a");
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, ErrorReport,
    ::testing::Values(ReportCase{5, "Illegal function call"}, ReportCase{6, "Overflow"},
                      ReportCase{7, "Out of memory"}, ReportCase{14, "Out of string space"},
                      ReportCase{24, "Device Timeout"}, ReportCase{25, "Device Fault"},
                      ReportCase{27, "Out of Paper"}, ReportCase{53, "File not found"},
                      ReportCase{57, "Device I/O Error"}, ReportCase{61, "Disk full"},
                      ReportCase{62, "Input past end"}, ReportCase{63, "Bad record number"},
                      ReportCase{64, "Bad file name"}, ReportCase{68, "Device Unavailable"},
                      ReportCase{70, "Disk Write Protect"}, ReportCase{71, "Disk not Ready"},
                      ReportCase{72, "Disk Media Error"}),
    [](const auto& info) { return std::to_string(info.param.number); });

TEST(ErrorReport, AMissingBookEndsOnACleanScreenWithoutTouchingTheBookmark) {
  Scenario s;
  s.dir.write("BOOKMARK", " 57 \r\n\x1a");
  s.console.printText("left over from before");

  ProgramEnd end = runReader(s.console);

  EXPECT_EQ(end.status, 1);
  EXPECT_EQ(end.report, "File not found");
  EXPECT_PICTURE(s.picture(), R"(
File not found
























)");
  EXPECT_EQ(s.dir.read("BOOKMARK"), " 57 \r\n\x1a");
}

// A book file that is no regular file (a FIFO would block the opening for
// ever) is a bad file name, reported at once.
TEST(ErrorReport, ABookFileThatIsNoRegularFileIsABadFileName) {
  for (const char* name : {"ISSUE", "LOGO.2"}) {
    for (bool fifo : {true, false}) {
      SCOPED_TRACE(std::string(name) + (fifo ? " as a FIFO" : " as a folder"));
      Scenario s;
      s.dir.write("ISSUE", std::string(256, ' '));
      std::filesystem::remove(s.dir.path() / name);
      if (fifo) {
        ASSERT_EQ(::mkfifo((s.dir.path() / name).c_str(), 0600), 0);
      } else {
        std::filesystem::create_directory(s.dir.path() / name);
      }
      // The opening screen's key, before the book is opened.
      s.backend.key(ordinaryKey('x'));
      ProgramEnd end = runReader(s.console);
      EXPECT_EQ(end.status, 1);
      EXPECT_EQ(end.report, "Bad file name");
    }
  }
}

}  // namespace
}  // namespace larder

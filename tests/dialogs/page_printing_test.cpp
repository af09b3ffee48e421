/*
 * Prints the screen as a page of 22 rows of 80 characters to a scripted printer and checks the job
 * that arrives. The fixture fills the screen from a table of rows, and the same table gives the
 * job expected back. The failure tests arm a printer fault, script the keys that answer the
 * notice, and check what was printed or what the screen shows. After each of those failures the
 * printer width must be 80.
 */
#include "dialogs/page_printing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/error.h"
#include "console/keys.h"
#include "support/scenario.h"
#include "support/test_helpers.h"

namespace larder {
namespace {

using testing::errorOf;
using testing::Scenario;

const std::string kEsc = ordinaryKey(ascii::kEsc);
const std::string kNotice = "             Please ready the printer.  Press any key to continue.";

// Splits a printout into its lines, checking that each ends in CR LF.
std::vector<std::string> printedLines(const std::string& job) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < job.size()) {
    std::size_t end = job.find("\r\n", start);
    EXPECT_NE(end, std::string::npos) << "a line without its CR LF";
    // The check above does not stop the loop. Without this break, npos + 2 would wrap to 1 and the
    // scan would start over without end.
    if (end == std::string::npos) break;
    lines.push_back(job.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

struct RowCase {
  const char* what;
  int row;
  std::vector<std::uint8_t> codes;  // from column 1; the rest of the row is blank
  std::string printed;              // the first characters of the printed line
};

class PagePrinting : public ::testing::Test {
 protected:
  void SetUp() override {
    // Rows 1, 24 and 25 are never printed.
    for (int column = 1; column <= 80; ++column) {
      // An X in the job would show that a row too many was printed, since no printed row holds
      // one.
      for (int row : {1, 24, 25}) s.console.screen().putCell(row, column, Cell{'X', 0x47});
    }
    for (const RowCase& c : cases) {
      for (std::size_t i = 0; i < c.codes.size(); ++i) {
        s.console.screen().putCell(c.row, static_cast<int>(i) + 1, Cell{c.codes[i], 0x1E});
      }
    }
  }

  std::string expectedJob() const {
    std::string job;
    for (int row = 2; row <= 23; ++row) {
      std::string line(80, ' ');
      for (const RowCase& c : cases) {
        if (c.row == row) line.replace(0, c.printed.size(), c.printed);
      }
      job += line + "\r\n";
    }
    return job;
  }

  Scenario s;
  // Codes 32 to 126 are expected as themselves and the rest as '*': in row 5, 126, 32 and 33 stay,
  // while 127, 31, 0, 255 and 128 turn into stars.
  const std::vector<RowCase> cases = {
      {"double line", 2, std::vector<std::uint8_t>(80, 205), std::string(80, '*')},
      {"plain text", 4, {'S', 'o', 'u', 'p', ' ', '2', '5', '0', 'g'}, "Soup 250g"},
      {"edges of ASCII", 5, {126, 32, 127, 31, 0, 33, 255, 128}, "~ ***!**"},
      {"last row", 23, {'e', 'n', 'd'}, "end"},
  };
};

TEST_F(PagePrinting, SendsRowsTwoToTwentyThreeAsEightyAsciiCharactersEach) {
  printScreenPage(s.console);

  ASSERT_EQ(s.backend.printJobs().size(), 1u);
  const std::string& job = s.backend.printJobs()[0];
  // 22 rows of 80 characters and a CR LF make 22 * 82 = 1804 bytes.
  EXPECT_EQ(job.size(), 1804u);
  std::vector<std::string> lines = printedLines(job);
  ASSERT_EQ(lines.size(), 22u);
  for (const RowCase& c : cases) {
    EXPECT_EQ(lines[static_cast<std::size_t>(c.row - 2)].substr(0, c.printed.size()), c.printed)
        << c.what;
  }
  EXPECT_EQ(lines[1], std::string(80, ' ')) << "a blank row is printed, not left out";
  EXPECT_EQ(job, expectedJob());
  EXPECT_EQ(s.console.printerWidthNow(), 80);
}

TEST_F(PagePrinting, LeavesTheScreenAsItWas) {
  std::string before = s.picture();
  printScreenPage(s.console);
  EXPECT_EQ(s.picture(), before);
}

TEST_F(PagePrinting, NoPrinterShowsTheNoticeOnRowTwentyFive) {
  // No key is scripted, so the wait at the notice ends in ScriptEnded and leaves the notice on the
  // screen to be read.
  s.backend.failPrinter(kDeviceUnavailable);
  EXPECT_THROW(printScreenPage(s.console), ScriptEnded);
  EXPECT_EQ(s.row(25, 1, kNotice.size()), kNotice);
  EXPECT_EQ(s.colours(25, 1, 1), "47");
  EXPECT_EQ(s.console.printerWidthNow(), 80);
}

TEST_F(PagePrinting, AKeyAtTheNoticePrintsThePageAgainFromItsFirstRow) {
  for (int error : {kDeviceTimeout, kDeviceFault, kOutOfPaper, kDeviceUnavailable}) {
    Scenario t;
    for (int column = 1; column <= 80; ++column) t.console.screen().putCell(2, column, {205, 7});
    // Ten lines make 820 bytes and eleven 902, so the fault strikes inside the page; it strikes
    // once, and the second attempt gets through.
    t.backend.failPrinter(error, /*afterBytes=*/900, /*times=*/1);
    t.backend.key(" ");
    printScreenPage(t.console);

    ASSERT_EQ(t.backend.printJobs().size(), 1u) << error;
    const std::string& job = t.backend.printJobs()[0];
    EXPECT_EQ(job.size(), 1804u) << error;
    EXPECT_EQ(job.substr(0, 82), std::string(80, '*') + "\r\n") << error;
    EXPECT_EQ(t.console.printerWidthNow(), 80) << error;
    EXPECT_TRUE(t.backend.scriptDone());
  }
}

TEST_F(PagePrinting, EveryKeyButEscTriesAgainAndEscGivesUp) {
  s.backend.failPrinter(kDeviceUnavailable);
  // Three keys try again and meet the same fault, the fourth gives up: four attempts and four
  // notices.
  s.backend.key("x").key(extendedKey(scan::kF8)).key(" ").key(kEsc);
  std::vector<std::string> before;
  for (int row = 1; row <= 24; ++row) before.push_back(s.row(row));
  printScreenPage(s.console);

  EXPECT_TRUE(s.backend.scriptDone()) << "one notice for each key, none after Esc";
  EXPECT_TRUE(s.backend.printJobs().empty());
  EXPECT_EQ(s.console.printerWidthNow(), 80);
  for (int row = 1; row <= 24; ++row) EXPECT_EQ(s.row(row), before[row - 1]) << row;
  EXPECT_EQ(s.row(25, 1, 78), std::string(78, ' ')) << "the notice is gone";
}

TEST_F(PagePrinting, AFaultThatIsNoPrinterFailureIsNotTakenForOne) {
  s.backend.failPrinter(kDeviceIOError, 100, 1);
  EXPECT_EQ(errorOf([&] { printScreenPage(s.console); }), kDeviceIOError)
      << "the fault was swallowed";
  // The X's from SetUp are still there, so no notice was drawn over them.
  EXPECT_EQ(s.text(25), std::string(80, 'X'));
  EXPECT_EQ(s.console.printerWidthNow(), 80);
}

}  // namespace
}  // namespace larder

#include "dialogs/document_printing.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "base/error.h"
#include "console/keys.h"
#include "dialogs/viewer_window.h"
#include "support/scenario.h"
#include "support/test_helpers.h"

namespace larder {
namespace {

using testing::errorOf;
using testing::Scenario;

const Key kEsc = ordinaryKey(ascii::kEsc);
const Key kSpace = ordinaryKey(' ');
const std::string kNotice = "             Please ready the printer.  Press any key to continue.";

// What a printout should hold, piece by piece.
std::string blanks(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "\r\n";
  return text;
}
std::string lines(int from, int to) {
  std::string text;
  for (int i = from; i <= to; ++i) text += "L" + std::to_string(i) + "\r\n";
  return text;
}

// A text as the message line centres it, padded to 80 columns.
std::string centred(const std::string& text) {
  std::string row = std::string(40 - text.size() / 2, ' ') + text;
  return row + std::string(80 - row.size(), ' ');
}

class DocumentPrinting : public ::testing::Test {
 protected:
  // A document of lines "L1" to "Ln", as the viewer holds it.
  void document(int n) { s.reader.viewer.docLines = testing::textDocument(lines(1, n)); }
  std::string job(std::size_t i = 0) const {
    return i < s.backend.printJobs().size() ? s.backend.printJobs()[i] : "<no job>";
  }

  Scenario s;
};

struct SheetCase {
  const char* what;
  int lineCount;
  int countBefore;  // lines already on the sheet from an earlier printout
  std::string printed;
};

void PrintTo(const SheetCase& c, std::ostream* os) {
  *os << c.what;
}

class Sheets : public DocumentPrinting, public ::testing::WithParamInterface<SheetCase> {};

TEST_P(Sheets, LinesGoOnSheetsOfSixtySixWithATopMargin) {
  const SheetCase& c = GetParam();
  document(c.lineCount);
  s.reader.viewer.printerLineCount = c.countBefore;
  s.backend.key(kSpace);
  printDocument(s.console, s.reader.viewer);

  ASSERT_EQ(s.backend.printJobs().size(), 1u) << "one printout, one job";
  EXPECT_EQ(job(), c.printed);
  EXPECT_EQ(s.reader.viewer.printerLineCount, 0)
      << "a printout that runs to its end finishes its sheet";
  EXPECT_EQ(s.console.printerWidthNow(), 80);
}

INSTANTIATE_TEST_SUITE_P(
    DocumentPrinting, Sheets,
    ::testing::Values(
        SheetCase{"FiftySevenLinesFillOneSheet", 57, 0, blanks(5) + lines(1, 57) + blanks(4)},
        SheetCase{"TheFiftyEighthLineStartsASecondSheet", 58, 0,
                  blanks(5) + lines(1, 57) + blanks(4) + blanks(5) + lines(58, 58) + blanks(60)},
        SheetCase{"AnEmptyDocumentGivesOneBlankSheet", 0, 0, blanks(5) + blanks(61)},
        SheetCase{"ACountLeftOverBreaksTheSheetEarlier", 57, 8,
                  blanks(5) + lines(1, 49) + blanks(4) + blanks(5) + lines(50, 57) + blanks(53)},
        SheetCase{"ACountPastTheSheetEndSendsNoEmptyLinesAtTheBreak", 57, 62,
                  blanks(5) + blanks(5) + lines(1, 57) + blanks(4)}),
    [](const ::testing::TestParamInfo<SheetCase>& info) { return info.param.what; });

TEST_F(DocumentPrinting, AsksFirstAndEscThereSendsNothing) {
  document(5);
  s.reader.viewer.printerLineCount = 7;
  EXPECT_THROW(printDocument(s.console, s.reader.viewer), ScriptEnded);
  EXPECT_EQ(s.text(24), "         Ready the printer and press SPACEBAR to print.  ESC will abort.");

  s.backend.typeAhead(kSpace);  // typed before the question: discarded
  s.backend.key(kEsc);
  printDocument(s.console, s.reader.viewer);
  EXPECT_TRUE(s.backend.printJobs().empty());
  EXPECT_EQ(s.reader.viewer.pressedKey, kEsc) << "the viewer sees Esc and closes";
  EXPECT_EQ(s.reader.viewer.printerLineCount, 7);
}

TEST_F(DocumentPrinting, AnyKeyButEscStartsIt) {
  document(1);
  s.backend.key(extendedKey(scan::kF5));
  printDocument(s.console, s.reader.viewer);
  EXPECT_EQ(job(), blanks(5) + lines(1, 1) + blanks(60));
  EXPECT_EQ(s.text(24), "") << "the message line is blank afterwards";
  EXPECT_EQ(s.colours(24, 1, 1), "40");
  EXPECT_EQ(s.console.screen().currentColour(), 0x02) << "the document colour is current";
}

TEST_F(DocumentPrinting, ThePrintingMessageIsOnTheDisplayBeforeTheFirstLineGoes) {
  document(3);
  s.backend.key(kSpace);
  printDocument(s.console, s.reader.viewer);
  std::string row24;
  for (int column = 1; column <= 80; ++column) {
    row24 += static_cast<char>(s.backend.shownAtJobStart().cellChar(24, column));
  }
  EXPECT_EQ(row24, centred("Printing...press ESC to stop."));
}

TEST_F(DocumentPrinting, EscDuringPrintingStopsAfterTheLineAndTheCountCarriesOver) {
  document(57);
  s.backend.key(kSpace)
      .keyDuringWork(ordinaryKey('x'))
      .keyDuringWork(extendedKey(scan::kPgDn))
      .keyDuringWork(kEsc);
  printDocument(s.console, s.reader.viewer);
  EXPECT_EQ(job(0), blanks(5) + lines(1, 3)) << "the sheet is left unfinished";
  EXPECT_EQ(s.reader.viewer.printerLineCount, 8);
  EXPECT_EQ(s.reader.viewer.pressedKey, kEsc);

  s.backend.key(kSpace);
  printDocument(s.console, s.reader.viewer);
  EXPECT_EQ(job(1), blanks(5) + lines(1, 49) + blanks(4) + blanks(5) + lines(50, 57) + blanks(53));
  EXPECT_EQ(s.reader.viewer.printerLineCount, 0);
}

TEST_F(DocumentPrinting, OtherKeysDuringPrintingAreReadAndTheLastOneKept) {
  document(2);
  s.backend.key(kSpace).keyDuringWork(ordinaryKey('x')).keyDuringWork(extendedKey(scan::kF8));
  printDocument(s.console, s.reader.viewer);
  EXPECT_EQ(job(), blanks(5) + lines(1, 2) + blanks(59));
  EXPECT_EQ(s.reader.viewer.pressedKey, extendedKey(scan::kF8));
}

TEST_F(DocumentPrinting, ALongLineIsPrintedWholeAndCountsOnce) {
  s.reader.viewer.docLines = testing::textDocument(std::string(100, 'a') + "\r\nb\tc\r\n");
  s.backend.key(kSpace);
  printDocument(s.console, s.reader.viewer);
  EXPECT_EQ(job(), blanks(5) + std::string(80, 'a') + "\r\n" + std::string(20, 'a') + "\r\n" +
                       "b\tc\r\n" + blanks(59));
}

TEST_F(DocumentPrinting, APrinterFailureShowsTheNoticeUnderThePrintingMessage) {
  document(10);
  s.backend.failPrinter(kDeviceUnavailable);
  s.backend.key(kSpace);
  EXPECT_THROW(printDocument(s.console, s.reader.viewer), ScriptEnded);
  EXPECT_EQ(s.text(24), std::string(26, ' ') + "Printing...press ESC to stop.");
  EXPECT_EQ(s.row(25, 1, static_cast<int>(kNotice.size())), kNotice);
}

TEST_F(DocumentPrinting, AKeyAtTheNoticeGoesOnWithTheLineThatFailedAndThePrintoutStaysWhole) {
  for (int error : {kDeviceTimeout, kDeviceFault, kOutOfPaper, kDeviceUnavailable}) {
    Scenario t;
    t.reader.viewer.docLines = testing::textDocument(lines(1, 60));
    t.reader.viewer.printerLineCount = 3;
    // Fails between the twelfth line's text and its line end (5 margin
    // lines, "L1" to "L9", "L10" and "L11", "L12"), then once more while
    // the printout is sent again.
    t.backend.failPrinter(error, /*afterBytes=*/5 * 2 + 9 * 4 + 2 * 5 + 3, /*times=*/2);
    t.backend.key(kSpace).key(ordinaryKey('x')).key(extendedKey(scan::kF8));
    printDocument(t.console, t.reader.viewer);

    ASSERT_EQ(t.backend.printJobs().size(), 1u) << error;
    EXPECT_EQ(t.backend.printJobs()[0],
              blanks(5) + lines(1, 54) + blanks(4) + blanks(5) + lines(55, 60) + blanks(55))
        << error;
    EXPECT_EQ(t.reader.viewer.printerLineCount, 0) << error;
    EXPECT_TRUE(t.backend.scriptDone()) << error;
  }
}

TEST_F(DocumentPrinting, APrinterFailingAfterTheLastLineGetsTheWholePrintoutAgain) {
  document(3);
  s.reader.viewer.printerLineCount = 10;
  s.backend.failPrinter(kDeviceFault, HeadlessBackend::kWhenJobEnds, 1);
  s.backend.key(kSpace).key(kSpace);
  printDocument(s.console, s.reader.viewer);
  ASSERT_EQ(s.backend.printJobs().size(), 1u);
  EXPECT_EQ(job(), blanks(5) + lines(1, 3) + blanks(48));
  EXPECT_EQ(s.reader.viewer.printerLineCount, 0);
  EXPECT_TRUE(s.backend.scriptDone()) << "one notice";
}

TEST_F(DocumentPrinting, EscAtTheNoticeAbandonsThePrintoutAndKeepsTheViewerOpen) {
  document(10);
  s.reader.viewer.printerLineCount = 12;
  s.backend.failPrinter(kOutOfPaper, /*afterBytes=*/30, /*times=*/-1);
  s.backend.key(kSpace).key(kEsc);
  printDocument(s.console, s.reader.viewer);

  EXPECT_TRUE(s.backend.printJobs().empty());
  EXPECT_EQ(s.reader.viewer.printerLineCount, 12) << "nothing reached the paper";
  EXPECT_EQ(s.reader.viewer.pressedKey, "") << "Esc here gives up the printout, not the viewer";
  EXPECT_EQ(s.text(24), "");
  EXPECT_EQ(s.text(25), "         PgUp-Back  PgDn-Forward  ↑↓-scroll up/down  ESC-Return  *-print")
      << "the viewer's key help is back";
  EXPECT_EQ(s.console.screen().currentColour(), 0x02);
}

TEST_F(DocumentPrinting, AFaultThatIsNoPrinterFailureIsNotTakenForOne) {
  document(10);
  s.backend.failPrinter(kDeviceIOError, 40, 1);
  s.backend.key(kSpace);
  EXPECT_EQ(errorOf([&] { printDocument(s.console, s.reader.viewer); }), kDeviceIOError)
      << "the fault was swallowed";
}

// A document cut short while the viewer shows it (another program writes
// it) is printed to where its file now ends, though the viewer still holds
// the lines it read before and the count of lines it had: no blank lines
// stand in for the lines that are gone.
TEST_F(DocumentPrinting, ADocumentThatShrankWhileShownIsPrintedToItsNewEnd) {
  auto bytes = std::make_shared<std::string>(lines(1, 20000));  // more than one block read
  s.reader.viewer.docLines = TextDocument(
      [bytes](std::int64_t offset, std::span<std::uint8_t> into) {
        return MemoryFile(*bytes).readAt(offset, into);
      },
      static_cast<std::int64_t>(bytes->size()));
  ASSERT_EQ(documentLine(s.reader.viewer, 0, 80), "L1");  // the window has read the start
  bytes->resize(lines(1, 30).size());
  s.backend.key(kSpace);
  printDocument(s.console, s.reader.viewer);
  EXPECT_EQ(job(), blanks(5) + lines(1, 30) + blanks(31));
  EXPECT_EQ(s.reader.viewer.printerLineCount, 0);
}

// With a printer slower than the text, an Esc pressed while a line is sent
// stops the printout after that line, even one pressed just before the
// line ends (the wait that tells a lone Esc from a key sequence is waited
// out at the look after the line); no more empty lines go, and the sheet
// count is left as it is, also for an Esc during the last line.
TEST_F(DocumentPrinting, EscWhileALineGoesToASlowPrinterStopsAfterThatLine) {
  struct Case {
    const char* what;
    int lineCount;
    int escLine;   // the document line being sent when Esc comes
    int escAtMs;   // how far into sending it
    int lastSent;  // the last document line sent
  };
  const Case cases[] = {
      {"early in a line", 20, 3, 20, 3},
      {"just before a line ends", 20, 3, 80, 3},
      {"during the first line", 20, 1, 1, 1},
      {"during the last line", 4, 4, 30, 4},
      {"just before the last line ends", 4, 4, 81, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scenario s;
    // Lines of 80 characters: 82 bytes, 82 ms each; the 5 margin lines take
    // 2 ms each.
    std::string text;
    for (int i = 1; i <= c.lineCount; ++i) {
      std::string line = "L" + std::to_string(i);
      text += line + std::string(80 - line.size(), '.') + "\r\n";
    }
    s.reader.viewer.docLines = testing::textDocument(text);
    s.backend.setPrinterTimePerByte(std::chrono::milliseconds(1));
    s.backend.key(kSpace);
    s.backend.terminalBytesAt(std::chrono::milliseconds(10 + 82 * (c.escLine - 1) + c.escAtMs),
                              "\x1b");
    printDocument(s.console, s.reader.viewer);

    std::string want = blanks(5);
    for (int i = 1; i <= c.lastSent; ++i) {
      std::string line = "L" + std::to_string(i);
      want += line + std::string(80 - line.size(), '.') + "\r\n";
    }
    ASSERT_EQ(s.backend.printJobs().size(), 1u);
    EXPECT_EQ(s.backend.printJobs()[0], want);
    EXPECT_EQ(s.reader.viewer.printerLineCount, 5 + c.lastSent);
    EXPECT_EQ(s.reader.viewer.pressedKey, kEsc);
  }
}

}  // namespace
}  // namespace larder

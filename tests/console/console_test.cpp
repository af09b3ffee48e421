/*
 * Exercises the console end to end without a terminal, printer or real waiting. A scripted backend
 * supplies key presses, passing time and printer faults, and records the tones and print jobs that
 * come out. The tests follow one pattern: set up the backend, call the console, then compare its
 * answers or the backend's records. The last test replaces only the file system, with one held in
 * memory.
 */
#include "console/console.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "base/error.h"
#include "base/files.h"
#include "support/scenario.h"
#include "support/test_helpers.h"

namespace larder {
namespace {

using namespace std::chrono_literals;
using testing::errorOf;
using testing::Scenario;

TEST(Keyboard, KeysArriveWhenTheReaderWaitsAndFlushDiscardsOnlyArrivedOnes) {
  Scenario s;
  s.backend.typeAhead("x");
  s.backend.key("a").key(extendedKey(scan::kF1));
  EXPECT_EQ(s.console.pollKey(), "x");
  EXPECT_EQ(s.console.pollKey(), "");  // a scripted key comes only to a wait
  // This key has already arrived, so the flush removes it. The scripted "a" has not, and is what
  // the next wait returns.
  s.backend.typeAhead("y");
  s.console.flushKeyboard();
  EXPECT_EQ(s.console.waitKey(), "a");
  Key f1 = s.console.waitKey();
  EXPECT_TRUE(isExtended(f1));
  EXPECT_EQ(keyCode(f1), 59);
  // With the script used up, a wait throws instead of hanging the test.
  EXPECT_THROW(s.console.waitKey(), ScriptEnded);
}

TEST(Keyboard, AWaitWithADeadlineEndsThereWhenNoKeyComesFirst) {
  Scenario s;
  // The key is due three seconds into waiting. The first wait stops at its 2 s deadline, and the
  // second needs only one more second, so "k" comes at 3 s and not at 5 s.
  s.backend.advance(3s).key("k");
  TimePoint start = s.console.now();
  EXPECT_EQ(s.console.waitKeyUntil(start + 2s), "");
  EXPECT_EQ(s.console.now() - start, 2s);
  EXPECT_EQ(s.console.waitKeyUntil(start + 10s), "k");
  EXPECT_EQ(s.console.now() - start, 3s);
}

TEST(Keyboard, WaitKeysTakesThatManyKeys) {
  Scenario s;
  s.backend.keys("abc");
  EXPECT_EQ(s.console.waitKeys(2), "ab");
}

TEST(Sound, ATonePlaysAfterTheOneSoundingAndReturnsWhenItStarts) {
  Scenario s;
  // Lengths are in ticks of 1/18.2 s, so 8 ticks last about 0.44 s. The second tone therefore
  // starts at 0.44 s and the beep at 0.88 s.
  s.console.tone(45, 8);
  s.console.tone(37, 8);
  s.console.beep();
  const auto& tones = s.backend.tones();
  ASSERT_EQ(tones.size(), 3u);
  EXPECT_DOUBLE_EQ(tones[0].startSeconds, 0.0);
  EXPECT_NEAR(tones[1].startSeconds, 8 / 18.2, 1e-6);
  EXPECT_NEAR(tones[2].startSeconds, 16 / 18.2, 1e-6);
  EXPECT_EQ(tones[2].hertz, 800);
  EXPECT_NEAR(tones[2].seconds, 4 / 18.2, 1e-9);
  // The call for the third tone returned when it started, not when it ended.
  EXPECT_NEAR(s.backend.elapsedSeconds(), 16 / 18.2, 1e-6);
}

TEST(Sound, TheBellCodeBeeps) {
  Scenario s;
  s.console.printText("ding\a");
  ASSERT_EQ(s.backend.tones().size(), 1u);
  EXPECT_EQ(s.backend.tones()[0].hertz, 800);
}

TEST(Clock, TimeOfDayIsHoursMinutesSeconds) {
  Scenario s;
  std::tm t{};
  t.tm_year = 126;
  t.tm_mon = 11;
  t.tm_mday = 22;
  t.tm_hour = 23;
  t.tm_min = 59;
  t.tm_sec = 58;
  // A negative value leaves mktime to work out whether daylight saving applies, so the local hour
  // stays 23.
  t.tm_isdst = -1;
  s.backend.setWallClock(std::chrono::system_clock::from_time_t(std::mktime(&t)));
  EXPECT_EQ(s.console.timeOfDay(), "23:59:58");
  s.backend.advance(2600ms);
  // The scripted time passes during this wait. 23:59:58 plus 2.6 s is 0.6 s past midnight, which
  // rounds up to 00:00:01.
  s.console.waitKeyUntil(s.console.now() + 2600ms);
  EXPECT_EQ(s.console.timeOfDay(), "00:00:01");  // rounded to the nearest second
}

TEST(Printer, BreaksLinesAtTheWidthAndSendsOneJob) {
  Scenario s;
  s.console.printerWidth(5);
  s.console.printerText("abcdefg");
  // The first text broke after "abcde" and left "fg" on the line, so "h" joins it as "fgh" before
  // the line end.
  s.console.printerLine("h");
  s.console.printerWidth(80);
  s.console.printerLine("");
  s.console.printerEndJob();
  ASSERT_EQ(s.backend.printJobs().size(), 1u);
  EXPECT_EQ(s.backend.printJobs()[0], "abcde\r\nfgh\r\n\r\n");
}

TEST(Printer, AFailureDropsTheJobBeingAssembled) {
  Scenario s;
  // Fails once, after three bytes: "ab" gets through and "cd" crosses the limit. The "ab" must not
  // turn up in the next job.
  s.backend.failPrinter(kDeviceFault, 3, 1);
  s.console.printerText("ab");
  EXPECT_EQ(errorOf([&] { s.console.printerText("cd"); }), 25);
  s.console.printerLine("again");
  s.console.printerEndJob();
  ASSERT_EQ(s.backend.printJobs().size(), 1u);
  EXPECT_EQ(s.backend.printJobs()[0], "again\r\n");
}

TEST(Printer, AFailedJobLeavesNoColumnBehindForTheNext) {
  struct Case {
    const char* what;
    long afterBytes;  // -1: there is no printer when the job starts
  } cases[] = {{"no printer", -1}, {"a fault in the first text", 2}, {"a fault later", 9}};
  for (const Case& c : cases) {
    Scenario s;
    s.console.printerWidth(10);
    s.backend.failPrinter(kDeviceFault, c.afterBytes, 1);
    // Both calls sit inside the check because the fault strikes in the first for limits -1 and 2,
    // and in the second for 9, as eight bytes have gone by then.
    EXPECT_EQ(errorOf([&] {
                s.console.printerText("abcdefgh");
                s.console.printerText("ijk");
              }),
              25)
        << c.what;
    // Ten characters fit the width exactly. A column left over from the failed job would break
    // this line early.
    s.console.printerText("abcdefgh");
    s.console.printerLine("ij");
    s.console.printerEndJob();
    ASSERT_EQ(s.backend.printJobs().size(), 1u) << c.what;
    EXPECT_EQ(s.backend.printJobs()[0], "abcdefghij\r\n") << c.what;
  }
}

TEST(Printer, NoPrinterIsDeviceUnavailable) {
  Scenario s;
  s.backend.failPrinter(kDeviceUnavailable);
  EXPECT_EQ(errorOf([&] { s.console.printerText("x"); }), 68);
}

// A book's files from somewhere other than a folder: bytes in memory, read
// only, as a diskette image or an archive would give them.
class MemoryFiles : public ReadOnlyFileSystem {
 public:
  void add(std::string name, std::string bytes) { files_[std::move(name)] = std::move(bytes); }
  std::unique_ptr<InputFile> openInput(std::string_view dosName) override {
    // The lookup is by exact name, with no folding of case.
    auto it = files_.find(std::string(dosName));
    if (it == files_.end()) throw BasicError(kFileNotFound);
    return std::make_unique<MemoryFile>(it->second);
  }
  bool exists(std::string_view dosName) override { return files_.contains(std::string(dosName)); }

 private:
  std::map<std::string, std::string> files_;
};

TEST(Files, ABookCanComeFromFilesThatAreNoFolderAndAreReadOnly) {
  testing::TempDir dir;
  HeadlessBackend machine(dir.path());
  MemoryFiles files;
  // The 128 filler bytes take up record 1, so "second" begins record 2 and its index 5 is 'd'. The
  // length is 128 + 6 = 134.
  files.add("ISSUE", std::string(128, 'i') + "second");
  files.add("BOOKMARK", "12\r\n");
  Console console(machine, files, machine);
  EXPECT_TRUE(console.fileExists("ISSUE"));
  EXPECT_FALSE(console.fileExists("LOGO.2"));
  EXPECT_EQ(errorOf([&] { console.openRecords(2, "LOGO.2"); }), kFileNotFound);
  console.openRecords(1, "ISSUE");
  EXPECT_EQ(console.fileLength(1), 134);
  EXPECT_EQ(console.readRecord(1, 2)[5], 'd');
  console.openLinesIn(2, "BOOKMARK");
  EXPECT_EQ(console.readLine(2), "12");
  console.closeAll();
  // Writing is a write-protected disk's error, which the reader handles as
  // such (a bookmark that cannot be left).
  EXPECT_EQ(errorOf([&] { console.openLinesOut(3, "BOOKMARK"); }), kDiskWriteProtect);
  // A failed open must leave the file number free.
  EXPECT_FALSE(console.isOpen(3));
  EXPECT_EQ(errorOf([&] { console.deleteFile("BOOKMARK"); }), kDiskWriteProtect);
  EXPECT_TRUE(console.fileExists("BOOKMARK"));
}

}  // namespace
}  // namespace larder

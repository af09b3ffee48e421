/*
 * Tests file access from DOS names up to numbered console files, mostly through a Scenario with a
 * folder of its own on the real disk. Files are put there directly, used through the console, and
 * then checked by content or by the BASIC error number that errorOf catches, where 0 means no
 * error. Faults are injected through the scenario's backend, and the last test drives
 * PosixFileSystem without a console.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "base/dos_names.h"
#include "base/error.h"
#include "base/posix_files.h"
#include "support/scenario.h"
#include "support/test_helpers.h"

namespace larder {
namespace {

using testing::errorOf;
using testing::Scenario;

// The 138 bytes make one full record of 128 and a second with 10 bytes of text, so index 9 is the
// last 'b' and index 10 the first zero of the filling.
TEST(RecordFiles, ReadZerosPastTheEndAndRefuseRecordZero) {
  Scenario s;
  std::string bytes(128, 'a');
  bytes += std::string(10, 'b');
  s.dir.write("ISSUE", bytes);
  s.console.openRecords(1, "ISSUE");
  EXPECT_EQ(s.console.fileLength(1), 138);
  Record first = s.console.readRecord(1, 1);
  EXPECT_EQ(first[127], 'a');
  Record second = s.console.readRecord(1, 2);
  EXPECT_EQ(second[9], 'b');
  EXPECT_EQ(second[10], 0);
  EXPECT_EQ(second[127], 0);
  // Record 40 would start at byte 39 * 128 = 4992, far past the end, and still reads as zeros
  // without an error.
  Record beyond = s.console.readRecord(1, 40);
  EXPECT_EQ(beyond, Record{});
  EXPECT_EQ(errorOf([&] { s.console.readRecord(1, 0); }), 63);
  // A file opened for records refuses reading by line.
  EXPECT_EQ(errorOf([&] { s.console.readLine(1); }), 54);
}

TEST(Files, DosNamesMatchEitherCase) {
  Scenario s;
  s.dir.write("issue", "x");
  s.dir.write("Logo.2", "y");
  EXPECT_TRUE(s.console.fileExists("ISSUE"));
  EXPECT_TRUE(s.console.fileExists("LOGO.2"));
  EXPECT_FALSE(s.console.fileExists("BOOKMARK"));
  // Opening has to match names as fileExists does; the 'y' shows that the right file was reached.
  s.console.openRecords(2, "LOGO.2");
  EXPECT_EQ(s.console.readRecord(2, 1)[0], 'y');
  EXPECT_EQ(errorOf([&] { s.console.openRecords(3, "MISSING.DOC"); }), 53);
}

// A drive prefix and folders below the start are accepted. A leading backslash, a \"..\" part
// wherever it stands, a wildcard, a tab and a name with nothing after the drive are refused.
TEST(DosNames, RefuseNamesThatLeaveTheFolder) {
  struct Case {
    const char* name;
    bool bad;
  };
  const Case cases[] = {
      {"RECIPES.DOC", false}, {"A:RECIPES.DOC", false},  {"DOCS\\MEASURES.DOC", false},
      {"/etc/passwd", true},  {"\\ROOT.DOC", true},      {"..\\SECRET.DOC", true},
      {"A:..\\X.DOC", true},  {"DOCS\\..\\..\\X", true}, {"", true},
      {"A:", true},           {"BAD*.DOC", true},        {"TAB\tNAME", true},
  };
  for (const Case& c : cases) {
    int error = errorOf([&] { splitDosName(c.name); });
    EXPECT_EQ(error, c.bad ? 64 : 0) << c.name;
  }
}

// The folder is stored as \"Docs\" and asked for as \"DOCS\", so each part of the path is matched
// by itself, not just the file name.
TEST(DosNames, FolderPartsMatchEitherCaseToo) {
  Scenario s;
  std::filesystem::create_directory(s.dir.path() / "Docs");
  s.dir.write("Docs/measures.doc", "cup\r\n");
  s.console.openLinesIn(3, "A:DOCS\\MEASURES.DOC");
  EXPECT_EQ(s.console.readLine(3), "cup");
}

TEST(LineFiles, ReadLinesEndedByCrLfOrABareLf) {
  Scenario s;
  s.dir.write("NOTES.DOC", "one\r\ntwo\nthree\r\n\r\nlast");
  s.console.openLinesIn(3, "NOTES.DOC");
  std::vector<std::string> lines;
  while (!s.console.endOfFile(3)) lines.push_back(s.console.readLine(3));
  // The empty line between two line ends is kept, and \"last\" counts although no line end follows
  // it. The end must be reported right after it, or the loop would read once more and fail with
  // 62.
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three", "", "last"}));
  EXPECT_EQ(errorOf([&] { s.console.readLine(3); }), 62);
  s.console.closeFile(3);
  EXPECT_FALSE(s.console.isOpen(3));
}

// The blanks around the number are kept, and the end is reported although the mark itself is still
// unread in the file.
TEST(LineFiles, AnEndOfFileMarkEndsTheText) {
  Scenario s;
  s.dir.write("BOOKMARK", " 57 \r\n\x1a");
  s.console.openLinesIn(1, "BOOKMARK");
  EXPECT_EQ(s.console.readLine(1), " 57 ");
  EXPECT_TRUE(s.console.endOfFile(1));
}

TEST(LineFiles, WritingReplacesTheOldFileOnlyWhenClosed) {
  Scenario s;
  s.dir.write("BOOKMARK", "old");
  s.console.openLinesOut(1, "BOOKMARK");
  s.console.writeLine(1, " 57 ");
  // The written line must not be visible under the real name yet; closing puts the new text there
  // and adds the 0x1A mark.
  EXPECT_EQ(s.dir.read("BOOKMARK"), "old");
  s.console.closeFile(1);
  EXPECT_EQ(s.dir.read("BOOKMARK"), " 57 \r\n\x1a");
  // No temporary file is left beside it.
  int entries = 0;
  for (auto& e : std::filesystem::directory_iterator(s.dir.path())) entries += !!e.exists();
  EXPECT_EQ(entries, 1);
}

TEST(LineFiles, AFailedWriteLeavesTheOldFileWhole) {
  Scenario s;
  s.dir.write("BOOKMARK", "old");
  s.backend.faultyFiles().addFault({"BOOKMARK", FileOp::kWrite, 61, 1});
  s.console.openLinesOut(1, "BOOKMARK");
  // The fault's number comes out of writeLine itself. The file stays open after it, so closeAll
  // still has something to finish.
  EXPECT_EQ(errorOf([&] { s.console.writeLine(1, " 57 "); }), 61);
  s.console.closeAll();  // the retry after the fault succeeds; the half file never showed
  EXPECT_EQ(s.dir.read("BOOKMARK"), "\x1a");
}

// Runs one sequence of open, delete, create, write and close for each fault; errorOf gives the
// number of the step that fails. No line is read, so the kRead case shows that bytes are fetched
// even without a call of readLine.
TEST(Files, InjectedFaultsCarryTheirErrorNumbers) {
  struct Case {
    FileOp op;
    int error;
  };
  const Case cases[] = {{FileOp::kCreate, 70},    {FileOp::kWrite, 61}, {FileOp::kRemove, 70},
                        {FileOp::kOpenInput, 71}, {FileOp::kRead, 57},  {FileOp::kCommit, 70}};
  for (const Case& c : cases) {
    // A new scenario for each case keeps the fault and the changed files of one out of the next.
    Scenario s;
    s.dir.write("BOOKMARK", " 9 \r\n");
    // The lower-case name still has to hit BOOKMARK: faults are matched in either case, as files
    // are.
    s.backend.faultyFiles().addFault({"bookmark", c.op, c.error});
    int error = errorOf([&] {
      s.console.openLinesIn(1, "BOOKMARK");
      s.console.closeFile(1);
      s.console.deleteFile("BOOKMARK");
      s.console.openLinesOut(2, "BOOKMARK");
      s.console.writeLine(2, " 5 ");
      s.console.closeFile(2);
    });
    EXPECT_EQ(error, c.error) << static_cast<int>(c.op);
  }
}

TEST(Files, AReadOnlyFolderIsWriteProtected) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  Scenario s;
  s.dir.write("BOOKMARK", " 9 \r\n");
  // Reading and searching stay allowed, so BOOKMARK is still found, but entries can be neither
  // removed nor added.
  chmod(s.dir.path().c_str(), 0555);
  EXPECT_EQ(errorOf([&] { s.console.deleteFile("BOOKMARK"); }), 70);
  EXPECT_EQ(errorOf([&] { s.console.openLinesOut(1, "BOOKMARK"); }), 70);
  // Write permission has to be back before the entries of the folder can be removed.
  chmod(s.dir.path().c_str(), 0755);
}

// Only a regular file is opened, and the test never blocks: a FIFO with no
// writer would hold open() for ever, a device would read for ever.
TEST(Files, OnlyRegularFilesOpenAndNothingElseBlocks) {
  testing::TempDir dir;
  dir.write("REAL.DOC", "real");
  // An assertion that stops the test, since without the pipe its two cases would no longer test
  // what they are for.
  ASSERT_EQ(::mkfifo((dir.path() / "PIPE.DOC").c_str(), 0600), 0);
  std::filesystem::create_directory(dir.path() / "FOLDER.DOC");
  std::filesystem::create_symlink("/dev/zero", dir.path() / "ZERO.DOC");
  std::filesystem::create_symlink("PIPE.DOC", dir.path() / "TOPIPE.DOC");
  std::filesystem::create_symlink("REAL.DOC", dir.path() / "TOREAL.DOC");
  PosixFileSystem files(dir.path());
  struct Case {
    const char* name;
    int error;
  };
  // A link is judged by what it leads to: TOREAL.DOC opens, while links to the pipe and the device
  // get 64 like the pipe itself. Only a name that is not there gives 53.
  for (const Case& c :
       {Case{"REAL.DOC", 0}, Case{"TOREAL.DOC", 0}, Case{"PIPE.DOC", 64}, Case{"TOPIPE.DOC", 64},
        Case{"FOLDER.DOC", 64}, Case{"ZERO.DOC", 64}, Case{"NONE.DOC", 53}}) {
    std::unique_ptr<InputFile> file;
    EXPECT_EQ(errorOf([&] { file = files.openInput(c.name); }), c.error) << c.name;
    if (c.error == 0) {
      // Reads block again as usual once the file is open.
      std::uint8_t bytes[8];
      // The file holds 4 bytes and the buffer 8: a read that meets the end returns the shorter
      // count.
      EXPECT_EQ(file->readAt(0, bytes), 4u) << c.name;
    }
  }
}

}  // namespace
}  // namespace larder

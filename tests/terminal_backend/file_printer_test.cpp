// Printing to numbered files in a folder instead of lp.
#include "terminal/file_printer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "base/error.h"
#include "support/scenario.h"
#include "terminal/lp_printer.h"

namespace larder {
namespace {

namespace fs = std::filesystem;

// Gives 0 when the action returns normally; an exception of another type passes through to the
// test.
int errorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const BasicError& e) {
    return e.number;
  }
  return 0;
}

TEST(FilePrinter, EachPrintoutIsTheNextFileWithTheBytesLpWouldGet) {
  testing::TempDir dir;
  FilePrinter printer(dir.path());
  const std::string page = "  \xc9\xcd\xbb Soup\xfa\xfa\xfa 4\r\n\x0c";
  printer.beginJob();
  // The first five bytes are two blanks and three box characters, so both the plain and the
  // converted bytes are checked before the job ends.
  printer.write(page.substr(0, 5));
  // Written as it comes: the first part is in the file before the end.
  EXPECT_EQ(dir.read("printout-0001.txt"), LpPrinter::jobBytes(page.substr(0, 5)));
  printer.write(page.substr(5));
  printer.endJob();
  printer.beginJob();
  printer.write("second\r\n");
  printer.endJob();
  EXPECT_EQ(dir.read("printout-0001.txt"), LpPrinter::jobBytes(page));
  // The literal text keeps the test from resting on jobBytes alone; the line end and the form feed
  // come through unchanged.
  EXPECT_EQ(dir.read("printout-0001.txt"), "  ╔═╗ Soup··· 4\r\n\x0c");
  EXPECT_EQ(dir.read("printout-0002.txt"), "second\r\n");
}

TEST(FilePrinter, NumbersFollowTheHighestPrintoutAndNothingIsOverwritten) {
  testing::TempDir dir;
  dir.write("printout-0007.txt", "kept");
  // Must not count as number 12, or the new printout would be 13.
  dir.write("printout-12.txt.bak", "other");
  dir.write("notes.txt", "other");
  testing::TempDir elsewhere;
  elsewhere.write("target", "untouched");
  // The link takes number 8, so the new file is 9; printing to 8 would write through the link into
  // the target.
  fs::create_symlink(elsewhere.path() / "target", dir.path() / "printout-0008.txt");
  FilePrinter printer(dir.path());
  printer.beginJob();
  printer.write("new");
  printer.endJob();
  EXPECT_EQ(dir.read("printout-0009.txt"), "new");
  EXPECT_EQ(dir.read("printout-0007.txt"), "kept");
  EXPECT_EQ(elsewhere.read("target"), "untouched");
}

TEST(FilePrinter, ACancelledPrintoutLeavesNoFile) {
  testing::TempDir dir;
  FilePrinter printer(dir.path());
  printer.beginJob();
  printer.write("half a page");
  printer.cancelJob();
  // Ending a job already cancelled must neither raise an error nor bring the file back.
  printer.endJob();
  EXPECT_TRUE(fs::is_empty(dir.path()));
  printer.beginJob();
  printer.write("whole");
  printer.endJob();
  // The cancelled printout gives its number back, so this one is 1 and not 2.
  EXPECT_EQ(dir.read("printout-0001.txt"), "whole");
}

TEST(FilePrinter, NoFolderIsNoPrinter) {
  testing::TempDir dir;
  dir.write("plain-file", "");
  for (const fs::path& folder : {dir.path() / "missing", dir.path() / "plain-file"}) {
    FilePrinter printer(folder);
    EXPECT_EQ(errorOf([&] { printer.beginJob(); }), kDeviceUnavailable) << folder;
  }
  // A folder made afterwards is found at the next printout.
  FilePrinter printer(dir.path() / "later");
  // The same printer fails here and works below, so the folder must be looked for at each beginJob
  // and not once at construction. The job below writes nothing and still leaves a file.
  EXPECT_EQ(errorOf([&] { printer.beginJob(); }), kDeviceUnavailable);
  fs::create_directory(dir.path() / "later");
  printer.beginJob();
  printer.endJob();
  EXPECT_TRUE(fs::exists(dir.path() / "later" / "printout-0001.txt"));
}

}  // namespace
}  // namespace larder

// The command line of larder-book: help, version and the usage errors.

#include <gtest/gtest.h>

#include "base/version.h"
#include "support/scenario.h"
#include "tool_runner.h"

namespace larder::testing {
namespace {

// The blanks around each name, two before and one after, tie the match to an entry in the command
// list, so the word in running text is not enough.
TEST(BookToolCli, HelpNamesEveryCommandAndExitsZero) {
  ToolRun run = runTool({"--help"});
  EXPECT_EQ(run.status, 0);
  for (const char* command : {"build", "check", "dump", "pages", "search"})
    EXPECT_NE(run.out.find(std::string("  ") + command + " "), std::string::npos) << command;
  EXPECT_EQ(run.err, "");
}

TEST(BookToolCli, EveryCommandHasItsOwnHelpStatingTheExitStatus) {
  for (const char* command : {"build", "check", "dump", "pages", "search", "export"}) {
    ToolRun run = runTool({command, "--help"});
    EXPECT_EQ(run.status, 0) << command;
    // With a start position of 0, rfind can match only at the very beginning, so this holds just
    // when the help opens with the usage line.
    EXPECT_EQ(run.out.rfind(std::string("Usage: larder-book ") + command, 0), 0u) << run.out;
    EXPECT_NE(run.out.find("\nExit status: 0 "), std::string::npos) << command;
    EXPECT_NE(run.out.find("2 a wrong command line.\n"), std::string::npos) << command;
  }
}

TEST(BookToolCli, VersionNamesTheProjectsVersionTheCopyrightAndTheLicence) {
  ToolRun run = runTool({"--version"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, versionNotice("larder-book"));
  // The line above compares the output with versionNotice itself and would agree with whatever
  // that returns; this pins the first line to projectVersion().
  EXPECT_EQ(run.out.rfind(std::string("larder-book ") + std::string(projectVersion()) + "\n", 0),
            0u);
  // Both programs print the project's one version.
  ToolRun reader = runProgram("larder", {"--version"});
  EXPECT_EQ(reader.status, 0);
  // Cutting the reader's output after its first blank drops the program name, so everything from
  // the version on must be the same in both programs.
  EXPECT_EQ(run.out, "larder-book " + reader.out.substr(reader.out.find(' ') + 1));
}

TEST(BookToolCli, AWrongCommandLineIsOneLineOnStderrAndStatusTwo) {
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  // The 41 letters are one more than the 40 the search message names, and C3 A8 is a two-byte
  // UTF-8 letter, outside ASCII. The first case runs the tool with no arguments at all.
  const std::vector<Case> cases = {
      {{}, "no command"},
      {{"bake"}, "unknown command \"bake\""},
      {{"--bogus"}, "unknown option \"--bogus\""},
      {{"build", "only-one"}, "build takes 2 arguments, not 1"},
      {{"check"}, "check takes 1 argument, not 0"},
      {{"pages", "a", "b"}, "pages takes 1 argument, not 2"},
      {{"check", "--fast", "dir"}, "unknown option \"--fast\""},
      {{"dump", "dir", "-o"}, "-o needs a file name"},
      {{"search", "dir", std::string(41, 'A')}, "holds 40 characters"},
      {{"search", "dir", "cr\xC3\xA8me"}, "only plain ASCII"},
  };
  for (const auto& c : cases) {
    ToolRun run = runTool(c.args);
    EXPECT_EQ(run.status, 2) << c.says;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    // A single newline means that no usage text follows the message.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

// check of a path that is no book says what it is instead, one line each.
TEST(BookToolCli, CheckOfAPathThatIsNoBookSaysWhatItIs) {
  TempDir work;
  const std::string top = work.path().string();
  std::filesystem::create_directories(work.path() / "shelf/soups");
  // One byte is no real book, yet the message expected for shelf counts soups as one: the file's
  // presence is enough.
  work.write("shelf/soups/ISSUE", "x");
  work.write("notes.txt", "x");
  // A folder in lower case where the book file belongs: the error expected below names it as it is
  // spelt on disk.
  std::filesystem::create_directories(work.path() / "odd/issue");
  struct Case {
    std::string path;
    std::string says;
  };
  const Case cases[] = {
      {top + "/missing", top + "/missing: error: No such file or directory\n"},
      {top + "/notes.txt",
       top +
           "/notes.txt: error: not a book folder (a book is a folder holding ISSUE), nor a FAT or "
           "ImageDisk image or an archive Larder knows\n"},
      {top + "/shelf",
       top + "/shelf: error: no book here, but the folders in it hold books: check each of them, "
             "or search them all with \"larder-book search -r\"\n"},
      {top + "/odd", top + "/odd/issue: error: is a folder, not the book file\n"},
  };
  for (const Case& c : cases) {
    ToolRun run = runTool({"check", c.path});
    // The command line itself is right here, so the status is 1 and not 2.
    EXPECT_EQ(run.status, 1) << c.path;
    EXPECT_EQ(run.err, c.says);
  }
}

// The folder exists but is empty, so the error names the ISSUE path expected inside it, not the
// folder.
TEST(BookToolCli, AMissingBookIsAProblemNamingTheFile) {
  TempDir empty;
  ToolRun run = runTool({"check", empty.path().string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            (empty.path() / "ISSUE").string() + ": error: the book file ISSUE is missing\n");
}

}  // namespace
}  // namespace larder::testing

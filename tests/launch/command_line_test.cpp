// The reader's command line: options, folders, usage errors, and the texts
// that name files from outside.
#include "launch/command_line.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/program_run.h"
#include "support/scenario.h"

namespace larder {
namespace {

using testing::ProgramRun;

// Runs the program itself, so the tests see its exit status and both output streams rather than
// the result of a parsing function.
ProgramRun runLarder(const std::vector<std::string>& args) {
  return testing::runProgram("larder", args);
}

// Help and version end with status 0 and leave standard error empty; a usage error ends with 2,
// writes nothing to standard output and points to the help.
TEST(CommandLine, ExitStatusAndOutputOfEachKindOfCall) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string outStart;  // what stdout begins with ("" for nothing at all)
    std::string err;
  };
  // Just the first line of the help is compared here, so its body can change without touching
  // these cases.
  const std::string help = "Usage: larder [OPTIONS] [FOLDER]\n";
  const Case cases[] = {
      {{"--help"}, 0, help, ""},
      {{"-h"}, 0, help, ""},
      {{"--he"}, 0, help, ""},  // a long option may be shortened while unambiguous
      {{"books", "--help"}, 0, help, ""},
      {{"--version"}, 0, "larder 0.1.0\nCopyright (C) 2026 the Larder developers.\n", ""},
      {{"--bogus"}, 2, "", "larder: unknown option \"--bogus\" (see larder --help)\n"},
      {{"-x"}, 2, "", "larder: unknown option \"-x\" (see larder --help)\n"},
      {{"--\x1b[2J"}, 2, "", "larder: unknown option \"--\\x1B[2J\" (see larder --help)\n"},
      {{"one", "two"}, 2, "", "larder: one folder at most, not 2 (see larder --help)\n"},
      {{"--print-to"}, 2, "", "larder: option \"--print-to\" needs a folder (see larder --help)\n"},
      {{"--print-to="},
       2,
       "",
       "larder: option \"--print-to\" needs a folder (see larder --help)\n"},
      {{"--help=x"}, 2, "", "larder: unknown option \"--help=x\" (see larder --help)\n"},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const auto& a : c.args) shown += " " + a;
    ProgramRun run = runLarder(c.args);
    EXPECT_EQ(run.status, c.status) << shown;
    EXPECT_EQ(run.err, c.err) << shown;
    // An empty outStart needs a branch of its own: a prefix of length 0 matches any output, so the
    // comparison below would let stray text through.
    if (c.outStart.empty()) {
      EXPECT_EQ(run.out, "") << shown;
    } else {
      EXPECT_EQ(run.out.substr(0, c.outStart.size()), c.outStart) << shown;
    }
  }
}

// Paths and print folders, told before the terminal is needed, each as
// "larder: NAME: what is wrong"; a command line that is right reaches the
// need for a terminal.
TEST(CommandLine, WhatIsWrongWithThePathsIsToldBeforeTheTerminal) {
  testing::TempDir dir;
  const std::string top = dir.path().string();
  // The shelf has no ISSUE itself, but a folder in it does, which is enough for it to be accepted.
  // In odd, the name of the book file belongs to a folder, in mixed case, and that must be told
  // apart from having no book.
  for (const char* folder : {"book", "shelf/soups", "empty", "odd/Issue"})
    std::filesystem::create_directories(dir.path() / folder);
  dir.write("book/ISSUE", "x");
  dir.write("notes.txt", "x");
  dir.write("shelf/soups/ISSUE", "x");
  // The link's target is relative to the folder it stands in, so it points at itself and resolving
  // it can only fail with the system's loop error.
  std::filesystem::create_symlink("loop", dir.path() / "loop");
  // Getting this message means the paths passed their checks, since a wrong path is told first. It
  // relies on the run having no terminal on its standard input and output.
  const std::string terminal = "larder: needs a terminal on standard input and output\n";
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  // A book folder that cannot be used gives status 1; a bad print folder or the lack of a terminal
  // gives 2. The print folder's failing cases name a good book, so that nothing else can be the
  // cause.
  const Case cases[] = {
      {{top + "/missing"}, 1, "larder: " + top + "/missing: No such file or directory\n"},
      {{top + "/notes.txt"},
       1,
       "larder: " + top +
           "/notes.txt: not a book folder (a book is a folder holding ISSUE), nor a FAT or "
           "ImageDisk image or an archive Larder knows\n"},
      {{top + "/notes.txt/x"}, 1, "larder: " + top + "/notes.txt/x: Not a directory\n"},
      // A folder that is a link loop is named, not met later as an I/O error.
      {{top + "/loop"}, 1, "larder: " + top + "/loop: Too many levels of symbolic links\n"},
      {{top + "/empty"},
       1,
       "larder: " + top +
           "/empty: no book here: it has no ISSUE, nor do the folders in it (see larder --help)\n"},
      {{top + "/odd"}, 1, "larder: " + top + "/odd/Issue: is a folder, not the book file\n"},
      // A name is shown with its control characters escaped.
      {{top + "/e\x1b[2Jx"}, 1, "larder: " + top + "/e\\x1B[2Jx: No such file or directory\n"},
      // The print folder: made when missing, a usage error when it cannot be.
      {{"--print-to=" + top + "/notes.txt", top + "/book"},
       2,
       "larder: " + top + "/notes.txt: the print folder is not a folder (see larder --help)\n"},
      {{"--print-to=" + top + "/notes.txt/out", top + "/book"},
       2,
       "larder: " + top +
           "/notes.txt/out: the print folder cannot be made: Not a directory (see larder "
           "--help)\n"},
      // Right, but the reader needs a terminal.
      {{top + "/book"}, 2, terminal},
      {{top + "/shelf"}, 2, terminal},
      {{"--print-to", top + "/made/below", "--", top + "/book"}, 2, terminal},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const auto& a : c.args) shown += " " + a;
    ProgramRun run = runLarder(c.args);
    EXPECT_EQ(run.status, c.status) << shown;
    // The whole text is compared, so a second message after the expected one fails the case too.
    EXPECT_EQ(run.err, c.err) << shown;
    EXPECT_EQ(run.out, "") << shown;
  }
  // The last case ended for want of a terminal, yet its print folder exists, together with the
  // missing parent "made": the folder is prepared before the terminal is asked for.
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "made/below"));
}

// A "~" that begins the path is replaced by the home folder, and missing parents are made as well.
// The last case has no home folder at all, which does no harm as its "~" is not at the start.
TEST(CommandLine, APrintFolderUnderTheHomeFolderIsMadeReady) {
  testing::TempDir home;
  struct Case {
    std::string given;
    const char* home;
    std::filesystem::path ready;
  };
  const Case cases[] = {
      {"~/prints", home.path().c_str(), home.path() / "prints"},
      {"~", home.path().c_str(), home.path()},
      {"~/a/b", home.path().c_str(), home.path() / "a/b"},
      {home.path().string() + "/~x", nullptr, home.path() / "~x"},  // only at the start
  };
  for (const Case& c : cases) {
    // A copy that can be changed, because preparePrintFolder puts the expanded path back into its
    // argument; an empty return means success.
    std::filesystem::path folder = c.given;
    EXPECT_EQ(preparePrintFolder(folder, c.home), "") << c.given;
    EXPECT_EQ(folder, c.ready) << c.given;
    EXPECT_TRUE(std::filesystem::is_directory(c.ready)) << c.given;
  }
}

TEST(CommandLine, HelpNamesEveryOptionAndTheEnvironment) {
  std::string help = helpText();
  // Looks for each word anywhere in the text, so the help can be reordered or reworded as long as
  // these names stay.
  for (const char* word :
       {"--print-to=FOLDER", "--mouse", "-h, --help", "--version", "LARDER_PRINT_TO",
        "LARDER_MOUSE=1", "LPDEST", "PRINTER", "NO_COLOR", "TERM", "LANG", "Exit status", "shelf"})
    EXPECT_NE(help.find(word), std::string::npos) << word;
}

// The variable stands for the print folder's environment setting and counts only when no option
// names one. Without a folder argument the current one, ".", is used; an empty printTo means that
// none was chosen. After "--" even "--print-to" is a folder's name.
TEST(CommandLine, FolderAndPrintFolderFromArgumentsAndEnvironment) {
  struct Case {
    std::vector<std::string> args;
    const char* variable;
    std::string folder;
    std::string printTo;
  };
  const Case cases[] = {
      {{}, nullptr, ".", ""},
      {{"books/soups"}, nullptr, "books/soups", ""},
      {{"--print-to=out", "soups"}, nullptr, "soups", "out"},
      {{"soups", "--print-to", "out"}, nullptr, "soups", "out"},
      {{}, "kept", ".", "kept"},
      {{"--print-to", "out"}, "kept", ".", "out"},  // the option wins
      {{}, "", ".", ""},                            // an empty variable is not set
      {{"--", "--print-to"}, nullptr, "--print-to", ""},
  };
  for (const Case& c : cases) {
    CommandLine line = parseCommandLine(c.args, c.variable);
    EXPECT_EQ(line.action, CommandLine::Action::kRead);
    EXPECT_EQ(line.folder, c.folder);
    EXPECT_EQ(line.printTo, c.printTo);
  }
}

// Of the variable's values tried here only "1" turns the mouse on; "yes" does not. The variable
// cannot overrule the option either: "--mouse" wins over "0".
TEST(CommandLine, TheMouseIsOffUnlessTheOptionOrLarderMouseOneAsksForIt) {
  struct Case {
    std::vector<std::string> args;
    const char* variable;
    bool mouse;
  };
  const Case cases[] = {
      {.args = {}, .variable = nullptr, .mouse = false},
      {.args = {"--mouse"}, .variable = nullptr, .mouse = true},
      {.args = {"soups", "--mouse"}, .variable = "0", .mouse = true},
      {.args = {}, .variable = "1", .mouse = true},
      {.args = {}, .variable = "0", .mouse = false},
      {.args = {}, .variable = "", .mouse = false},
      {.args = {}, .variable = "yes", .mouse = false},
      {.args = {"--", "--mouse"}, .variable = nullptr, .mouse = false},  // a folder's name
  };
  for (const Case& c : cases) {
    // The second argument is the print folder's variable, left unset here; the mouse's variable is
    // the third.
    CommandLine line = parseCommandLine(c.args, nullptr, c.variable);
    EXPECT_EQ(line.action, CommandLine::Action::kRead);
    // Both parts of the message are guarded: back() on an empty list and a null char pointer sent
    // to a stream are undefined behaviour.
    EXPECT_EQ(line.mouse, c.mouse)
        << (c.args.empty() ? "" : c.args.back()) << " " << (c.variable ? c.variable : "(unset)");
  }
}

TEST(NoBookNote, NamesTheFolderEscapedAndPointsAtTheHelp) {
  testing::TempDir dir;
  // The folder is still empty at this point; the same call gives true at the end, once a book file
  // has been written.
  EXPECT_FALSE(holdsBook(dir.path()));
  // The line feed comes out as the four characters \x0A, which keeps the note on one line whatever
  // the folder is called.
  EXPECT_EQ(noBookNote("my\nbooks"),
            "my\\x0Abooks: no book here: it has no ISSUE, nor do the folders in it (see larder "
            "--help)");
  // The current folder is named by its full path.
  std::string note = noBookNote(".");
  // A bare "." would not tell the user which folder was searched.
  EXPECT_NE(note.find(std::filesystem::current_path().string()), std::string::npos) << note;
  dir.write("issue", "x");  // found in either case, as the reader finds it
  EXPECT_TRUE(holdsBook(dir.path()));
}

}  // namespace
}  // namespace larder

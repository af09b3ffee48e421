// The book tool ended by a signal part way through writing a file (strace
// brings the signal at a step of the write) leaves no temporary file, and
// the file that was there before whole.

#include <gtest/gtest.h>

#include <csignal>

#include "support/scenario.h"
#include "tool_runner.h"

namespace larder::testing {
namespace {

namespace fs = std::filesystem;

const std::string kSource =
    "book\ncontents one\n\nlogo\n|LOGO\n\npage one\ntype I\ntarget NOTES.DOC\n|one\n\n"
    "document NOTES.DOC\n|notes\n";

std::vector<std::string> hiddenNames(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    if (name[0] == '.' && name != ".larder-book-files") names.push_back(name);
  }
  return names;
}

TEST(BookToolInterrupted, ASignalWhileAFileIsWrittenLeavesNoTemporaryFile) {
  struct Case {
    std::string what;
    std::vector<std::string> command;  // OUT stands for the output
    std::string inject;
    int sig;
  };
  // build writes ISSUE, LOGO.2, NOTES.DOC, then its list of files; each
  // file's bytes are written before its mode is set (fchmod) and it is
  // renamed. An injected error with the signal keeps the call from being made.
  const std::vector<Case> cases = {
      {"build, ISSUE written", {"build", "SRC", "OUT"}, "fchmod:signal=SIGINT:when=1", SIGINT},
      {"build, LOGO.2 written", {"build", "SRC", "OUT"}, "fchmod:signal=SIGHUP:when=2", SIGHUP},
      {"build, before LOGO.2's rename",
       {"build", "SRC", "OUT"},
       "rename:error=EINTR:signal=SIGTERM:when=2",
       SIGTERM},
      {"export, a page written",
       {"export", "--html", "BOOK", "OUT"},
       "fchmod:signal=SIGINT:when=1",
       SIGINT},
      {"text export, before the rename",
       {"export", "--text", "BOOK", "OUT/book.txt"},
       "rename:error=EINTR:signal=SIGHUP:when=1",
       SIGHUP},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir work;
    work.write("book.src", kSource);
    fs::path book = work.path() / "book", out = work.path() / "out";
    ASSERT_EQ(runTool({"build", (work.path() / "book.src").string(), book.string()}).status, 0);
    fs::create_directory(out);
    work.write("out/ISSUE", "earlier");
    work.write("out/book.txt", "earlier");
    std::vector<std::string> args;
    for (std::string arg : c.command) {
      if (arg == "SRC") arg = (work.path() / "book.src").string();
      if (arg == "BOOK") arg = book.string();
      if (arg.starts_with("OUT")) arg = out.string() + arg.substr(3);
      args.push_back(arg);
    }
    ToolRun run = runProgramUnder(underStrace({"-e", "inject=" + c.inject}), "larder-book", args);
    EXPECT_TRUE(run.status == -1 || run.status == 128 + c.sig) << run.status << run.err;
    EXPECT_EQ(hiddenNames(out), std::vector<std::string>{});
    EXPECT_EQ(work.read("out/book.txt"), "earlier");
    // ISSUE is renamed before LOGO.2 is written.
    if (c.what.find("LOGO.2") == std::string::npos) {
      EXPECT_EQ(work.read("out/ISSUE"), "earlier");
    }
  }
}

}  // namespace
}  // namespace larder::testing

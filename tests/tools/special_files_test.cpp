// The book tool opens only regular files: a FIFO or a folder under a book
// file's name is reported at once as a bad file name, never waited on (check
// names an ISSUE that is a folder as such).

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/scenario.h"
#include "tool_runner.h"

namespace larder::testing {
namespace {

namespace fs = std::filesystem;

TEST(BookToolSpecialFiles, AFifoOrFolderIsABadFileNameAndNothingWaits) {
  struct Case {
    const char* name;
    std::vector<std::string> command;  // run on the book's folder
    std::string says;
    std::string asFolder = "";  // when a folder is told otherwise
  };
  const std::vector<Case> cases = {
      {"ISSUE",
       {"check"},
       "ISSUE: error: cannot be read: Bad file name",
       "ISSUE: error: is a folder, not the book file"},
      {"ISSUE", {"dump"}, "ISSUE: cannot be read: Bad file name"},
      {"ISSUE", {"pages"}, "ISSUE: cannot be read: Bad file name"},
      {"LOGO.2", {"check"}, "Bad file name"},
      {"LOGO.2", {"dump"}, "Bad file name"},
      {"NOTES.DOC",
       {"check"},
       "NOTES.DOC: error: page 2 \"ONE\": the document cannot be read: Bad file name"},
  };
  for (const auto& c : cases) {
    for (bool fifo : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + " " + c.command[0] + (fifo ? " fifo" : " folder"));
      TempDir work;
      work.write("book.src",
                 "book\ncontents one\n\nlogo\n|title\n\npage one\ntype I\ntarget NOTES.DOC\n"
                 "|one\n\ndocument NOTES.DOC\n|notes\n");
      fs::path book = work.path() / "book";
      ASSERT_EQ(runTool({"build", (work.path() / "book.src").string(), book.string()}).status, 0);
      fs::remove(book / c.name);
      if (fifo) {
        ASSERT_EQ(::mkfifo((book / c.name).c_str(), 0600), 0);
      } else {
        fs::create_directory(book / c.name);
      }
      std::vector<std::string> args = c.command;
      args.push_back(book.string());
      ToolRun run = runTool(args);
      EXPECT_EQ(run.status, 1);
      const std::string& says = !fifo && !c.asFolder.empty() ? c.asFolder : c.says;
      EXPECT_NE(run.err.find(says), std::string::npos) << run.err;
    }
  }
}

}  // namespace
}  // namespace larder::testing

// No command of the book tool writes a control character of a file name, a
// folder name or a book raw: each is written as the source format writes a
// byte, {#xx}, so nothing from a book's folder acts on the terminal.

#include <gtest/gtest.h>

#include "support/scenario.h"
#include "tool_runner.h"

namespace larder::testing {
namespace {

// A name that sets a terminal's title when it is printed raw.
const std::string kTitleSequence = "\x1B]0;pwned\x07";

bool hasControlBytes(const std::string& text) {
  for (char c : text) {
    auto b = static_cast<unsigned char>(c);
    if ((b < 0x20 && b != '\n') || b == 0x7F) return true;
  }
  return false;
}

TEST(BookToolOutput, NoControlCharacterOfANameOrABookReachesTheTerminal) {
  TempDir work;
  const std::filesystem::path book = work.path() / ("book" + kTitleSequence);
  // A page name holding the byte 1B, which the PC shows as an arrow, and a
  // document named with the title sequence, which dump writes out.
  work.write("book.src",
             "book\ncontents one\n\npage one\ntype I\nname ESC{#1B}NAME\ntarget MISSING.DOC\n"
             "|butter\n");
  ASSERT_EQ(runTool({"build", (work.path() / "book.src").string(), book.string()}).status, 1);
  const std::string docName = kTitleSequence + ".DOC";
  work.write(("book" + kTitleSequence + "/" + docName), "a line\r\n");

  struct Case {
    std::vector<std::string> args;
    std::string shows;  // in the output or the errors
  };
  const std::string escaped = "{#1B}]0;pwned{#07}";
  const std::vector<Case> cases = {
      {{"check", book.string()}, "book" + escaped + "/MISSING.DOC: error: page 2 \"ESC←NAME\""},
      {{"pages", book.string()}, "ESC←NAME"},
      {{"search", book.string(), "butter"}, "    2  ESC←NAME"},
      {{"search", "-r", work.path().string(), "butter"}, "book" + escaped + ":    2"},
      // No DOS name holds control characters, so no page can open it: the
      // dump leaves it out and says so.
      {{"dump", book.string()}, "the document " + escaped + ".DOC is not a name"},
      {{"check", (work.path() / ("none" + kTitleSequence)).string()}, "none" + escaped},
      {{"export", "--text", (work.path() / ("none" + kTitleSequence)).string(),
        (work.path() / "none.txt").string()},
       "none" + escaped},
      {{"bake" + kTitleSequence}, "unknown command \"bake" + escaped + "\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.front());
    ToolRun run = runTool(c.args);
    EXPECT_FALSE(hasControlBytes(run.out)) << run.out;
    EXPECT_FALSE(hasControlBytes(run.err)) << run.err;
    EXPECT_NE((run.out + run.err).find(c.shows), std::string::npos) << run.out << run.err;
  }

  // Nor does the source the dump writes hold a control byte of a name.
  ToolRun dump = runTool({"dump", book.string(), "-o", (work.path() / "dumped.src").string()});
  ASSERT_EQ(dump.status, 0) << dump.err;
  EXPECT_FALSE(hasControlBytes(work.read("dumped.src")));
}

}  // namespace
}  // namespace larder::testing

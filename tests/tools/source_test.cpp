// A fault in a book source is one line naming the file, the line or page,
// and what is wrong; nothing is built.

#include <gtest/gtest.h>

#include "support/scenario.h"
#include "tool_runner.h"

namespace larder::testing {
namespace {

TEST(BookSource, AFaultNamesTheFileTheLineAndWhatIsWrong) {
  struct Case {
    std::string source;
    std::string says;  // after the source file's name
  };
  const std::string head = "book\ncontents one\n\npage one\n";
  const std::vector<Case> cases = {
      {head + "next two\n|x\n", ": page one: next: no page is labelled \"two\""},
      {head + "|{purple}x\n", ":5: \"purple\" is not a colour"},
      {head + "|{yellow on lightred}x\n",
       ":5: \"yellow on lightred\" is not a colour (a background is one of the first eight "
       "colours)"},
      {head + "|{300*-}\n", ":5: a run counts 1 to 255 characters"},
      {head + "|end ▼ here\n", ":5: the character \"▼\" is a code inside a line; write {#1F}"},
      {head + "|a tab\there\n", ":5: the character \"\t\" is not in code page 437"},
      {head + "colour red\n", ":5: \"colour\" is not a field of a page"},
      {head + "field2 ab\n", ":5: field2 is exactly one character"},
      {head + "\npage one\n", ":6: the label \"one\" names an earlier page too"},
      {"title LOOSE\n", ":1: \"title\" stands outside a block"},
      {"book\ntitle SEVENTEEN LETTERS\n", ":2: the title holds at most 16 characters"},
      {head + "trailer-kind T\n", ":5: T and C begin body lines, not a trailer"},
      {head + "|x\n\ndocument A.DOC\n|x\ndocument a.doc\n",
       ":9: the document A.DOC is given twice"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    TempDir work;
    work.write("book.src", c.source);
    std::string source = (work.path() / "book.src").string();
    ToolRun run = runTool({"build", source, (work.path() / "out").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.rfind(source + c.says, 0), 0u) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_FALSE(std::filesystem::exists(work.path() / "out" / "ISSUE"));
  }
}

}  // namespace
}  // namespace larder::testing

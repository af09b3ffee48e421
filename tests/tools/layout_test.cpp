// A built book never has a record that begins with "H" unless a page starts
// there, and the layout that keeps it so changes neither what a page shows
// nor what the search finds.

#include <gtest/gtest.h>

#include "page/page_render.h"
#include "support/scenario.h"
#include "tool_runner.h"

namespace larder::testing {
namespace {

// Header of a page named SOUP with no message or target: "H", the name, the
// eight separators and "-", "-", the type: 16 bytes, then its line end.
constexpr std::size_t kHeaderBytes = 17;

std::string dots(std::size_t n) {
  return std::string(n, '.');
}

TEST(BookLayout, AnHOnARecordStartMovesWithoutChangingThePageOrTheSearch) {
  struct Case {
    const char* what;
    std::string page;  // directives and lines of the page labelled soup
    std::string row1;  // what the page shows on row 1
  };
  // Each "H" would land on byte 0 of the page's second or third record.
  // Body text after the visible end ({#1F}) keeps the lines narrow; the
  // search still reads it.
  const std::string onEdge = "Soup{#1F}" + dots(128 - kHeaderBytes - 1 - 5);
  const std::vector<Case> cases = {
      {"body text", "|" + onEdge + "Hot soup\n", "Soup"},
      {"the trailer's kind byte",
       "trailer-kind H\n|Soup{#1F}" + dots(128 - kHeaderBytes - 1 - 6) + "\n", "Soup"},
      {"a header's message", "field5 " + dots(114) + "\nmessage Hot soup\n|Soup\n", "Soup"},
      {"a header's target", "target " + dots(113) + "HOT\n|Hot soup\n", "Hot soup"},
      {"H after H", "|" + onEdge + "HHHot soup\n", "Soup"},
      {"two edges", "|" + onEdge + "Hot " + dots(124) + "Hot soup\n", "Soup"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir work;
    work.write("book.src", "book\ncontents soup\n\npage soup\ntype I\nmenu soup\n" + c.page +
                               "\npage after\ntype T\n|another page\n");
    ToolRun build =
        runTool({"build", (work.path() / "book.src").string(), (work.path() / "book").string()});
    // The build checks the book it made: no record begins with "H" out of place
    // (the target of nothing but dots is only warned of).
    EXPECT_EQ(build.status, 0) << build.err;
    EXPECT_EQ(build.err.find("error"), std::string::npos) << build.err;

    Scenario s;
    s.dir.write("ISSUE", work.read("book/ISSUE"));
    s.console.openRecords(1, "ISSUE");
    s.reader.nav.currentPage = 2;
    showPage(s.console, s.reader.files, pageView(s.reader.nav, s.reader.search, s.reader.layout),
             s.reader.page);
    EXPECT_EQ(s.text(1) + "|" + s.text(2), c.row1 + "|");
    EXPECT_EQ(s.reader.page.menuPage, 2);

    ToolRun search = runTool({"search", (work.path() / "book").string(), "hot soup,SOUP"});
    std::string expected = c.what == std::string("the trailer's kind byte") ? "" : "    2  SOUP\n";
    EXPECT_EQ(search.out, expected);
  }
}

TEST(BookLayout, APageThatCannotBeLaidOutIsRefusedWithTheReason) {
  TempDir work;
  work.write("book.src", "book\ncontents soup\n\npage soup\n|" + std::string(130, 'H') + "\n");
  ToolRun build =
      runTool({"build", (work.path() / "book.src").string(), (work.path() / "book").string()});
  EXPECT_EQ(build.status, 1);
  EXPECT_EQ(build.err,
            (work.path() / "book.src").string() +
                ":4: error: page soup: it holds more than 127 \"H\" in a row, which always "
                "reach a record start\n");
  EXPECT_FALSE(std::filesystem::exists(work.path() / "book" / "ISSUE"));
}

}  // namespace
}  // namespace larder::testing

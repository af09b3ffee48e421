// larder-book pages: one line per page with its number, type, name, links,
// what Enter opens and message.

#include <gtest/gtest.h>

#include "support/scenario.h"
#include "tool_runner.h"

namespace larder::testing {
namespace {

// `pages` of the book built from the source.
ToolRun pagesOf(TempDir& work, const std::string& source) {
  // A failed build is recorded by EXPECT and does not stop the helper, so pages still runs and the
  // test can fail twice for one cause.
  work.write("book.src", source);
  EXPECT_EQ(runTool({"build", (work.path() / "book.src").string(), (work.path() / "book").string()})
                .status,
            0);
  return runTool({"pages", (work.path() / "book").string()});
}

TEST(BookPages, EachRecipePageShowsWhatEnterOpens) {
  TempDir work;
  // The three targets give the three outcomes: a document of the book, the word index, which opens
  // the search, and a name that opens nothing and is shown in brackets as stored.
  ToolRun run = pagesOf(
      work,
      "book\ncontents soup\n\npage soup\ntype I\ntarget SOUP.DOC\n|soup\n\n"
      "page find\ntype I\ntarget index\n|find\n\npage odd\ntype I\ntarget soup.txt\n|odd\n\n"
      "document SOUP.DOC\n|hot\n");
  EXPECT_EQ(run.status, 0) << run.err;
  // Pages are numbered from 2 because record 1 holds the issue record. A page without a name line
  // shows its label in capitals.
  EXPECT_EQ(run.out,
            "    2  I  SOUP                         prev 0  next 0  menu 0  enter SOUP.DOC\n"
            "    3  I  FIND                         prev 0  next 0  menu 0  enter search\n"
            "    4  I  ODD                          prev 0  next 0  menu 0  enter nothing "
            "(soup.txt)\n");
}

TEST(BookPages, OneLinePerPageWithItsLinksChoicesAndMessage) {
  TempDir work;
  ToolRun run =
      pagesOf(work,
              "book\ncontents menu\n\npage menu\ntype S\nmessage Pick a ^letter^.\n"
              "choice A dish\nchoice B dish\n|menu\n\npage dish\nname BOILED EGG\ntype I\n"
              "previous menu\nmenu menu\n|egg\n");
  EXPECT_EQ(run.status, 0) << run.err;
  // The label dish becomes page 3, so both choices print as 3, and the links back to menu print as
  // 2. A link not given prints as 0, while the choices, enter and message parts are left out when
  // the page has none.
  EXPECT_EQ(run.out,
            "    2  S  MENU                         prev 0  next 0  menu 0  choices A=3 B=3  | "
            "Pick a ^letter^.\n"
            "    3  I  BOILED EGG                   prev 2  next 0  menu 2\n");
}

}  // namespace
}  // namespace larder::testing

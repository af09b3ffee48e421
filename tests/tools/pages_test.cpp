// larder-book pages: one line per page with its number, type, name, links
// and message.

#include <gtest/gtest.h>

#include "support/scenario.h"
#include "tool_runner.h"

namespace larder::testing {
namespace {

TEST(BookPages, OneLinePerPageWithItsLinksChoicesAndMessage) {
  TempDir work;
  work.write("book.src",
             "book\ncontents menu\n\npage menu\ntype S\nmessage Pick a ^letter^.\n"
             "choice A dish\nchoice B dish\n|menu\n\npage dish\nname BOILED EGG\ntype I\n"
             "previous menu\nmenu menu\n|egg\n");
  ASSERT_EQ(runTool({"build", (work.path() / "book.src").string(), (work.path() / "book").string()})
                .status,
            0);
  ToolRun run = runTool({"pages", (work.path() / "book").string()});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "    2  S  MENU                         prev 0  next 0  menu 0  choices A=3 B=3  | "
            "Pick a ^letter^.\n"
            "    3  I  BOILED EGG                   prev 2  next 0  menu 2\n");
}

}  // namespace
}  // namespace larder::testing

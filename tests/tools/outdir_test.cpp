// build keeps its folder clean: a later build removes the files an earlier
// one wrote and no longer writes, and never a file it did not write.

#include <gtest/gtest.h>

#include "support/scenario.h"
#include "tool_runner.h"

namespace larder::testing {
namespace {

const std::string kBook = "book\ncontents one\n\npage one\ntype I\ntarget A.DOC\n|one\n";

int build(const TempDir& work, const std::string& source) {
  work.write("book.src", source);
  return runTool({"build", (work.path() / "book.src").string(), (work.path() / "out").string()})
      .status;
}

TEST(BookBuild, ALaterBuildRemovesOnlyWhatTheEarlierOneWrote) {
  TempDir work;
  ASSERT_EQ(build(work, kBook + "\nlogo\n|title\n\ndocument A.DOC\n|a\n\ndocument B.DOC\n|b\n"), 0);
  ASSERT_TRUE(work.exists("out/B.DOC"));
  ASSERT_TRUE(work.exists("out/LOGO.2"));
  work.write("out/NOTES.TXT", "the author's own");
  work.write("out/C.DOC", "not written by a build");

  // The title page and B.DOC are gone from the source.
  ASSERT_EQ(build(work, kBook + "\ndocument A.DOC\n|a again\n"), 0);
  EXPECT_FALSE(work.exists("out/B.DOC"));
  EXPECT_FALSE(work.exists("out/LOGO.2"));
  EXPECT_EQ(work.read("out/A.DOC"), "a again\r\n");
  EXPECT_EQ(work.read("out/NOTES.TXT"), "the author's own");
  EXPECT_EQ(work.read("out/C.DOC"), "not written by a build");
  EXPECT_EQ(folderFiles(work.path() / "out").size(), 4u);  // ISSUE, A.DOC and the two above
}

TEST(BookBuild, AListNamingFilesOutsideTheFolderRemovesNothing) {
  TempDir work;
  ASSERT_EQ(build(work, kBook + "\ndocument A.DOC\n|a\n"), 0);
  work.write("victim", "keep me");
  std::filesystem::create_directories(work.path() / "out" / "SUB");
  work.write("out/SUB/X.DOC", "keep me too");
  std::filesystem::create_symlink(work.path() / "victim", work.path() / "out" / "LINK.DOC");
  // A list changed by hand, or by a book from elsewhere.
  work.write("out/.larder-book-files", "ISSUE\nA.DOC\n../victim\n" +
                                           (work.path() / "victim").string() +
                                           "\nSUB/X.DOC\nSUB\nLINK.DOC\n..\n.\n");
  ASSERT_EQ(build(work, kBook + "\ndocument A.DOC\n|a\n"), 0);
  EXPECT_EQ(work.read("victim"), "keep me");
  EXPECT_EQ(work.read("out/SUB/X.DOC"), "keep me too");
  EXPECT_TRUE(std::filesystem::is_symlink(work.path() / "out" / "LINK.DOC"));
  EXPECT_TRUE(work.exists("out/A.DOC"));
}

TEST(BookBuild, ASourceThatCannotBeBuiltLeavesTheFolderAsItWas) {
  TempDir work;
  ASSERT_EQ(build(work, kBook + "\ndocument A.DOC\n|a\n"), 0);
  EXPECT_EQ(build(work, kBook + "next nowhere\n"), 1);
  EXPECT_TRUE(work.exists("out/A.DOC"));
  EXPECT_EQ(work.read("out/A.DOC"), "a\r\n");
}

}  // namespace
}  // namespace larder::testing

// The book tool keeps to the book's folder: build writes only plain names
// inside OUTDIR and never through a symbolic link; dump copies no file that a
// link brings in from outside the book's folder.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/scenario.h"
#include "tool_runner.h"

namespace larder::testing {
namespace {

namespace fs = std::filesystem;

const std::string kHead = "book\ncontents one\n\npage one\n|one\n\n";

// The names cover the parent folder, absolute paths, subfolders with either slash, a drive prefix,
// the two dot names, a wildcard and endings other than .DOC.
TEST(BookToolFolder, ADocumentNamedOutsideTheOutputFolderIsAnErrorAndNothingIsBuilt) {
  for (const std::string name :
       {"../ESCAPE.DOC", "/tmp/ESCAPE.DOC", "SUB/ESCAPE.DOC", "SUB\\ESCAPE.DOC", "A:ESCAPE.DOC",
        "..", ".", "./ESCAPE.DOC", "BAD?.DOC", "ESCAPE.TXT", "ESCAPE.DOCX"}) {
    SCOPED_TRACE(name);
    TempDir work;
    work.write("book.src", kHead + "document OK.DOC\n|fine\n\ndocument " + name + "\n|x\n");
    std::string source = (work.path() / "book.src").string();
    ToolRun run = runTool({"build", source, (work.path() / "out").string()});
    EXPECT_EQ(run.status, 1);
    // A result of 0 from rfind with start 0 means that the error text begins with this string, so
    // nothing else may be reported before it.
    EXPECT_EQ(run.err.rfind(
                  source + ":10: error: a document's name is a file name in the book's folder", 0),
              0u)
        << run.err;
    // Not even the folder exists, so the name is refused before any output is made.
    EXPECT_FALSE(fs::exists(work.path() / "out"));
    // This is where ../ESCAPE.DOC would land when taken from the folder out.
    EXPECT_FALSE(fs::exists(work.path() / "ESCAPE.DOC"));
    EXPECT_FALSE(fs::exists("/tmp/ESCAPE.DOC"));
  }
}

TEST(BookToolFolder, BuildReplacesALinkInTheOutputFolderAndLeavesItsTargetAlone) {
  TempDir work;
  work.write("victim.txt", "private");
  // A known mode is set here so that the check below can tell whether build changed the
  // permissions through a link, as well as the contents.
  fs::permissions(work.path() / "victim.txt", fs::perms::owner_read | fs::perms::owner_write);
  fs::create_directory(work.path() / "out");
  // Links at the names build writes, and at the temporary name an older
  // build wrote through.
  for (const char* name : {"ISSUE", "NOTES.DOC", "ISSUE.part", "NOTES.DOC.part"})
    fs::create_symlink(work.path() / "victim.txt", work.path() / "out" / name);
  work.write("book.src", kHead + "document NOTES.DOC\n|notes\n");
  // The folder and its links exist before this first build, so build meets them as files it did
  // not make.
  ToolRun run =
      runTool({"build", (work.path() / "book.src").string(), (work.path() / "out").string()});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(work.read("victim.txt"), "private");
  EXPECT_EQ(fs::status(work.path() / "victim.txt").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  // is_symlink looks at the entry itself and does not follow it, so a link still in place would be
  // seen even if its target held the right bytes.
  EXPECT_FALSE(fs::is_symlink(work.path() / "out" / "ISSUE"));
  EXPECT_EQ(work.read("out/NOTES.DOC"), "notes\r\n");
}

TEST(BookToolFolder, DumpLeavesOutADocumentThatLinksOutOfTheBooksFolder) {
  TempDir work;
  work.write("victim.txt", "secret words");
  work.write("book.src", kHead + "document INSIDE.DOC\n|inside\n");
  ASSERT_EQ(runTool({"build", (work.path() / "book.src").string(), (work.path() / "book").string()})
                .status,
            0);
  // Both links are added after the build, so dump finds documents that the source never named.
  fs::create_symlink(work.path() / "victim.txt", work.path() / "book" / "STORE.DOC");
  // A relative link is resolved from the folder that holds it, so this one leads to
  // book/INSIDE.DOC and stays inside.
  fs::create_symlink("INSIDE.DOC", work.path() / "book" / "ALSO.DOC");
  ToolRun run = runTool({"dump", (work.path() / "book").string()});
  // A document left out is told on the error output but does not make the dump fail.
  EXPECT_EQ(run.status, 0) << run.err;
  // Neither the target's words nor its file name may reach the dumped source.
  EXPECT_EQ(run.out.find("secret"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("victim"), std::string::npos) << run.out;
  EXPECT_NE(run.err.find("the document STORE.DOC is a link to a file outside the book's folder"),
            std::string::npos)
      << run.err;
  // A link inside the folder is a document under its own name.
  EXPECT_NE(run.out.find("document ALSO.DOC\n|inside\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("document INSIDE.DOC\n|inside\n"), std::string::npos) << run.out;
}

TEST(BookToolFolder, DumpRefusesABookFileThatLinksOutOfTheBooksFolder) {
  for (const char* name : {"ISSUE", "LOGO.2"}) {
    SCOPED_TRACE(name);
    TempDir work;
    work.write("book.src", kHead);
    ASSERT_EQ(
        runTool({"build", (work.path() / "book.src").string(), (work.path() / "book").string()})
            .status,
        0);
    // The linked ISSUE is an exact copy of the valid one, so only the place it is stored can be
    // the reason for refusal, not its contents.
    std::string bytes = std::string(name) == "ISSUE" ? work.read("book/ISSUE") : "Hsecret";
    work.write("elsewhere", bytes);
    // The source has no title page, so LOGO.2 may not exist yet; remove then returns false and
    // does not throw.
    fs::remove(work.path() / "book" / name);
    fs::create_symlink(work.path() / "elsewhere", work.path() / "book" / name);
    ToolRun run = runTool({"dump", (work.path() / "book").string()});
    EXPECT_EQ(run.status, 1);
    // The refusal comes before any of the source is printed, so no half dump is left on the
    // output.
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(name + std::string(": is a link to a file outside the book's folder")),
              std::string::npos)
        << run.err;
  }
}

}  // namespace
}  // namespace larder::testing

// Where the export writes: never through a link at a name it writes, never
// over the book's own files, never a file brought in from outside the book;
// a write that fails says why and leaves an earlier output whole.

#include <gtest/gtest.h>

#include <set>

#include "export/book_export.h"
#include "support/scenario.h"
#include "tool_runner.h"

namespace larder::testing {
namespace {

namespace fs = std::filesystem;

const std::string kSource =
    "book\ntitle SMALL\ncontents one\n\n"
    "page one\ntype I\ntarget NOTES.DOC\n|one\n\n"
    "page two\n|two\n\n"
    "document NOTES.DOC\n|notes\n";

struct Work {
  TempDir dir;
  fs::path book = dir.path() / "book";
  Work() {
    dir.write("book.src", kSource);
    EXPECT_EQ(runTool({"build", (dir.path() / "book.src").string(), book.string()}).status, 0);
    dir.write("victim.txt", "private");
  }
  fs::path victim() const { return dir.path() / "victim.txt"; }
};

std::set<std::string> namesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

// A link at a name the site writes, also where an earlier export wrote
// that file, is never written through: it is left alone and reported, and
// its target keeps its bytes; no temporary file is left.
TEST(ExportOutput, ALinkAtANameTheSiteWritesIsNotWrittenThrough) {
  Work work;
  // The names the export writes, learnt from an export into a new folder.
  fs::path fresh = work.dir.path() / "fresh";
  ASSERT_EQ(runTool({"export", "--html", work.book.string(), fresh.string()}).status, 0);
  const std::set<std::string> names = namesIn(fresh);
  ASSERT_TRUE(names.contains("index.html"));
  ASSERT_GT(names.size(), 4u);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    fs::path out = work.dir.path() / ("out-" + name);
    fs::copy(fresh, out);
    fs::remove(out / name);
    fs::create_symlink(work.victim(), out / name);
    ToolRun run = runTool({"export", "--html", work.book.string(), out.string()});
    EXPECT_EQ(work.dir.read("victim.txt"), "private");
    if (name != kSiteManifestName) {
      EXPECT_EQ(run.status, 1) << run.err;
      EXPECT_NE(run.err.find((out / name).string() + ": left alone"), std::string::npos) << run.err;
    }
    EXPECT_EQ(namesIn(out), names);  // no temporary file left
  }
}

TEST(ExportOutput, ALinkAtTheTextsNameIsReplacedAndItsTargetLeftAlone) {
  Work work;
  fs::path out = work.dir.path() / "book.txt";
  fs::create_symlink(work.victim(), out);
  ToolRun run = runTool({"export", "--text", work.book.string(), out.string()});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(work.dir.read("victim.txt"), "private");
  EXPECT_FALSE(fs::is_symlink(out));
  EXPECT_NE(fileBytes(out).find("== NOTES.DOC =="), std::string::npos);
}

// A write that fails is named with the system's reason, and the file that
// was there before keeps its bytes.
TEST(ExportOutput, AFailedWriteSaysWhyAndLeavesTheEarlierFileWhole) {
  struct Case {
    std::string what;
    bool html;
    std::string output;  // in the work folder
    int err;             // the full disk's errno; 0 for a missing folder
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"site, full disk", true, "site", ENOSPC, "No space left on device"},
      {"text, full disk", false, "book.txt", ENOSPC, "No space left on device"},
      {"site, quota", true, "site", EDQUOT, "Disk quota exceeded"},
      {"text, missing folder", false, "no-such-folder/book.txt", 0, "No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Work work;
    fs::path out = work.dir.path() / c.output;
    fs::path earlier = c.html ? out / "index.html" : out;
    if (c.err != 0) {
      fs::create_directories(earlier.parent_path());
      work.dir.write(earlier.lexically_relative(work.dir.path()).string(), "earlier");
    }
    std::vector<std::string> args = {"export", c.html ? "--html" : "--text", work.book.string(),
                                     out.string()};
    ToolRun run = c.err == 0 ? runTool(args)
                             : runProgramUnder(withFullDisk(earlier.parent_path(), c.err),
                                               "larder-book", args);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find(": cannot be written: " + c.reason), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("Input/output error"), std::string::npos) << run.err;
    if (c.err != 0) {
      EXPECT_EQ(fileBytes(earlier), "earlier");
      for (const std::string& name : namesIn(earlier.parent_path()))
        EXPECT_NE(name[0], '.') << name;  // no temporary file left
    }
  }
}

// Every byte of every file the export wrote, for a look for a victim's.
std::string allBytes(const fs::path& out) {
  if (fs::is_regular_file(out)) return fileBytes(out);
  std::string bytes;
  if (fs::is_directory(out))
    for (const auto& entry : fs::directory_iterator(out)) bytes += fileBytes(entry.path());
  return bytes;
}

TEST(ExportOutput, AFileALinkBringsInFromOutsideTheBookIsNotExported) {
  struct Case {
    std::string link;  // in the book's folder, to the victim
    bool html;
    std::string err;  // what the export says
    int status;
  };
  const std::vector<Case> cases = {
      {"NOTES.DOC", true,
       "NOTES.DOC (page 2): is a link to a file outside the book's folder; it is left out\n", 1},
      {"NOTES.DOC", false,
       "NOTES.DOC: is a link to a file outside the book's folder; it is left out\n", 1},
      {"LOGO.2", true,
       "/book/LOGO.2: is a link to a file outside the book's folder; export copies none\n", 1},
      {"ISSUE", false,
       "/book/ISSUE: is a link to a file outside the book's folder; export copies none\n", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link + (c.html ? " site" : " text"));
    Work work;
    work.dir.write("victim.txt", "Hprivate words\r\n");
    if (c.link == "ISSUE") fs::rename(work.book / "ISSUE", work.victim());
    fs::remove(work.book / c.link);
    fs::create_symlink(work.victim(), work.book / c.link);
    fs::path out = work.dir.path() / (c.html ? "site" : "book.txt");
    ToolRun run =
        runTool({"export", c.html ? "--html" : "--text", work.book.string(), out.string()});
    EXPECT_EQ(run.status, c.status);
    EXPECT_TRUE(run.err.ends_with(c.err)) << run.err;
    EXPECT_EQ(allBytes(out).find("private"), std::string::npos);
  }
}

TEST(ExportOutput, AnOutputThatIsOneOfTheBooksOwnFilesIsRefused) {
  struct Case {
    std::string command;  // "text" or "dump"
    std::string output;   // in the work folder
    std::string own;      // the book's file it is
  };
  const std::vector<Case> cases = {
      {"text", "book/ISSUE", "ISSUE"}, {"text", "book/NOTES.DOC", "NOTES.DOC"},
      {"text", "hard-link", "ISSUE"},  {"text", "link-to-logo", "LOGO.2"},
      {"dump", "book/ISSUE", "ISSUE"}, {"dump", "book/NOTES.DOC", "NOTES.DOC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command + " " + c.output);
    Work work;
    work.dir.write("book/LOGO.2", "Htitle\r\n");
    fs::create_hard_link(work.book / "ISSUE", work.dir.path() / "hard-link");
    fs::create_symlink(work.book / "LOGO.2", work.dir.path() / "link-to-logo");
    const std::string before = fileBytes(work.book / c.own);
    fs::path out = work.dir.path() / c.output;
    ToolRun run = c.command == "text"
                      ? runTool({"export", "--text", work.book.string(), out.string()})
                      : runTool({"dump", work.book.string(), "-o", out.string()});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.err,
              out.string() + ": is the book's own file " + c.own + "; it is not written over\n");
    EXPECT_EQ(fileBytes(work.book / c.own), before);
  }
}

}  // namespace
}  // namespace larder::testing

// larder-book search lists the pages that the reader's own search steps
// through: the first hit and every "+" after it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <optional>
#include <set>
#include <sstream>

#include "bookfile/page_reader.h"
#include "searchdialog/search_dialog.h"
#include "support/only_cpus.h"
#include "support/open_watch.h"
#include "support/scenario.h"
#include "tool_runner.h"

namespace larder::testing {
namespace {

// The hit pages of the reader's search, typed as a user would.
std::vector<int> readerHits(const std::filesystem::path& book, const std::string& text,
                            bool recipesOnly) {
  Scenario s;
  for (const auto& [name, bytes] : folderFiles(book)) s.dir.write(name, bytes);
  s.console.openRecords(1, "ISSUE");
  s.reader.nav.contentsPage = readIssueRecord(s.console.readRecord(1, 1)).contentsPage;
  s.backend.keys(std::string(recipesOnly ? "r" : "e") + text + "\r");
  s.backend.advance(std::chrono::seconds(6));  // the pause after "No Matches Found"
  std::vector<int> hits;
  if (!startSearch(s.console, s.reader.nav, s.reader.search, s.reader.page)) return hits;
  hits.push_back(s.reader.search.hitPage);
  for (;;) {
    continueSearch(s.console, s.reader.search);
    if (!s.reader.search.searchHasHit) return hits;
    hits.push_back(s.reader.search.hitPage);
  }
}

std::vector<int> toolHits(const std::filesystem::path& book, const std::string& text,
                          bool recipesOnly) {
  std::vector<std::string> args = {"search", book.string()};
  if (recipesOnly) args.push_back("--recipes");
  args.push_back(text);
  ToolRun run = runTool(args);
  EXPECT_EQ(run.status, 0) << run.err;
  std::vector<int> hits;
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) hits.push_back(std::stoi(line));
  return hits;
}

TEST(BookToolSearch, FindsWhatTheReadersSearchFindsInTheSampleBook) {
  TempDir work;
  ASSERT_EQ(runTool({"build", sampleSource().string(), work.path().string()}).status, 0);
  struct Case {
    std::string text;
    bool recipesOnly;
    std::size_t atLeast;  // hits expected, so that a case cannot pass by finding nothing
  };
  const std::vector<Case> cases = {
      {"butter", false, 5},  {"butter", true, 5},       {"oven,potato", true, 2},
      {"lemon", false, 3},   {"flour, salt", false, 1}, {"", true, 10},
      {"", false, 10},       {"kitchen", false, 1},     {"oven", false, 3},
      {"saffron", false, 0}, {"INDEX", false, 0},       {"chapter menu", true, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text + (c.recipesOnly ? " (recipes)" : " (entire book)"));
    std::vector<int> reader = readerHits(work.path(), c.text, c.recipesOnly);
    EXPECT_GE(reader.size(), c.atLeast);
    EXPECT_EQ(toolHits(work.path(), c.text, c.recipesOnly), reader);
  }
}

TEST(BookToolSearch, NamesEachHitPage) {
  TempDir work;
  ASSERT_EQ(runTool({"build", sampleSource().string(), work.path().string()}).status, 0);
  ToolRun run = runTool({"search", work.path().string(), "--recipes", "posset"});
  EXPECT_EQ(run.status, 0);
  ASSERT_EQ(toolHits(work.path(), "posset", true).size(), 1u);
  EXPECT_NE(run.out.find("  LEMON POSSET\n"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace larder::testing

namespace larder::testing {
namespace {

// A shelf: the sample book twice (one of them deeper down), a small book of
// its own, a book whose ISSUE cannot be read and a folder without a book.
class Shelf {
 public:
  Shelf() {
    build(sampleSource(), "a");
    build(sampleSource(), "b/c");
    work_.write("small.src",
                "book\ncontents one\n\npage one\ntype I\nname BUTTER CAKE\n|butter, eggs\n"
                "\npage two\nname PLAIN\n|water\n");
    build(work_.path() / "small.src", "d");
    std::filesystem::create_directories(path() / "e" / "ISSUE");
    std::filesystem::create_directories(path() / "empty");
  }
  std::filesystem::path path() const { return work_.path() / "shelf"; }
  std::string book(const std::string& name) const { return (path() / name).string(); }

 private:
  void build(const std::filesystem::path& source, const std::string& folder) {
    ASSERT_EQ(runTool({"build", source.string(), (path() / folder).string()}).status, 0);
  }
  TempDir work_;
};

// What the one-folder search prints for each book, each line after "FOLDER:".
std::string shelfLines(const std::vector<std::string>& books, const std::string& text,
                       bool recipesOnly) {
  std::string out;
  for (const auto& book : books) {
    std::vector<std::string> args = {"search", book};
    if (recipesOnly) args.push_back("--recipes");
    args.push_back(text);
    ToolRun one = runTool(args);
    std::istringstream lines(one.out);
    for (std::string line; std::getline(lines, line);) out += book + ":" + line + "\n";
  }
  return out;
}

TEST(BookToolSearch, AShelfSearchPrintsEachBooksHitsInTheirOrder) {
  Shelf shelf;
  struct Case {
    const char* what;
    std::vector<std::string> args;   // after "search"
    std::vector<std::string> books;  // whose hits are printed, in this order
    std::string text;
    bool recipesOnly;
    std::string err;  // a book that cannot be read: the line's start; empty for none
  };
  const std::string a = shelf.book("a"), c = shelf.book("b/c"), d = shelf.book("d"),
                    e = shelf.book("e"), empty = shelf.book("empty");
  const std::string root = shelf.path().string();
  const std::vector<Case> cases = {
      {"two folders", {d, a, "butter"}, {d, a}, "butter", false, ""},
      {"recipes of two folders", {a, d, "--recipes", "butter"}, {a, d}, "butter", true, ""},
      {"below a folder",
       {"-r", root, "oven,potato"},
       {a, c, d},
       "oven,potato",
       false,
       e + "/ISSUE: cannot be read: "},
      {"no hits anywhere",
       {"--recursive", root, "saffron"},
       {},
       "saffron",
       false,
       e + "/ISSUE: cannot be read: "},
      {"a folder without a book",
       {a, empty, d, "water"},
       {a, d},
       "water",
       false,
       empty + "/ISSUE: cannot be read: File not found"},
      {"a folder below which no book is",
       {"-r", empty, "water"},
       {},
       "water",
       false,
       empty + ": holds no book"},
  };
  // On every processor the process may use, and on one (the books then
  // searched one after the other, on no thread of their own).
  for (int cpus : {0, 1})
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what + std::string(cpus ? " on one processor" : ""));
      std::optional<OnlyCpus> one;
      if (cpus) one.emplace(cpus);
      std::vector<std::string> args = {"search"};
      args.insert(args.end(), c.args.begin(), c.args.end());
      ToolRun run = runTool(args);
      EXPECT_EQ(run.out, shelfLines(c.books, c.text, c.recipesOnly));
      if (c.err.empty()) {
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
      } else {
        EXPECT_EQ(run.err.rfind(c.err, 0), 0u) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_EQ(run.status, 1);
      }
    }
  // A case cannot pass by finding nothing.
  EXPECT_NE(shelfLines({a, d}, "butter", false).find(d + ":    2  BUTTER CAKE\n"),
            std::string::npos);
}

TEST(BookToolSearch, AShelfSearchListsEachFolderOnceAndOpensEachIssueOnce) {
  Shelf shelf;
  std::vector<std::filesystem::path> folders = {shelf.path()};
  for (const char* name : {"a", "b", "b/c", "d", "e", "empty"}) folders.push_back(shelf.book(name));
  std::multiset<std::string> expected = {"shelf/", "a/",     "b/",      "c/",      "d/",
                                         "e/",     "empty/", "a/ISSUE", "c/ISSUE", "d/ISSUE"};
  // e's ISSUE is a folder: the walk lists it, and the search opens it to
  // find it is no file.
  folders.push_back(shelf.book("e/ISSUE"));
  expected.insert({"ISSUE/", "ISSUE/"});
  OpenWatch watch(folders);
  ToolRun run = runTool({"search", "-r", shelf.path().string(), "butter"});
  EXPECT_EQ(run.status, 1) << "the book that cannot be read";
  EXPECT_NE(run.out, "");
  EXPECT_EQ(watch.opened(), expected);
}

// A folder that -r cannot list may hold books: it is told, one line each,
// with the reason, the books elsewhere are searched all the same, and the
// status is 1. Here a folder whose path is longer than PATH_MAX, and, where
// the permissions hold (not for root), a folder that may not be read.
TEST(BookToolSearch, AFolderThatCannotBeListedIsToldAndGivesStatusOne) {
  Shelf shelf;
  const std::string d = shelf.book("d");
  // Folders of 200 characters, made one inside the other by descriptor, so
  // that no call is given the whole path.
  std::string deep = shelf.book("z");
  std::filesystem::create_directory(deep);
  int fd = ::open(deep.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(fd, 0);
  const std::string name(200, 'x');
  while (deep.size() <= PATH_MAX) {
    ASSERT_EQ(::mkdirat(fd, name.c_str(), 0755), 0);
    int inner = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY);
    ::close(fd);
    fd = inner;
    ASSERT_GE(fd, 0);
    deep += "/" + name;
  }
  ::close(fd);
  // The first folder on the way whose path is PATH_MAX long or longer.
  std::string tooLong = deep;
  for (std::size_t at = 0; (at = deep.find('/', at + 1)) != std::string::npos;) {
    if (at >= PATH_MAX) {
      tooLong = deep.substr(0, at);
      break;
    }
  }
  ToolRun run = runTool({"search", "-r", shelf.book("d"), shelf.book("z"), "butter"});
  EXPECT_EQ(run.out, shelfLines({d}, "butter", false));
  EXPECT_EQ(run.err, tooLong + ": cannot be listed: File name too long\n");
  EXPECT_EQ(run.status, 1);

  if (::geteuid() != 0) {
    std::filesystem::create_directory(shelf.book("locked"));
    std::filesystem::permissions(shelf.book("locked"), std::filesystem::perms::none);
    run = runTool({"search", "-r", shelf.book("locked"), "butter"});
    std::filesystem::permissions(shelf.book("locked"), std::filesystem::perms::owner_all);
    EXPECT_EQ(run.err, shelf.book("locked") + ": cannot be listed: Permission denied\n");
    EXPECT_EQ(run.status, 1);
  }
}

}  // namespace
}  // namespace larder::testing

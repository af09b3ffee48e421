// larder-book search lists the pages that the reader's own search steps
// through: the first hit and every "+" after it.

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>

#include "bookfile/page_reader.h"
#include "searchdialog/search_dialog.h"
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
  if (!startSearch(s.reader)) return hits;
  hits.push_back(s.reader.search.hitPage);
  for (;;) {
    continueSearch(s.reader);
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

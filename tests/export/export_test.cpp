// The export of a book: the text form against a golden file, the site's
// files kept inside the output folder, names and texts from the book made
// safe, and the off-screen back end that the export draws on.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/error.h"
#include "base/posix_files.h"
#include "commands.h"
#include "console/console.h"
#include "console/printer.h"
#include "export/book_export.h"
#include "export/screen_html.h"
#include "offscreen/offscreen_backend.h"
#include "support/scenario.h"
#include "support/test_helpers.h"

namespace larder::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kSourceDir = LARDER_SOURCE_DIR;

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Builds a book from its source text into dir/book; the build's check may
// report problems the test wants the book to have.
fs::path buildBook(const TempDir& dir, const std::string& source) {
  dir.write("book.src", source);
  fs::path book = dir.path() / "book";
  booktool::runBuild({(dir.path() / "book.src").string(), book.string()});
  EXPECT_TRUE(fs::exists(book / "ISSUE"));
  return book;
}

TEST(TextExport, TheFixtureBookGivesItsGoldenText) {
  TempDir dir;
  fs::path book = dir.path() / "book";
  ASSERT_EQ(
      booktool::runBuild({(kSourceDir / "tests/export/fixture.book").string(), book.string()}), 0);
  ExportResult result = exportText(book, dir.path() / "book.txt");
  EXPECT_TRUE(result.problems.empty());
  EXPECT_EQ(result.pages, 4);
  EXPECT_EQ(result.documents, 1);
  // To renew after a deliberate change:
  //   larder-book export --text BUILT-FIXTURE tests/export/fixture.txt
  EXPECT_EQ(readAll(dir.path() / "book.txt"), readAll(kSourceDir / "tests/export/fixture.txt"));
}

TEST(SiteExport, DocumentNamesBecomePlainFileNames) {
  struct Case {
    std::string name, file;
  };
  const std::vector<Case> cases = {
      {"MEASURES.DOC", "doc-MEASURES_DOC.html"},
      {"measures.doc", "doc-MEASURES_DOC.html"},  // DOS names ignore case
      {"..\\..\\SECRET.DOC", "doc-______SECRET_DOC.html"},
      {"A:\\SUB/X.DOC", "doc-A__SUB_X_DOC.html"},
      {"R&D <1>.DOC", "doc-R_D__1__DOC.html"},
      {std::string("\x01\xFF.DOC", 6), "doc-___DOC.html"},
  };
  for (const Case& c : cases) EXPECT_EQ(documentFileName(c.name), c.file) << c.name;
  EXPECT_EQ(pageFileName(2), "page-00002.html");
  EXPECT_EQ(pageFileName(32767), "page-32767.html");
}

constexpr const char* kOddBook = R"(book
title R&D <KITCHEN>
contents menu

page menu
name MENU <&>
type S
message Choose ^A^, ^B^ or ^C^.
choice A good
choice B climbing
choice C missing
|{white on blue}  <script>alert("x")</script> & 'more'
|   A  good   B  climbing   C  missing

page good
name GOOD "ONE"
type I
target R&D.DOC
menu menu
|Good

page climbing
name CLIMBING
type I
target ..\..\OUTSIDE.DOC
menu menu
|Climbing

page missing
name MISSING
type I
target NOWHERE.DOC
menu menu
|Missing

document R&D.DOC
|<b>bold?</b> & more
)";

TEST(SiteExport, EveryFileStaysInsideTheFolderAndEveryTextIsEscaped) {
  TempDir dir;
  fs::path book = buildBook(dir, kOddBook);
  // A document outside the book's folder that must not be read.
  dir.write("OUTSIDE.DOC", "secret\r\n");
  fs::path out = dir.path() / "site";
  ExportResult result = exportSite(book, out);

  // The climbing name and the missing document are reported; the rest exported.
  ASSERT_EQ(result.problems.size(), 2u);
  EXPECT_NE(result.problems[0].find("..\\..\\OUTSIDE.DOC: cannot be read (page "),
            std::string::npos)
      << result.problems[0];
  EXPECT_NE(result.problems[1].find("NOWHERE.DOC: cannot be read"), std::string::npos);
  EXPECT_EQ(result.pages, 4);
  EXPECT_EQ(result.documents, 1);

  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(out)) {
    EXPECT_TRUE(entry.is_regular_file()) << entry.path();
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names,
            (std::vector<std::string>{"book-text.js", "doc-R_D_DOC.html", "index.html",
                                      "larder.css", "larder.js", "page-00002.html",
                                      "page-00004.html", "page-00005.html", "page-00006.html"}));

  const std::string menu = readAll(out / "page-00002.html");
  EXPECT_EQ(menu.find("<script>alert"), std::string::npos);
  EXPECT_NE(menu.find("&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt; &amp; &#39;more&#39;"),
            std::string::npos);
  EXPECT_NE(menu.find("<title>MENU &lt;&amp;&gt; · R&amp;D &lt;KITCHEN&gt;</title>"),
            std::string::npos);
  EXPECT_NE(readAll(out / "page-00004.html").find("data-enter=\"doc-R_D_DOC.html\""),
            std::string::npos);
  // Enter on a recipe whose document cannot be had shows the viewer's alert.
  for (const auto& [file, why] : {std::pair{"page-00005.html", "Bad file name"},
                                  std::pair{"page-00006.html", "File not found"}}) {
    const std::string html = readAll(out / file);
    EXPECT_NE(html.find("data-enter=\"alert\""), std::string::npos) << file;
    std::size_t alert = html.find("<template id=\"enter-alert\">");
    ASSERT_NE(alert, std::string::npos) << file;
    EXPECT_NE(html.find(why, alert), std::string::npos) << file;
  }
  const std::string doc = readAll(out / "doc-R_D_DOC.html");
  EXPECT_NE(doc.find("&lt;b&gt;bold?&lt;/b&gt; &amp; more"), std::string::npos);
  EXPECT_EQ(doc.find("<b>bold"), std::string::npos);
}

TEST(SiteExport, ABookThatCannotBeOpenedIsAnError) {
  TempDir dir;
  EXPECT_THROW(exportSite(dir.path(), dir.path() / "site"), BasicError);
  EXPECT_THROW(exportText(dir.path(), dir.path() / "book.txt"), BasicError);
}

TEST(ExportCommand, TakesOneFormAndTwoArguments) {
  using booktool::runExport;
  using booktool::UsageError;
  EXPECT_THROW(runExport({"book", "out"}), UsageError);
  EXPECT_THROW(runExport({"--html", "--text", "book", "out"}), UsageError);
  EXPECT_THROW(runExport({"--html", "book"}), UsageError);
  EXPECT_THROW(runExport({"--html", "--pdf", "book", "out"}), UsageError);
  TempDir dir;
  // A folder without a book: reported, exit status 1.
  EXPECT_EQ(runExport({"--text", dir.path().string(), (dir.path() / "t.txt").string()}), 1);
}

TEST(ScreenHtml, RunsFollowTheColourBytesAndLinksWrapTheirColumns) {
  Screen screen;
  screen.putCell(1, 1, Cell{'<', 0x1E});
  screen.putCell(1, 2, Cell{0xC9, 0x1E});  // ╔
  screen.putCell(1, 3, Cell{0, 0x9C});     // code 0 shows blank; blinking light red on blue
  screen.putCell(1, 4, Cell{'&', 0x07});
  std::vector<CellLink> links = {{1, 2, 3, "page-00004.html", ""}, {1, 80, 80, "", "next"}};
  std::string html = rowHtml(screen, 1, links);
  EXPECT_PRED2([](const std::string& a, const std::string& b) { return a.starts_with(b); }, html,
               "<div class=\"r\"><span class=\"f14 b1\">&lt;</span><a href=\"page-00004.html\">"
               "<span class=\"f14 b1\">╔</span><span class=\"f12 b1 k\"> </span></a><span "
               "class=\"f7 b0\">&amp;");
  EXPECT_NE(html.find("<a data-action=\"next\"><span class=\"f7 b0\"> </span></a></div>"),
            std::string::npos);
  EXPECT_EQ(rowText(screen, 1), "<╔ &");
  EXPECT_EQ(findOnRow(screen, 1, "&"), 4);
  EXPECT_EQ(findOnRow(screen, 1, "x"), 0);
}

TEST(OffscreenBackend, HasNoKeysNoPrinterAndATimeThatJumpsToEachDeadline) {
  TempDir dir;
  OffscreenBackend backend;
  const TimePoint start = backend.now();
  EXPECT_EQ(backend.readKey(start + std::chrono::seconds(60)), std::nullopt);
  EXPECT_EQ(backend.now(), start + std::chrono::seconds(60));
  backend.sleepUntil(start);  // the clock never runs back
  EXPECT_EQ(backend.now(), start + std::chrono::seconds(60));
  EXPECT_THROW(backend.readKey(std::nullopt), NoKeyboard);
  // The export's console beside it: no printer, the files of the folder.
  PosixFileSystem files(dir.path());
  NoPrinter printer;
  Console console(backend, files, printer);
  EXPECT_EQ(errorOf([&] { console.printerLine("x"); }), kDeviceUnavailable);
  dir.write("ISSUE", "x");
  EXPECT_TRUE(console.fileExists("issue"));
}

}  // namespace
}  // namespace larder::testing

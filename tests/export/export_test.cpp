// The export of a book: the text form against a golden file, the site's
// files kept inside the output folder, names and texts from the book made
// safe, and the off-screen back end that the export draws on.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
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
}

TEST(SiteExport, PageNamesBecomeFileNamesOfLettersAndDigits) {
  struct Case {
    std::string name, file;
  };
  const std::vector<Case> cases = {
      {"LEEK AND POTATO SOUP", "leek-and-potato-soup.html"},
      {"SHEPHERD'S PIE", "shepherd-s-pie.html"},
      {"  ..\\..//<B>&  ", "b.html"},           // nothing climbs out or stays markup
      {"CAF\x82 AU LAIT", "caf-au-lait.html"},  // a byte of code page 437 is a gap
      {"", "page.html"},
      {"*** ***", "page.html"},
      {"INDEX", "page-index.html"},  // the opening screen's file
      {"pages", "page-pages.html"},  // the list of every page
      {"DOC NOTES", "page-doc-notes.html"},
      {std::string(100, 'A'), std::string(kPageFileNameLength, 'a') + ".html"},
  };
  for (const Case& c : cases) EXPECT_EQ(pageFileName(c.name), c.file) << c.name;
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
  EXPECT_EQ(names, (std::vector<std::string>{".larder-export-files", "book-text.js",
                                             "climbing.html", "doc-R_D_DOC.html", "good-one.html",
                                             "index.html", "larder.css", "larder.js", "menu.html",
                                             "missing.html", "pages.html"}));

  const std::string menu = readAll(out / "menu.html");
  EXPECT_EQ(menu.find("<script>alert"), std::string::npos);
  EXPECT_NE(menu.find("&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt; &amp; &#39;more&#39;"),
            std::string::npos);
  EXPECT_NE(menu.find("<title>MENU &lt;&amp;&gt; · R&amp;D &lt;KITCHEN&gt;</title>"),
            std::string::npos);
  EXPECT_NE(readAll(out / "good-one.html").find("data-enter=\"doc-R_D_DOC.html\""),
            std::string::npos);
  // Enter on a recipe whose document cannot be had shows the viewer's alert.
  for (const auto& [file, why] :
       {std::pair{"climbing.html", "Bad file name"}, std::pair{"missing.html", "File not found"}}) {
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

// A LOGO.2 that cannot be drawn (random bytes, a FIFO, a folder) is named,
// and the rest of the book is exported: the site's opening screen shows
// without the title page, and its shared files are there.
TEST(SiteExport, ALogoThatCannotBeDrawnIsNamedAndTheRestExported) {
  struct Case {
    std::string what;
    std::function<void(const fs::path&)> make;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"random bytes",
       [](const fs::path& logo) {
         std::ofstream(logo, std::ios::binary) << std::string("\x9e\x03\xffZ\x00\x7f", 6);
       },
       "Illegal function call"},
      {"a FIFO", [](const fs::path& logo) { ASSERT_EQ(::mkfifo(logo.c_str(), 0644), 0); },
       "Bad file name"},
      {"a folder", [](const fs::path& logo) { fs::create_directory(logo); }, "Bad file name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    fs::path book = buildBook(dir, "book\ncontents one\n\npage one\n|one\n\npage two\n|two\n");
    c.make(book / "LOGO.2");
    ExportResult site = exportSite(book, dir.path() / "site");
    EXPECT_EQ(site.problems, std::vector<std::string>{"LOGO.2: cannot be drawn: " + c.reason});
    EXPECT_EQ(site.pages, 2);
    for (const char* name : {"index.html", "larder.css", "larder.js", "book-text.js"})
      EXPECT_TRUE(fs::exists(dir.path() / "site" / name)) << name;
    EXPECT_NE(readAll(dir.path() / "site/index.html").find("Press any key to continue."),
              std::string::npos);
    ExportResult text = exportText(book, dir.path() / "book.txt");
    EXPECT_EQ(text.problems, site.problems);
    EXPECT_EQ(text.pages, 2);
  }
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
  std::vector<CellLink> links = {{1, 2, 3, "soup.html", "", "up"}, {1, 80, 80, "", "next", ""}};
  std::string html = rowHtml(screen, 1, links);
  // The box corner stands in a run of its own, hidden from screen readers.
  EXPECT_PRED2([](const std::string& a, const std::string& b) { return a.starts_with(b); }, html,
               "<p class=\"r\"><span class=\"f14 b1\">&lt;</span><a href=\"soup.html\" rel=\"up\">"
               "<span class=\"f14 b1\" aria-hidden=\"true\">╔</span><span class=\"f12 b1 k\"> "
               "</span></a><span class=\"f7 b0\">&amp;");
  // A link the script alone works is a button that Tab reaches.
  EXPECT_NE(html.find("<a data-action=\"next\" role=\"button\" tabindex=\"0\"><span "
                      "class=\"f7 b0\"> </span></a></p>"),
            std::string::npos);
  EXPECT_EQ(rowText(screen, 1), "<╔ &");
  EXPECT_EQ(findOnRow(screen, 1, "&"), 4);
  EXPECT_EQ(findOnRow(screen, 1, "x"), 0);
}

TEST(ScreenHtml, DrawingCharactersAreBoxesBlocksAndRepeatedMarks) {
  struct Case {
    std::string row;
    std::string drawing;  // 'x' under each drawing cell
  };
  const std::vector<Case> cases = {
      {"\xC9\xCD\xCD\xBB", "xxxx"},                 // ╔══╗
      {"\xB3 A  Soups", "x         "},              // │ then text
      {"Soups\xFA\xFA\xFA four", "     xxx     "},  // a leader of dots
      {"a.b..c...d", "      xxx "},                 // three marks or more
      {"--- 1-2 -- x", "xxx         "},             // a rule, not a dash
      {"\x82t\x82 \xE0", "     "},                  // accented and Greek letters are text
      {"\x03\x03\x03 \xFE", "xxx x"},               // ♥♥♥ and ■
  };
  for (const Case& c : cases) {
    Screen screen;
    for (std::size_t i = 0; i < c.row.size(); ++i)
      screen.putCell(1, static_cast<int>(i) + 1, Cell{static_cast<std::uint8_t>(c.row[i]), 7});
    std::string got;
    for (std::size_t i = 0; i < c.row.size(); ++i)
      got += isDrawingCell(screen, 1, static_cast<int>(i) + 1) ? 'x' : ' ';
    EXPECT_EQ(got, c.drawing) << c.row;
  }
}

std::vector<std::string> filesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(SiteExport, ExportingAgainRemovesOnlyWhatTheLastExportWrote) {
  TempDir dir;
  fs::path book = buildBook(dir, kOddBook);
  fs::path out = dir.path() / "site";
  exportSite(book, out);
  ASSERT_TRUE(fs::exists(out / "climbing.html"));
  // The page is renamed: its old file goes, the new one comes; the files the
  // export never wrote stay as they are, even one it would write.
  std::string source = kOddBook;
  source.replace(source.find("name CLIMBING"), 13, "name CLIMB");
  buildBook(dir, source);
  dir.write("site/notes.txt", "mine\n");
  dir.write("site/climb.html", "mine too\n");
  fs::create_symlink(dir.path() / "elsewhere", out / "stale-link.html");
  {
    std::ofstream manifest(out / kSiteManifestName, std::ios::app);
    manifest << "stale-link.html\n../outside.txt\n.hidden\n";
  }
  dir.write("outside.txt", "outside\n");
  ExportResult result = exportSite(book, out);

  EXPECT_FALSE(fs::exists(out / "climbing.html"));
  EXPECT_EQ(readAll(out / "notes.txt"), "mine\n");
  EXPECT_EQ(readAll(out / "climb.html"), "mine too\n");
  EXPECT_TRUE(fs::is_symlink(out / "stale-link.html"));  // not a file the export wrote
  EXPECT_EQ(readAll(dir.path() / "outside.txt"), "outside\n");
  const std::string note = (out / "climb.html").string() + ": left alone, as no export wrote it";
  EXPECT_TRUE(std::any_of(result.problems.begin(), result.problems.end(),
                          [&](const std::string& p) { return p.starts_with(note); }))
      << ::testing::PrintToString(result.problems);
  // The manifest names what this export wrote, and only that.
  const std::string manifest = readAll(out / kSiteManifestName);
  EXPECT_EQ(manifest.find("climbing.html"), std::string::npos);
  EXPECT_EQ(manifest.find("climb.html"), std::string::npos);
  EXPECT_EQ(manifest.find("notes.txt"), std::string::npos);
  EXPECT_NE(manifest.find("\nmenu.html\n"), std::string::npos);

  // A third export, with the file out of the way, writes it and takes it over.
  fs::remove(out / "climb.html");
  result = exportSite(book, out);
  EXPECT_EQ(result.problems.size(), 2u);  // the two documents, as before
  EXPECT_TRUE(fs::exists(out / "climb.html"));
  EXPECT_EQ(filesIn(out),
            (std::vector<std::string>{".larder-export-files", "book-text.js", "climb.html",
                                      "doc-R_D_DOC.html", "good-one.html", "index.html",
                                      "larder.css", "larder.js", "menu.html", "missing.html",
                                      "notes.txt", "pages.html", "stale-link.html"}));
}

TEST(SiteExport, PagesOfOneNameGetNumberedFilesInRecordOrder) {
  TempDir dir;
  fs::path book = buildBook(dir, R"(book
title SAME
contents one

page one
name SOUP
next two
|One

page two
name SOUP
next three
|Two

page three
name Soup!
|Three
)");
  fs::path out = dir.path() / "site";
  exportSite(book, out);
  for (const auto& [file, record] :
       {std::pair{"soup.html", 2}, std::pair{"soup-2.html", 3}, std::pair{"soup-3.html", 4}}) {
    EXPECT_NE(readAll(out / file).find("data-record=\"" + std::to_string(record) + "\""),
              std::string::npos)
        << file;
  }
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

// larder-book check: each kind of problem, found in a small book made to
// have it, and a clean bill for the sample book.

#include <gtest/gtest.h>

#include "bookfile/book_writer.h"
#include "support/scenario.h"
#include "tool_runner.h"

namespace larder::testing {
namespace {

namespace bw = bookwriter;

// A menu page and a recipe page; a case adds lines to the book's fields, to
// either page, or blocks of its own at the end.
struct Book {
  // These lines follow the standard title and contents, so a repeated field such as "contents #9"
  // comes last and is the one the book gets.
  std::string bookFields;
  // Goes between the menu's standard fields and its body line, so a case may add fields, body
  // lines or both.
  std::string menuFields;
  std::string dishFields;
  // Comes after the last body line of the dish page; a document block put here begins with an
  // empty line to set it apart from that page.
  std::string extra;

  // The order fixes the page numbers that the expected messages name: the menu is page 2 and the
  // dish, when the menu fits one record, is page 3. The long body line in the first error case
  // pushes the dish to page 4.
  std::string source() const {
    return "book\ntitle CHECKED\ncontents menu\n" + bookFields +
           "\npage menu\ntype S\nmessage Pick a ^letter^.\nchoice A dish\n" + menuFields +
           "|A  the dish\n\npage dish\ntype I\nmenu menu\nprevious menu\n" + dishFields +
           "|The dish\n" + extra;
  }
};

// Returns the run of check, not that of build. The built book stays in the folder "book" under
// work, where callers run further commands on it.
ToolRun buildAndCheck(const TempDir& work, const Book& book) {
  work.write("book.src", book.source());
  runTool({"build", (work.path() / "book.src").string(), (work.path() / "book").string()});
  return runTool({"check", (work.path() / "book").string()});
}

TEST(BookCheck, FindsEachKindOfProblemAsAnErrorAWarningOrANote) {
  struct Case {
    const char* what;
    Book book;
    std::string says;  // the problem, after "FILE: "
    int lines = 1;     // the problems reported in all
  };
  // One character more than the 81 that fit. The carets put around it in the message are marks and
  // do not count towards the length.
  const std::string longText(82, 'x');
  // Errors: the reader fails or does the wrong thing.
  const std::vector<Case> errors = {
      {"a link into the middle of a page",
       {"", "|{#1F}" + std::string(130, '.') + "\n", "next #3\n", ""},
       "ISSUE: error: page 4 \"DISH\": the next page 3 is not the first record of a page"},
      {"a choice that leads nowhere",
       {"", "choice B #40\n", "", ""},
       "ISSUE: error: page 2 \"MENU\": choice \"B\" leads to page 40 is not the first record of "
       "a page"},
      {"a choice of page 0",
       {"", "choice B #0\n", "", ""},
       "choice \"B\" leads to page 0, which stops the reader with a bad record number"},
      {"a page type the reader refuses",
       {"", "", "type X\n", ""},
       "ISSUE: error: page 3 \"DISH\": the page type \"X\" is not T, S or I"},
      {"a menu type whose choices are never read",
       {"", "", "type SI\n", ""},
       "the page type \"SI\" makes a menu page whose choices the reader never reads"},
      {"a header short of separators",
       {"", "", "header-raw HDISH{#1C}-{#1C}-{#1C}I\n", ""},
       "ISSUE: error: page 3: the header has fewer than eight field separators"},
      {"a choice count that disagrees with the trailer",
       {"", "trailer-raw E   1    0    3    0   3ABC    3    3\n", "", ""},
       "ISSUE: error: page 2 \"MENU\": the choice count 3 disagrees with the trailer",
       2},
      {"a choice count out of range",
       {"", "trailer-raw E   1    0    3    0 300\n", "", ""},
       "ISSUE: error: page 2 \"MENU\": the choice count is out of range"},
      {"a number field out of range",
       {"", "", "next #40000\n", ""},
       "ISSUE: error: page 3 \"DISH\": a link in the trailer is out of range: Overflow (6)"},
      {"a contents page that is not a page",
       {"contents #9\n", "", "", ""},
       "ISSUE: error: the issue record: the contents page 9 is not the first record of a page"},
      {"a missing document",
       {"", "", "target RECIPE.DOC\n", ""},
       "RECIPE.DOC: error: page 3 \"DISH\": the document \"RECIPE.DOC\" is missing"},
  };
  // Warnings: the reader shows it, but probably not as meant.
  const std::vector<Case> warnings = {
      {"a choice key that is not a capital",
       {"", "choice 1 dish\n", "", ""},
       "warning: page 2 \"MENU\": choice \"1\" cannot be typed: only letters choose"},
      {"a small letter as key", {"", "choice b dish\n", "", ""}, "choice \"b\" cannot be typed"},
      {"a key given twice",
       {"", "choice A dish\n", "", ""},
       "choice \"A\" appears twice; only the first one can be chosen"},
      {"a message too long",
       {"", "", "message ^" + longText + "^\n", ""},
       "ISSUE: warning: page 3 \"DISH\": the message is 82 characters long; at most 81 fit"},
      {"a message longer than a header field is read",
       {"", "", "message ^" + std::string(5000, 'x') + "^\n", ""},
       "ISSUE: warning: page 3 \"DISH\": the message is at least 4095 characters long"},
      {"a tab in a document",
       {"", "", "target TABS.DOC\n", "\ndocument TABS.DOC\n|one\n|two{#09}2\n|three{#09}3\n"},
       "TABS.DOC: warning: page 3 \"DISH\": line 2 of the document holds a tab (2 lines do)"},
      {"a target in small letters",
       {"", "", "target notes.doc\n", ""},
       "warning: page 3 \"DISH\": Enter opens nothing for the target \"notes.doc\""},
      {"a target that is neither a document nor the index",
       {"", "", "target RECIPES\n", ""},
       "Enter opens nothing for the target \"RECIPES\""},
      {"choices on a page that is not a menu",
       {"", "", "choice A menu\n", ""},
       "warning: page 3 \"DISH\": the page has choices but is not a menu page (type S)"},
      {"a page type of two letters", {"", "", "type TS\n", ""}, "is shown as a text page (T)"},
      {"a line wider than the screen",
       {"", "", "|{70*-}{11*=}\n", ""},
       "ISSUE: warning: page 3 \"DISH\": body line 1 is 81 columns wide and runs on into the "
       "next row"},
      {"more lines than the page shows",
       {"", "", "", ""},
       "ISSUE: warning: page 3 \"DISH\": the page has 24 body lines; only 23 are shown"},
  };
  // Notes: the reader shows it as meant, another reader of the format may not.
  const std::vector<Case> notes = {
      {"a document longer than the format's 501 lines",
       {"", "", "target LONG.DOC\n",
        "\ndocument LONG.DOC\n" +
            [] {
              std::string lines;
              // 502 lines are one more than the format's 501, the smallest document that earns the
              // note.
              for (int i = 0; i < 502; ++i) lines += "|line\n";
              return lines;
            }()},
       "LONG.DOC: note: page 3 \"DISH\": the document has 502 lines, more than the book "
       "format's 501; this reader shows them all, other readers of the format may not"},
  };
  enum class Kind { kError, kWarning, kNote };
  for (Kind kind : {Kind::kError, Kind::kWarning, Kind::kNote}) {
    // True for notes as well: it separates what leaves the plain check at status 0 from the errors
    // that make it 1.
    const bool warning = kind != Kind::kError;
    // All three tables are const vectors of one type, so the expression names the chosen table
    // itself and the loop copies none of them.
    for (const auto& c : kind == Kind::kError     ? errors
                         : kind == Kind::kWarning ? warnings
                                                  : notes) {
      SCOPED_TRACE(c.what);
      TempDir work;
      Book book = c.book;
      // This case gets its rows here and not in the table. It is found by its text, so a change to
      // that text has to be made in both places.
      if (std::string(c.what) == "more lines than the page shows") {
        book.dishFields.clear();
        // These 23 rows and the standard line "The dish" make 24, one more than the page shows.
        for (int i = 0; i < 23; ++i) book.dishFields += "|row\n";
      }
      ToolRun run = buildAndCheck(work, book);
      EXPECT_EQ(run.status, warning ? 0 : 1);
      EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
      // Each problem takes one line of the error output, so counting newlines also catches
      // problems reported beyond the one searched for.
      EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), c.lines) << run.err;
      // Strict turns a warning into status 1 but leaves errors at 1 and notes at 0; the messages
      // themselves must stay the same.
      ToolRun strict = runTool({"check", "--strict", (work.path() / "book").string()});
      EXPECT_EQ(strict.status, kind == Kind::kNote ? 0 : 1) << "notes never fail";
      EXPECT_EQ(strict.err, run.err);
    }
  }
}

TEST(BookCheck, AnEmptyPageTypeIsATextPageAndNoProblem) {
  TempDir work;
  // The bare "type" follows the standard "type I" and replaces it with an empty one.
  ToolRun run = buildAndCheck(work, {"", "", "type\n", ""});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
}

TEST(BookCheck, ATitlePageThatIsAFolderIsBlamedOnLogo2) {
  TempDir work;
  // Run for the book it builds; what check says of it is not needed here.
  buildAndCheck(work, {"", "", "", ""});
  std::filesystem::create_directory(work.path() / "book" / "LOGO.2");
  for (const char* command : {"check", "pages", "dump"}) {
    SCOPED_TRACE(command);
    ToolRun run = runTool({command, (work.path() / "book").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find((work.path() / "book" / "LOGO.2").string() + ": "), std::string::npos)
        << run.err;
    // The folder is the cause, so the message must not name the ISSUE file, whichever of the three
    // commands meets it.
    EXPECT_EQ(run.err.find("ISSUE"), std::string::npos) << run.err;
  }
}

TEST(BookCheck, AMessageOfEightyOneCharactersAndItsMarksIsFine) {
  TempDir work;
  // The field is 83 characters long with its two marks, yet the message is 81, just at the limit;
  // the case with 82 above is the other side of it.
  ToolRun run = buildAndCheck(work, {"", "", "message ^" + std::string(81, 'x') + "^\n", ""});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
}

TEST(BookCheck, FindsARecordThatBeginsWithHInsideAPage) {
  // Laid out by hand (the book writer keeps H off record starts): the line
  // runs into record 3 at a capital H.
  bw::Page first;
  first.type("T").name("FIRST");
  // Header, line end, kind byte, "Hi" and the visible end before the dots.
  std::size_t used = bw::headerLine(first.header).size() + 1 + 1 + 2 + 1;
  // The dots fill the record exactly: with a header of h bytes, used is h + 5 and kRecordLength -
  // h - 5 dots follow. The next byte, the H of "Hot soup", is then the first of record 3.
  first.line(bw::BodyText().text("Hi").end().text(std::string(larder::kRecordLength - used, '.') +
                                                  "Hot soup"));
  bw::Page second;
  second.type("T").name("SECOND");
  bw::RecordFile file;
  file.put(1, 0, bw::issueRecord({"H INSIDE", 0, 2}));
  // The page starts at record 2, and the count returned places the second page right after it, so
  // that neither overwrites the other.
  long records = file.putStream(2, bw::pageStream(bw::pageLines(first, {})));
  file.putStream(2 + records, bw::pageStream(bw::pageLines(second, {})));
  TempDir work;
  bw::writeFile(work.path(), "ISSUE", file.bytes());

  ToolRun run = runTool({"check", work.path().string()});
  EXPECT_EQ(run.status, 1);
  // The whole output is compared, so the stray H must be the one problem reported and the second
  // page must pass without a message.
  EXPECT_EQ(run.err, (work.path() / "ISSUE").string() +
                         ": error: page 2 \"FIRST\": record 3 begins with \"H\" but does not "
                         "start a page; the search takes it for one\n");
}

TEST(BookCheck, TheSampleBookHasNoProblems) {
  TempDir work;
  ToolRun build = runTool({"build", sampleSource().string(), work.path().string()});
  // Checked before the book is, so that a failed build shows its own message.
  EXPECT_EQ(build.status, 0) << build.err;
  ToolRun run = runTool({"check", work.path().string()});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
}

}  // namespace
}  // namespace larder::testing

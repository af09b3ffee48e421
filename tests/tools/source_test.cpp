// A mistake in a book source is told at its source line, as an error or a
// warning: faults the source cannot be built with, and what the check of the
// built book finds, mapped back to the line that made it.

#include <gtest/gtest.h>

#include "support/scenario.h"
#include "tool_runner.h"

namespace larder::testing {
namespace {

// Lines 1-6 of every case; the page "one" goes on from line 7.
const std::string kHead = "book\ntitle MISTAKES\ncontents one\n\npage one\ntype I\n";

std::string lines(int count, const std::string& line) {
  std::string out;
  for (int i = 0; i < count; ++i) out += line;
  return out;
}

TEST(BookSource, EachMistakeIsToldAtItsLineAsAnErrorOrAWarning) {
  struct Case {
    std::string source;
    std::string says;  // after the source file's name: ":LINE: error: ..." or ": error: ..."
    int status;        // without --strict; with it, always 1
    bool built;        // ISSUE is written
  };
  const std::vector<Case> cases = {
      // Faults of the source itself: nothing is built.
      {kHead + "next two\n|x\n", ":7: error: page one: next: no page is labelled \"two\"", 1,
       false},
      {kHead + "|x\nchoice A nowhere\nchoice B elsewhere\n",
       ":8: error: page one: choice: no page is labelled \"nowhere\"\n" + std::string() +
           "SOURCE:9: error: page one: choice: no page is labelled \"elsewhere\"",
       1, false},
      {kHead + "|{purple}x\n",
       ":7: error: \"purple\" is not a colour; a colour is black, blue, green, cyan, red, "
       "magenta, brown, grey, darkgrey, lightblue, lightgreen, lightcyan, lightred, lightmagenta, "
       "yellow or white",
       1, false},
      {kHead + "|{yellow on lightred}x\n",
       ":7: error: \"lightred\" is not a colour; a background is black, blue, green, cyan, red, "
       "magenta, brown or grey",
       1, false},
      {kHead + "|{300*-}\n", ":7: error: a run counts 1 to 255 characters", 1, false},
      {kHead + "|end ▼ here\n",
       ":7: error: the character \"▼\" is a code inside a line; write {#1F}", 1, false},
      {kHead + "|a tab\there\n",
       ":7: error: the character U+0009 (a tab) is not in code page 437; write blanks, or {#09} "
       "for the byte",
       1, false},
      {kHead + "message a \x1B]0;title\x07 here\n",
       ":7: error: the character U+001B is not in code page 437", 1, false},
      {kHead + "|5 €\n", ":7: error: the character \"€\" is not in code page 437", 1, false},
      {kHead + "colour red\n", ":7: error: \"colour\" is not a field of a page", 1, false},
      {kHead + "field2 ab\n", ":7: error: field2 is exactly one character", 1, false},
      {kHead + "\npage one\n", ":8: error: the label \"one\" names an earlier page too", 1, false},
      {"title LOOSE\n", ":1: error: \"title\" stands outside a block", 1, false},
      {"page one\n|x\n", ": error: the source has no \"book\" block", 1, false},
      {"book\ntitle NO CONTENTS\n\npage one\n|x\n",
       ":1: error: the book block has no contents field; add \"contents LABEL\"", 1, false},
      {"book\ntitle SEVENTEEN LETTERS\n", ":2: error: the title holds at most 16 characters", 1,
       false},
      {kHead + "trailer-kind T\n", ":7: error: T and C begin body lines, not a trailer", 1, false},
      {kHead + "|" + std::string(130, 'H') + "\n",
       ":5: error: page one: it holds more than 127 \"H\" in a row", 1, false},
      {kHead + "|x\n\ndocument A.DOC\n|x\ndocument a.doc\n",
       ":11: error: the document A.DOC is given twice", 1, false},
      // Errors of the built book, at the line that made them.
      {kHead + "target SOUP.DOC\n|x\n", ":7: error: page one: the document \"SOUP.DOC\" is missing",
       1, true},
      {"book\ncontents #9\n\npage one\n|x\n",
       ":2: error: the contents page 9 is not the first record of a page", 1, true},
      {kHead + "|x\nnext #3\n", ":8: error: page one: the next page 3 is not the first record", 1,
       true},
      {kHead + "type X\n", ":7: error: page one: the page type \"X\" is not T, S or I", 1, true},
      {kHead + "type S\n|menu\nchoice A one\nchoice B #0\n",
       ":10: error: page one: choice \"B\" leads to page 0", 1, true},
      // Warnings: the book is built and the status is 0 unless --strict.
      {kHead + "|fine\n|{81*-}\n",
       ":8: warning: page one: body line 2 is 81 columns wide and runs on into the next row", 0,
       true},
      {kHead + lines(23, "|row\n") + "|the 24th\n",
       ":30: warning: page one: the page has 24 body lines; only 23 are shown", 0, true},
      {kHead + "|x\nmessage " + std::string(82, 'm') + "\n",
       ":8: warning: page one: the message is 82 characters long", 0, true},
      {kHead + "type T\nchoice A one\n",
       ":8: warning: page one: the page has choices but is not a menu page (type S)", 0, true},
      {kHead + "target soup.doc\n", ":7: warning: page one: Enter opens nothing for the target", 0,
       true},
      {kHead + "target TAB.DOC\n\ndocument TAB.DOC\n|a\n|b{#09}c\n",
       ":11: warning: document TAB.DOC: line 2 of the document holds a tab", 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    TempDir work;
    work.write("book.src", c.source);
    std::string source = (work.path() / "book.src").string();
    std::string says = c.says;
    for (std::size_t at; (at = says.find("SOURCE")) != std::string::npos;)
      says.replace(at, 6, source);
    ToolRun run = runTool({"build", source, (work.path() / "out").string()});
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err.rfind(source + says, 0), 0u) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'),
              std::count(says.begin(), says.end(), '\n') + 1)
        << run.err;
    EXPECT_EQ(run.err.find('\x1B'), std::string::npos);
    EXPECT_EQ(std::filesystem::exists(work.path() / "out" / "ISSUE"), c.built);
    ToolRun strict = runTool({"build", "--strict", source, (work.path() / "strict").string()});
    EXPECT_EQ(strict.status, 1);
  }
}

TEST(BookSource, ADocumentLongerThanTheFormatsLinesIsANoteAtItsLineThatNeverFails) {
  TempDir work;
  work.write("book.src", kHead + "target LONG.DOC\n\ndocument LONG.DOC\n" + lines(502, "|x\n"));
  std::string source = (work.path() / "book.src").string();
  for (const char* strict : {"", "--strict"}) {
    SCOPED_TRACE(strict);
    std::vector<std::string> args = {"build", source, (work.path() / "out").string()};
    if (*strict) args.insert(args.begin() + 1, strict);
    ToolRun run = runTool(args);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, source +
                           ":511: note: document LONG.DOC: the document has 502 lines, more than "
                           "the book format's 501; this reader shows them all, other readers of "
                           "the format may not\n");
  }
}

// One run tells every mistake: the source's own errors all at once, in
// line order, and then the built book's errors and warnings in the order
// of the lines that made them.
TEST(BookSource, OneBuildTellsEveryMistakeInLineOrder) {
  struct Case {
    std::string source;
    std::vector<std::string> says;  // each after the source file's name
  };
  const Case cases[] = {
      {kHead + "colour red\n|{purple}x\n|fine\nfield2 ab\n\npage one\n",
       {":7: error: \"colour\" is not a field of a page",
        ":8: error: \"purple\" is not a colour; a colour is black, blue, green, cyan, red, "
        "magenta, brown, grey, darkgrey, lightblue, lightgreen, lightcyan, lightred, "
        "lightmagenta, yellow or white",
        ":10: error: field2 is exactly one character",
        ":12: error: the label \"one\" names an earlier page too"}},
      // A block whose first line is wrong is passed over to its end: its
      // lines add no error of their own, and the next block is read.
      {kHead + "|x\n\ndocument ../X.DOC\n|line\nno-final-newline\n\npage two\ncolour red\n",
       {":9: error: a document's name is a file name in the book's folder, without a drive, a "
        "folder or \"..\", ending in \".DOC\"",
        ":14: error: \"colour\" is not a field of a page"}},
      // The check's findings: a warning at line 8 before an error at line 9.
      {kHead + "|x\nmessage " + std::string(82, 'm') + "\ntarget SOUP.DOC\n",
       {":8: warning: page one: the message is 82 characters long; at most 81 fit the message "
        "line",
        ":9: error: page one: the document \"SOUP.DOC\" is missing"}},
  };
  for (const auto& c : cases) {
    TempDir work;
    work.write("book.src", c.source);
    std::string source = (work.path() / "book.src").string();
    std::string says;
    for (const auto& line : c.says) says += source + line + "\n";
    ToolRun run = runTool({"build", source, (work.path() / "out").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, says);
  }
}

TEST(BookSource, TheSampleBookBuildsWithoutAWord) {
  TempDir work;
  ToolRun run =
      runTool({"build", "--strict", sampleSource().string(), (work.path() / "out").string()});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
}

}  // namespace
}  // namespace larder::testing

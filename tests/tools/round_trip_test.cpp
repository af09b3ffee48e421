// Dump followed by build gives back the book: byte for byte for every book
// that build made, and page for page on screen for books from elsewhere.

#include <gtest/gtest.h>

#include "bookfile/book_writer.h"
#include "page/page_render.h"
#include "support/scenario.h"
#include "tool_runner.h"

namespace larder::testing {
namespace {

namespace bw = bookwriter;

// Builds source text into a folder; the build's own problems do not matter here.
void buildSource(const TempDir& work, const std::string& source, const std::string& folder) {
  work.write("book.src", source);
  ToolRun run =
      runTool({"build", (work.path() / "book.src").string(), (work.path() / folder).string()});
  ASSERT_TRUE(run.status == 0 || run.status == 1) << run.err;
  ASSERT_TRUE(std::filesystem::exists(work.path() / folder / "ISSUE")) << run.err;
}

// Dumps folder `from` and builds the source into folder `to`; returns the dump's notes.
std::string dumpAndRebuild(const TempDir& work, const std::string& from, const std::string& to) {
  std::string dumped = (work.path() / (from + ".src")).string();
  ToolRun dump = runTool({"dump", (work.path() / from).string(), "-o", dumped});
  EXPECT_EQ(dump.status, 0) << dump.err;
  ToolRun build = runTool({"build", dumped, (work.path() / to).string()});
  EXPECT_TRUE(build.status == 0 || build.status == 1) << build.err;
  return dump.err;
}

TEST(BookRoundTrip, TheSampleBookComesBackByteForByte) {
  TempDir work;
  ToolRun build = runTool({"build", sampleSource().string(), (work.path() / "first").string()});
  ASSERT_EQ(build.status, 0) << build.err;
  EXPECT_EQ(dumpAndRebuild(work, "first", "second"), "");
  EXPECT_EQ(folderFiles(work.path() / "first"), folderFiles(work.path() / "second"));
}

TEST(BookRoundTrip, EveryKindOfSourceContentComesBackByteForByte) {
  struct Case {
    const char* what;
    std::string source;
  };
  const std::string head = "book\ntitle ROUND TRIP\ncontents one\n\npage one\nname ONE\n";
  const std::vector<Case> cases = {
      {"colours, runs, codes and glyphs",
       head + "|{yellow on blue}A{grey}  {blink white on red}hot{}\n"
              "|{40*─}{3*#1F}{2*#FF}{5* }\n"
              "C|shown{#1F}hidden {{braces} ♥►•▓ é\n"
              "|{#FF}\n"
              "|\n"},
      {"odd header fields",
       head + "type I\nfield2 x\nfield3 y\nfield5 five\nfield6 six  {}\n"
              "message  a ^marked^ message{}\ntarget NOTES.DOC\ntail after{#1F}all\n|body\n"},
      {"trailer fields",
       head + "type S\ntrailer-kind z\nserial 42\nprevious #77\nnext one\nmenu none\n"
              "choice A one\nchoice b #3\n|menu\n\npage two\nchoices none\n|two\n"},
      {"bytes after the trailer",
       head + "after 41 42 00*3 07\n|one\n\npage two\nafter 00*300\n|two\n"},
      {"stored header and trailer lines",
       head + "header-raw H no separators\ntrailer-raw Q   1   12 junk\n|one\n"},
      {"a long header and a record edge on H", head + "message " + std::string(60, 'M') +
                                                   "\ntarget " + std::string(60, 'H') + "\n|" +
                                                   std::string(120, 'H') + "\n|H\n"},
      {"documents", head + "|one\n\ndocument A.DOC\n|tab{#09}here\n|créme\n|\n"
                           "\ndocument B.DOC\n|no newline at the end\nno-final-newline\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir work;
    buildSource(work, c.source, "first");
    EXPECT_EQ(dumpAndRebuild(work, "first", "second"), "");
    EXPECT_EQ(folderFiles(work.path() / "first"), folderFiles(work.path() / "second"));
  }
}

// The picture of each page as the reader draws it.
std::vector<std::string> pagePictures(const std::filesystem::path& dir,
                                      const std::vector<int>& pages) {
  Scenario s;
  for (const auto& [name, bytes] : folderFiles(dir)) s.dir.write(name, bytes);
  s.console.openRecords(1, "ISSUE");
  std::vector<std::string> pictures;
  for (int page : pages) {
    s.reader.nav.currentPage = page;
    showPage(s.console, s.reader.files, pageView(s.reader.nav, s.reader.search, s.reader.layout),
             s.reader.page);
    pictures.push_back(s.picture() + s.colours(1) + s.colours(23));
  }
  return pictures;
}

TEST(BookRoundTrip, ABookFromElsewhereComesBackAsStored) {
  // Numbers padded in other ways, stray bytes after a trailer, a record the
  // reader never reads, and an issue record with more than blanks after it.
  bw::RecordFile file;
  bw::Bytes issue = bw::issueRecord({"ODD BOOK", 3, 2});
  issue[100] = 'x';
  file.put(1, 0, issue);
  bw::Header header;
  header.name = "FIRST";
  header.type = "S";
  file.putStream(2, bw::pageStream({bw::headerLine(header), bw::bodyLine("first page"),
                                    "E0001 0004 000400000"
                                    "0001A00004",
                                    "stray"}));
  file.put(3, 0, "no H here, and never read");
  header.name = "SECOND";
  header.type = "T";
  file.putStream(4, bw::pageStream({bw::headerLine(header), bw::bodyLine("second page"),
                                    "E   0    2    0    0"}));
  TempDir work;
  std::filesystem::create_directory(work.path() / "first");
  bw::writeFile(work.path() / "first", "ISSUE", file.bytes());

  EXPECT_EQ(dumpAndRebuild(work, "first", "second"), "");
  EXPECT_EQ(folderFiles(work.path() / "first"), folderFiles(work.path() / "second"));
}

TEST(BookRoundTrip, ABookTheReaderShowsWithWarningsBuildsAgainWithThem) {
  TempDir work;
  // A wide line, a page of no type, choices on a recipe page, a target that
  // opens nothing, a document with a tab: all shown, none as meant.
  buildSource(work,
              "book\ncontents one\n\npage one\ntype I\ntarget TAB.DOC\nchoice A two\n"
              "|{81*=}\n\npage two\ntype\nmessage " +
                  std::string(90, 'm') +
                  "\n|two\n\npage three\ntype I\ntarget three\n|three\n"
                  "\ndocument TAB.DOC\n|a{#09}b\n",
              "first");
  std::string dumped = (work.path() / "first.src").string();
  ASSERT_EQ(runTool({"dump", (work.path() / "first").string(), "-o", dumped}).status, 0);
  ToolRun build = runTool({"build", dumped, (work.path() / "second").string()});
  EXPECT_EQ(build.status, 0) << build.err;
  EXPECT_EQ(build.err.find(": error: "), std::string::npos) << build.err;
  EXPECT_EQ(std::count(build.err.begin(), build.err.end(), '\n'), 5) << build.err;
  for (const char* warning : {"body line 1 is 81 columns", "not a menu page", "message is 90",
                              "Enter opens nothing", "holds a tab"})
    EXPECT_NE(build.err.find(warning), std::string::npos) << warning;
  EXPECT_EQ(folderFiles(work.path() / "first"), folderFiles(work.path() / "second"));
  EXPECT_EQ(runTool({"build", "--strict", dumped, (work.path() / "third").string()}).status, 1);
}

TEST(BookRoundTrip, WhatTheSourceCannotCarryStillDrawsTheSame) {
  // The second page has no trailer: its last line runs to the end of the
  // file. The first has a line that crosses a record edge at a capital H.
  bw::RecordFile file;
  file.put(1, 0, bw::issueRecord({"CUT SHORT", 1, 2}));
  bw::Header header;
  header.name = "FIRST";
  bw::Bytes page = bw::headerLine(header);
  page += '\0';
  bw::Bytes line = "T" + bw::Bytes(larder::kRecordLength - page.size() - 1, '-') + "HOT";
  file.putStream(2,
                 bw::pageStream({page.substr(0, page.size() - 1), line, "E   0    0    4    0"}));
  header.name = "SECOND";
  bw::Bytes second = bw::headerLine(header) + '\0' + "Tno trailer follows ";
  second.resize(larder::kRecordLength, '.');
  file.put(4, 0, second);
  TempDir work;
  std::filesystem::create_directory(work.path() / "first");
  bw::writeFile(work.path() / "first", "ISSUE", file.bytes());

  std::string notes = dumpAndRebuild(work, "first", "second");
  EXPECT_NE(notes.find("page 4 runs past the end of the file"), std::string::npos) << notes;
  EXPECT_NE(notes.find("page 2 has a record beginning with \"H\""), std::string::npos) << notes;
  EXPECT_EQ(pagePictures(work.path() / "first", {2, 4}),
            pagePictures(work.path() / "second", {2, 4}));
}

TEST(BookRoundTrip, ADumpSaysWhenAPageCannotBeBuiltAsStored) {
  // The body line crosses into record 3 at an "H", and the header before it
  // (fewer than eight separators) cannot take filler: no build can keep the
  // "H" off the record start. A page whose header can take filler is moved.
  for (bool movable : {false, true}) {
    SCOPED_TRACE(movable ? "movable" : "unmovable");
    bw::RecordFile file;
    file.put(1, 0, bw::issueRecord({"STUCK", 1, 2}));
    bw::Bytes header = movable ? "HX\x1c-\x1c-\x1cI\x1c\x1c\x1c\x1c\x1c" : "HX\x1c-\x1c-\x1c";
    bw::Bytes page = header + '\0' + "T";
    page += bw::Bytes(larder::kRecordLength - page.size(), '-');
    page += bw::Bytes("H") + '\0' + "E   0    0    0    0";
    file.putStream(2, page);
    TempDir work;
    std::filesystem::create_directory(work.path() / "first");
    bw::writeFile(work.path() / "first", "ISSUE", file.bytes());
    std::string dumped = (work.path() / "first.src").string();
    ToolRun dump = runTool({"dump", (work.path() / "first").string(), "-o", dumped});
    EXPECT_EQ(dump.status, 0) << dump.err;
    ToolRun build = runTool({"build", dumped, (work.path() / "second").string()});
    if (movable) {
      EXPECT_NE(dump.err.find("page 2 has a record beginning with \"H\" that the build moves off"),
                std::string::npos)
          << dump.err;
      EXPECT_TRUE(build.status == 0 || build.status == 1) << build.err;
      EXPECT_TRUE(std::filesystem::exists(work.path() / "second" / "ISSUE"));
    } else {
      EXPECT_NE(dump.err.find("page 2: record 2 of the page would begin with \"H\", and no "
                              "earlier line of the page can take filler; the source does not "
                              "build until the page is mended"),
                std::string::npos)
          << dump.err;
      EXPECT_EQ(build.status, 1);
    }
  }
}

TEST(BookRoundTrip, ADumpSaysWhenTheBookHoldsNoPage) {
  // An ISSUE of its issue record alone: a source needs a page, so the dump
  // says that its source cannot build as it is.
  TempDir work;
  std::filesystem::create_directory(work.path() / "first");
  bw::writeFile(work.path() / "first", "ISSUE", bw::issueRecord({"EMPTY", 1, 2}));
  std::string dumped = (work.path() / "first.src").string();
  ToolRun dump = runTool({"dump", (work.path() / "first").string(), "-o", dumped});
  EXPECT_EQ(dump.status, 0) << dump.err;
  EXPECT_NE(dump.err.find("ISSUE holds no page after its issue record; the source does not build "
                          "until a page is added"),
            std::string::npos)
      << dump.err;
  EXPECT_EQ(runTool({"build", dumped, (work.path() / "second").string()}).status, 1);
}

}  // namespace
}  // namespace larder::testing

// Books with a huge document or a huge line: the tool reads and writes them
// in memory that does not grow with them (the peak resident size of the
// run stays far below the input's size), and what it writes is whole.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <fstream>

#include "support/scenario.h"
#include "tool_runner.h"

namespace larder::testing {
namespace {

namespace fs = std::filesystem;

// The largest resident size of any program the test has run, in MiB.
long peakChildMiB() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return usage.ru_maxrss / 1024;
}

// A book whose one page opens BIG.DOC, the document written by `fill`.
fs::path bookWithDocument(const TempDir& dir, const std::function<void(std::ofstream&)>& fill) {
  dir.write("book.src",
            "book\ncontents one\n\npage one\ntype I\ntarget BIG.DOC\n|one\n\n"
            "document BIG.DOC\n|x\n");
  fs::path book = dir.path() / "book";
  EXPECT_EQ(runTool({"build", (dir.path() / "book.src").string(), book.string()}).status, 0);
  std::ofstream out(book / "BIG.DOC", std::ios::binary | std::ios::trunc);
  fill(out);
  return book;
}

// Far below what holding the input whole takes, far above what the tool
// needs (the sanitizers' own memory included).
constexpr long kBoundMiB = 90;

TEST(LargeInput, TheTextOfAHugeDocumentIsWrittenInBoundedMemory) {
  TempDir dir;
  constexpr int kLines = 1'600'000;  // 19 MB of short lines
  fs::path book = bookWithDocument(dir, [](std::ofstream& out) {
    for (int i = 0; i < kLines; ++i) out << "line " << i << "\r\n";
  });
  ToolRun run = runTool({"export", "--text", book.string(), (dir.path() / "book.txt").string()});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_LT(peakChildMiB(), kBoundMiB);
  const std::string text = fileBytes(dir.path() / "book.txt");
  EXPECT_NE(text.find("== BIG.DOC ==\n\nline 0\nline 1\n"), std::string::npos);
  EXPECT_TRUE(text.ends_with("\nline " + std::to_string(kLines - 1) + "\n\n"));
}

TEST(LargeInput, ADocumentWithAHugeLineIsExportedInBoundedMemory) {
  TempDir dir;
  constexpr std::size_t kLength = 160u << 20;  // one line of 160 MiB
  fs::path book = bookWithDocument(dir, [](std::ofstream& out) {
    std::string block(1 << 20, 'A');
    block[0] = 'S';
    for (std::size_t done = 0; done < kLength; done += block.size()) {
      out << block;
      block[0] = 'A';
    }
    out << "E\r\nnext\r\n";
  });
  ToolRun site = runTool({"export", "--html", book.string(), (dir.path() / "site").string()});
  EXPECT_EQ(site.status, 0) << site.err;
  EXPECT_LT(peakChildMiB(), kBoundMiB);
  // The page shows the start of the line, as the viewer does.
  const std::string page = fileBytes(dir.path() / "site/doc-BIG_DOC.html");
  EXPECT_LT(page.size(), 100'000u);
  EXPECT_NE(page.find("data-lines=\"2\""), std::string::npos);
  EXPECT_NE(page.find("next"), std::string::npos);
}

// A file of the book with the body line `line` (kind byte included) made
// `length` bytes long: "S", then "A"s, then "E", padded to whole records.
// Written in blocks: a program run from the test starts as a copy of it,
// so the test holds no large buffer either.
void stretchLine(const fs::path& file, const std::string& line, std::size_t length) {
  const std::string bytes = fileBytes(file);
  std::size_t at = bytes.find(std::string(1, '\0') + line + '\0');
  ASSERT_NE(at, std::string::npos) << file;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes.substr(0, at + 2) << 'S';
  const std::string block(1 << 20, 'A');
  std::size_t left = length - 3;
  for (; left > block.size(); left -= block.size()) out << block;
  out << block.substr(0, left) << 'E' << bytes.substr(at + 1 + line.size());
  std::size_t size = at + 1 + length + bytes.size() - (at + 1 + line.size());
  out << std::string((128 - size % 128) % 128, '\0');
}

// A page and the title page each with a body line of 96 MiB: they are drawn
// (the text export draws both) keeping only what their rows show.
TEST(LargeInput, AHugeLineOfAPageOrOfTheTitlePageIsDrawnInBoundedMemory) {
  TempDir dir;
  dir.write("book.src", "book\ncontents one\n\nlogo\n|LOGO\n\npage one\nname ONE\n|one\n|two\n");
  fs::path book = dir.path() / "book";
  ASSERT_EQ(runTool({"build", (dir.path() / "book.src").string(), book.string()}).status, 0);
  stretchLine(book / "ISSUE", "Tone", 96u << 20);
  stretchLine(book / "LOGO.2", "TLOGO", 96u << 20);
  ToolRun run = runTool({"export", "--text", book.string(), (dir.path() / "book.txt").string()});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_LT(peakChildMiB(), kBoundMiB);
  // Each line draws on over the rows below it to the screen's end, as the
  // reader draws it; the line after it is drawn on its own row.
  const std::string text = fileBytes(dir.path() / "book.txt");
  EXPECT_NE(text.find("== LOGO.2 ==\n\nSAAAA"), std::string::npos) << text.substr(0, 200);
  EXPECT_NE(text.find("== ONE ==\n\nSAAAA"), std::string::npos);
  EXPECT_NE(text.find("\ntwo"), std::string::npos);
}

// The book of the test above, its page's and its title page's first body
// line made `length` bytes long.
fs::path bookWithLongLines(const TempDir& dir, std::size_t length) {
  dir.write("book.src", "book\ncontents one\n\nlogo\n|LOGO\n\npage one\nname ONE\n|one\n|two\n");
  fs::path book = dir.path() / "book";
  EXPECT_EQ(runTool({"build", (dir.path() / "book.src").string(), book.string()}).status, 0);
  stretchLine(book / "ISSUE", "Tone", length);
  stretchLine(book / "LOGO.2", "TLOGO", length);
  return book;
}

// check and pages find in a book with a line of 96 MiB what they find with
// the line 200 bytes long (the width told is the line's own), reading it in
// bounded memory.
TEST(LargeInput, AHugeLineIsCheckedAndListedInBoundedMemory) {
  std::string shortPages;
  for (std::size_t length : {std::size_t{200}, std::size_t{96} << 20}) {
    SCOPED_TRACE(length);
    TempDir dir;
    fs::path book = bookWithLongLines(dir, length);
    const std::string wide =
        std::to_string(length - 1) + " columns wide and runs on into the next row\n";
    ToolRun check = runTool({"check", book.string()});
    EXPECT_EQ(check.status, 0);
    EXPECT_EQ(check.err, (book / "ISSUE").string() + ": warning: page 2 \"ONE\": body line 1 is " +
                             wide + (book / "LOGO.2").string() +
                             ": warning: title page \"LOGO\": body line 1 is " + wide);
    ToolRun pages = runTool({"pages", book.string()});
    EXPECT_EQ(pages.status, 0) << pages.err;
    EXPECT_NE(pages.out.find("ONE"), std::string::npos) << pages.out;
    if (shortPages.empty()) shortPages = pages.out;
    EXPECT_EQ(pages.out, shortPages);
  }
  EXPECT_LT(peakChildMiB(), kBoundMiB);
}

// check counts the lines and finds the tabs of a document of 128 MiB as it
// does in one of 1 MiB, in bounded memory.
TEST(LargeInput, AHugeDocumentIsCheckedInBoundedMemory) {
  for (int mebibytes : {1, 128}) {
    SCOPED_TRACE(mebibytes);
    TempDir dir;
    std::string block;
    while (block.size() < (1u << 20)) block += "a line of text\r\n";
    fs::path book = bookWithDocument(dir, [&](std::ofstream& out) {
      out << "first\r\nsecond\tline\r\n";
      for (int i = 0; i < mebibytes; ++i) out << block;
      out << "last\tline";
    });
    const long lines = 3 + mebibytes * static_cast<long>(block.size() / 16);
    const std::string doc = (book / "BIG.DOC").string() + ": ";
    ToolRun check = runTool({"check", book.string()});
    EXPECT_EQ(check.status, 0);
    EXPECT_EQ(check.err,
              doc +
                  "warning: page 2 \"ONE\": line 2 of the document holds a tab (2 lines do); the "
                  "viewer moves a tab on to the next multiple of 8 columns, and a printer may "
                  "not: write blanks\n" +
                  doc + "note: page 2 \"ONE\": the document has " + std::to_string(lines) +
                  " lines, more than the book format's 501; this reader shows them all, other "
                  "readers of the format may not\n");
  }
  EXPECT_LT(peakChildMiB(), kBoundMiB);
}

}  // namespace
}  // namespace larder::testing

#include "base/text_document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/error.h"
#include "base/files.h"
#include "base/text_lines.h"
#include "support/test_helpers.h"

namespace larder {
namespace {

// Every line of the document, read one by one.
std::vector<std::string> allLines(const TextDocument& doc) {
  std::vector<std::string> lines;
  for (long i = 0; i < doc.lineCount(); ++i) lines.push_back(doc.line(i));
  return lines;
}

// A document over bytes in memory that counts the bytes it is asked for.
struct CountedDocument {
  explicit CountedDocument(std::string text)
      : bytes(std::move(text)),
        doc(
            [this](std::int64_t offset, std::span<std::uint8_t> into) {
              read += into.size();
              return MemoryFile(bytes).readAt(offset, into);
            },
            static_cast<std::int64_t>(bytes.size())) {}
  std::string bytes;
  std::size_t read = 0;
  TextDocument doc;
};

struct LinesCase {
  const char* what;
  std::string bytes;
  std::vector<std::string> lines;
};

TEST(TextDocument, FindsTheLinesOfTheLineRuleWithoutTheirEndsAndTrailingControls) {
  const std::vector<LinesCase> cases = {
      {"empty file", "", {}},
      {"CR LF and bare LF", "a\r\nb\nc\r\n", {"a", "b", "c"}},
      {"a last line without a line end", "a\r\nb", {"a", "b"}},
      {"one line feed is one empty line", "\n", {""}},
      {"empty lines", "\r\n\r\n\n", {"", "", ""}},
      {"the end mark after the last line end is no line", "a\r\n\x1a", {"a"}},
      {"the end mark alone", "\x1a", {}},
      {"the end mark ending a line is dropped with the controls", "a\x1a", {"a"}},
      {"an end mark inside the text is kept",
       "a\x1a"
       "b\r\n",
       {"a\x1a"
        "b"}},
      {"controls at the end go, inside stay", "x\t\f\r\r\n\ty\x01z\t\r\n", {"x", "\ty\x01z"}},
      {"a line of controls only", "\t\r\x1a\r\n", {""}},
  };
  for (const LinesCase& c : cases) {
    TextDocument doc = testing::textDocument(c.bytes);
    EXPECT_EQ(allLines(doc), c.lines) << c.what;
    EXPECT_EQ(doc.line(-1), "") << c.what;
    EXPECT_EQ(doc.line(doc.lineCount()), "") << c.what;
  }
}

TEST(TextDocument, AnyLineInAnyOrderIsTheLineTheLineRuleReads) {
  // Lines of varied lengths across many blocks of the opening read.
  std::string text;
  for (int i = 0; i < 20000; ++i)
    text += std::string(static_cast<std::size_t>(i % 97), 'a' + static_cast<char>(i % 26)) +
            (i % 3 ? "\r\n" : "\n");
  std::vector<std::string> expected;
  for (std::size_t pos = 0; !atTextEnd(text, pos);) expected.emplace_back(nextTextLine(text, pos));
  TextDocument doc = testing::textDocument(text);
  ASSERT_EQ(doc.lineCount(), static_cast<long>(expected.size()));
  for (long i : {0L, 63L, 64L, 65L, 19999L, 12345L, 12344L, 12346L, 1L, 127L, 128L, 5000L})
    EXPECT_EQ(doc.line(i), expected[static_cast<std::size_t>(i)]) << i;
  EXPECT_EQ(allLines(doc), expected);
}

TEST(TextDocument, ALineCostsItsOwnBytesNotTheDocuments) {
  // 200,000 lines of 3 bytes: opening reads the first block only, the count
  // reads the rest once; a window of 20 lines anywhere reads little more
  // than those lines.
  std::string text;
  for (int i = 0; i < 200000; ++i) text += "ab\n";
  CountedDocument d(text);
  EXPECT_LE(d.read, 64u * 1024) << "opening reads the first block";
  EXPECT_EQ(d.doc.linesUpTo(20), 20);
  EXPECT_LE(d.read, 64u * 1024) << "the first window is in the first block";
  ASSERT_EQ(d.doc.lineCount(), 200000);
  EXPECT_EQ(d.read, text.size()) << "one pass to count the lines";
  EXPECT_EQ(d.doc.lineCount(), 200000);
  EXPECT_EQ(d.read, text.size()) << "counted once";
  for (long top : {0L, 199980L, 100000L, 3L}) {
    d.read = 0;
    for (long i = top; i < top + 20; ++i) EXPECT_EQ(d.doc.line(i, 80), "ab");
    EXPECT_LE(d.read, 2u * 64 * 1024) << "window at " << top;
  }

  // One long line: what is asked for is its start; its end is found
  // without holding the rest.
  CountedDocument one("abc" + std::string(1'000'000, '\t') + "\r\nnext\r\n");
  EXPECT_EQ(one.doc.line(0, 80), "abc");
  EXPECT_EQ(one.doc.line(1, 80), "next");
  CountedDocument wide(std::string(1'000'000, 'w') + "\t\r\n");
  EXPECT_EQ(wide.doc.line(0, 80), std::string(80, 'w'));
  EXPECT_EQ(wide.doc.line(0).size(), 1'000'000u) << "whole when no limit is given";
}

TEST(TextDocument, TheLinesAreCountedOnlyAsFarAsTheyAreAskedFor) {
  // A file whose bytes past the first few blocks cannot be read: its start
  // opens and shows, and the failure comes only when the count reaches it.
  std::string text;
  for (int i = 0; i < 100000; ++i) text += "line " + std::to_string(i) + "\r\n";
  constexpr std::int64_t kReadable = 256 * 1024;
  TextDocument doc(
      [&text](std::int64_t offset, std::span<std::uint8_t> into) -> std::size_t {
        if (offset + static_cast<std::int64_t>(into.size()) > kReadable)
          throw BasicError(kDeviceIOError);
        return MemoryFile(text).readAt(offset, into);
      },
      static_cast<std::int64_t>(text.size()));
  EXPECT_FALSE(doc.empty());
  EXPECT_EQ(doc.linesUpTo(20), 20);
  EXPECT_EQ(doc.line(19), "line 19");
  EXPECT_EQ(doc.linesUpTo(10000), 10000) << "line 9999 ends inside the readable blocks";
  EXPECT_EQ(doc.line(9999), "line 9999");
  EXPECT_EQ(testing::errorOf([&] { doc.lineCount(); }), kDeviceIOError);
  EXPECT_EQ(doc.line(20), "line 20") << "a failed count leaves what was counted";

  // Asked in any order of limits, the count and the lines are those of a
  // document counted whole.
  TextDocument all = testing::textDocument(text);
  for (long limit : {1L, 100000L, 5L, 99999L, 100001L, 0L})
    EXPECT_EQ(all.linesUpTo(limit), std::min(limit, 100000L)) << limit;
  TextDocument ends = testing::textDocument(text + "\x1a");
  EXPECT_EQ(ends.linesUpTo(200000), 100000) << "the end mark after the last block is no line";
  EXPECT_EQ(ends.line(99999), "line 99999");
}

TEST(TextDocument, AFailingReadAtOpeningIsTheReadersError) {
  auto failing = [](std::int64_t, std::span<std::uint8_t>) -> std::size_t {
    throw BasicError(kDeviceIOError);
  };
  EXPECT_EQ(testing::errorOf([&] { TextDocument doc(failing, 10); }), kDeviceIOError);
  // A file shorter than its length said: the lines of the bytes there are.
  TextDocument shorter(
      [](std::int64_t offset, std::span<std::uint8_t> into) {
        return MemoryFile(std::string_view("a\nb")).readAt(offset, into);
      },
      1000);
  EXPECT_EQ(allLines(shorter), (std::vector<std::string>{"a", "b"}));
}

}  // namespace
}  // namespace larder

#include "search/scan_core.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <random>

#include "bookfile/page_reader.h"
#include "literal_scan.h"
#include "support/raw_book.h"

namespace larder {
namespace {

using testing::fastScan;
using testing::literalScan;
using testing::makeRawBook;
using testing::RawBook;
using testing::RawPage;
using testing::ScanOutcome;

RawPage page(char type, std::vector<std::string> lines, std::string name = "PAGE") {
  RawPage p;
  p.type = type;
  p.lines = std::move(lines);
  p.name = std::move(name);
  return p;
}

// Every hit page from record 2 on, as the reader finds them: a new search,
// then the next occurrence until none is left.
std::vector<int> hits(const std::vector<std::uint8_t>& bytes, std::string_view text,
                      std::string types = "IT") {
  MemoryFile file(bytes);
  PageScan scan = beginScan(file, 2, buildTermTable(text), std::move(types));
  std::vector<int> found;
  for (;;) {
    ScanStep step = scanStep(scan);
    if (step.result == ScanResult::kHit) found.push_back(pageRecord(scan));
    if (step.result == ScanResult::kEnd) return found;
  }
}

// Overwrites book bytes at an offset counted from 0.
void place(std::vector<std::uint8_t>& bytes, std::size_t offset, std::string_view text) {
  std::copy(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
}

struct FindCase {
  std::string what;
  std::vector<RawPage> pages;
  std::string text;
  std::string types;
  std::vector<int> hitIndexes;  // which of the pages are hits, in order
};

TEST(ScanCore, FindsThePagesThatHoldEveryTerm) {
  const std::vector<FindCase> cases = {
      {"three case forms, and no others",
       {page('I', {"two EGG whites"}), page('I', {"one eGG"}), page('I', {"an EgG"}),
        page('I', {"the egg"}), page('I', {"Egg yolk"})},
       "EGG",
       "IT",
       {0, 3, 4}},
      {"a capital inside a word is not a case form",
       {page('I', {"McIntosh apples"}), page('I', {"MCINTOSH"})},
       "MCINTOSH",
       "IT",
       {1}},
      {"the blank after a comma belongs to the term",
       {page('I', {"EGG MILK"}), page('I', {"EGG, Milk"}), page('I', {"egg milk"}),
        page('I', {"EGG,MILK"})},
       "EGG, MILK",
       "IT",
       {0, 2}},
      {"every term must be on the page",
       {page('I', {"flour"}), page('I', {"sugar"}), page('I', {"sugar and flour"})},
       "FLOUR,SUGAR",
       "IT",
       {2}},
      {"an empty text finds every allowed page but the index",
       {page('S', {"menu"}), page('I', {"index"}, "INDEX"), page('T', {"text"}),
        page('I', {"recipe"})},
       "",
       "I",
       {3}},
      {"a comma last adds an empty term found everywhere",
       {page('I', {"egg"}), page('I', {"milk"})},
       "EGG,",
       "IT",
       {0}},
      {"a comma first likewise", {page('I', {"milk"}), page('I', {"egg"})}, ",EGG", "IT", {1}},
      {"marks and colour codes inside a word hide it",
       {page('I', {"EG^G"}),
        page('I', {"E\xFF\x1E"
                   "GG"}),
        page('I', {"^EGG^"})},
       "EGG",
       "IT",
       {2}},
      {"the header and the trailer are page text too",
       {page('I', {"none"}, "EGGNOG"),
        [] {
          RawPage p = page('I', {"none"});
          p.trailer = "E   0    0    0    0 egg";
          return p;
        }()},
       "EGG",
       "IT",
       {0, 1}},
      {"recipes only passes over text pages, never menu pages",
       {page('T', {"egg"}), page('S', {"egg"}), page('I', {"egg"})},
       "EGG",
       "I",
       {2}},
      {"the entire book takes text and recipe pages",
       {page('T', {"egg"}), page('S', {"egg"}), page('I', {"egg"})},
       "EGG",
       "IT",
       {0, 2}},
      {"the index page is never a hit",
       {page('I', {"egg"}, "INDEX OF RECIPES"), page('I', {"egg"}, "INDEXED")},
       "EGG",
       "IT",
       {}},
      {"the last page, ended by the end of the file, is tested",
       {page('I', {"milk"}), page('I', {"egg"})},
       "EGG",
       "IT",
       {1}},
  };
  for (const FindCase& c : cases) {
    SCOPED_TRACE(c.what);
    RawBook book = makeRawBook(c.pages);
    std::vector<int> expected;
    for (int i : c.hitIndexes) expected.push_back(book.pageStarts[static_cast<std::size_t>(i)]);
    EXPECT_EQ(hits(book.bytes, c.text, c.types), expected);
  }
}

TEST(ScanCore, TermsCrossRecordsOfOnePageButNeverIntoTheNext) {
  RawBook book =
      makeRawBook({page('I', {std::string(300, '.')}), page('I', {"plain"}), page('I', {"plain"})});
  ASSERT_EQ(book.pageStarts, (std::vector<int>{2, 5, 6}));
  // Across records 2 and 3 of the first page.
  place(book.bytes, 2 * 128 - 3, "SAFFRON");
  // The second page's last bytes run on into the third page's "HPAGE".
  place(book.bytes, 5 * 128 - 4, "ANIS");
  EXPECT_EQ(hits(book.bytes, "SAFFRON"), std::vector<int>{2});
  EXPECT_EQ(hits(book.bytes, "ANISHPAGE"), std::vector<int>{});
  EXPECT_EQ(hits(book.bytes, "ANIS"), std::vector<int>{5});
}

TEST(ScanCore, ReadsOnlyWholeAddressableRecords) {
  RawBook book = makeRawBook({page('I', {"plain"}), page('I', {"plain"})});
  // A partial record after the last page is never read.
  std::vector<std::uint8_t> bytes = book.bytes;
  std::string tail = "Tegg";
  bytes.insert(bytes.end(), tail.begin(), tail.end());
  EXPECT_EQ(hits(bytes, "EGG"), std::vector<int>{});

  // Record numbers end at 32767: the page that starts there is cut at it, and
  // what lies beyond is never looked at.
  std::vector<std::uint8_t> big(32770 * 128, ' ');
  auto putPage = [&](int record, std::string_view text) {
    place(big, static_cast<std::size_t>(record - 1) * 128, text);
  };
  putPage(2, "HPAGE\x1c-\x1c-\x1cI\x1c");
  putPage(32767, "HLAST\x1c-\x1c-\x1cI\x1c milk");
  putPage(32768, "HOVER\x1c-\x1c-\x1cI\x1c egg");
  place(big, 32767 * 128 + 50, "egg");  // record 32768, still the page begun at 32767
  EXPECT_EQ(hits(big, "MILK"), std::vector<int>{32767});
  EXPECT_EQ(hits(big, "EGG"), std::vector<int>{});
  EXPECT_EQ(addressableRecords(static_cast<std::int64_t>(big.size())), 32767);
}

// A book file that says it is longer than what it gives when read, as one
// cut short while open.
class CutShortFile : public InputFile {
 public:
  CutShortFile(std::span<const std::uint8_t> bytes, std::int64_t claimed)
      : bytes_(bytes), claimed_(claimed) {}
  std::int64_t length() override { return claimed_; }
  std::size_t readAt(std::int64_t offset, std::span<std::uint8_t> into) override {
    return bytes_.readAt(offset, into);
  }

 private:
  MemoryFile bytes_;
  std::int64_t claimed_;
};

TEST(ScanCore, RecordsAFileNoLongerHasReadAsZeros) {
  std::vector<RawPage> pages;
  for (int i = 0; i < 6; ++i) pages.push_back(page('I', {"saffron and egg"}));
  pages.push_back(page('I', {"plain"}));
  RawBook book = makeRawBook(pages);
  const std::vector<std::uint8_t>& bytes = book.bytes;
  // The last page's record, then three more the file no longer gives.
  const std::int64_t claimed = static_cast<std::int64_t>(bytes.size()) + 3 * 128;
  std::vector<std::uint8_t> padded = bytes;
  padded.resize(static_cast<std::size_t>(claimed), 0);
  for (int block : {1, 2, 3, 512}) {
    SCOPED_TRACE("blocks of " + std::to_string(block));
    for (std::string_view text : {"SAFFRON", "PLAIN", "EGG,PLAIN"}) {
      CutShortFile cut(bytes, claimed);
      MemoryFile whole(padded);
      auto allHits = [&](InputFile& file) {
        PageScan scan = beginScan(file, 2, buildTermTable(text), "IT", block);
        std::vector<int> found;
        for (;;) {
          ScanStep step = scanStep(scan);
          if (step.result == ScanResult::kHit) found.push_back(pageRecord(scan));
          if (step.result == ScanResult::kEnd) return found;
        }
      };
      EXPECT_EQ(allHits(cut), allHits(whole)) << text;
    }
  }
}

TEST(ScanCore, PageTypeStandsFivePlacesAfterTheFirstSeparator) {
  auto type = [](std::string_view text) {
    return searchPageType(
        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  };
  EXPECT_EQ(type("HNAME\x1c-\x1c-\x1cT\x1c"), 'T');
  EXPECT_EQ(type("H\x1c"
                 "abcdS\x1c"),
            'S');                           // the place counts, not the fields
  EXPECT_EQ(type("HNAMEI.."), 'E');         // no separator: the 5th byte
  EXPECT_EQ(type("HNAME\x1c-\x1c"), '\0');  // the text ends first
}

TEST(ScanCore, ProgressIsThePerCentOfRecordsPassedRoundedDown) {
  EXPECT_EQ(progressFigure(50, 200 * 128), 25);  // after the page that ends at record 49
  EXPECT_EQ(progressFigure(3, 200 * 128), 1);
  EXPECT_EQ(progressFigure(199, 200 * 128), 99);
  EXPECT_EQ(progressFigure(3, 200 * 128 + 64), 1);  // the file's length in bytes counts
}

// Books of random pages: words in mixed case, marks and colour codes, page
// types, the index page, pages of many records, a tail past the last record.
struct BookShape {
  unsigned seed;
  int pages;
  int maxRecords;
  bool firstRecordNotH;
  int tailBytes;
  int blockRecords;  // how many records the scan reads at a time
};

std::vector<std::uint8_t> randomBook(const BookShape& shape, std::mt19937& rng) {
  static const std::vector<std::string> words = {"egg",
                                                 "EGG",
                                                 "Egg",
                                                 "eGG",
                                                 "milk",
                                                 "Milk",
                                                 "MILK",
                                                 "flour",
                                                 "sugar",
                                                 "Sugar",
                                                 "salt",
                                                 "eg^g",
                                                 "e\xFF\x1E"
                                                 "gg",
                                                 "brown sugar",
                                                 "BROWN",
                                                 "nut",
                                                 "nutmeg",
                                                 "H",
                                                 "oil",
                                                 "butter",
                                                 "Butter",
                                                 "cream"};
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  std::vector<RawPage> pages;
  for (int i = 0; i < shape.pages; ++i) {
    RawPage p;
    p.type = "IIITTS"[pick(6)];
    p.name = pick(15) == 0 ? "INDEX" : "PAGE";
    p.minRecords = 1 + pick(shape.maxRecords);
    int lines = pick(8 * p.minRecords);
    for (int l = 0; l < lines; ++l) {
      std::string line;
      for (int w = pick(8); w >= 0; --w)
        line += words[static_cast<std::size_t>(pick(static_cast<int>(words.size())))] + " ";
      p.lines.push_back(line);
    }
    pages.push_back(p);
  }
  std::vector<std::uint8_t> bytes = makeRawBook(pages).bytes;
  if (shape.firstRecordNotH) bytes[128] = 'X';
  for (int i = 0; i < shape.tailBytes; ++i) bytes.push_back("egg milk"[i % 8]);
  return bytes;
}

// A new search, then the next occurrence until there is none, each scan
// compared with the plain scan; the number of scans compared.
int compareWithPlainScan(const std::vector<std::uint8_t>& bytes,
                         const std::vector<std::string>& texts, int blockRecords) {
  int compared = 0;
  for (const std::string& text : texts) {
    for (const std::string types : {"I", "IT"}) {
      SCOPED_TRACE("text '" + text + "', " + types);
      std::vector<SearchTerm> terms = buildTermTable(text);
      int start = 2, hitPage = 0;
      for (int round = 0; round < 1000; ++round) {
        ScanOutcome want = literalScan(bytes, start, hitPage, terms, types);
        ScanOutcome got = fastScan(bytes, start, hitPage, terms, types, blockRecords);
        EXPECT_EQ(got.hit, want.hit) << "round " << round;
        EXPECT_EQ(got.hitPage, want.hitPage) << "round " << round;
        EXPECT_EQ(got.scanRecord, want.scanRecord) << "round " << round;
        EXPECT_EQ(got.lastProgress, want.lastProgress) << "round " << round;
        ++compared;
        if (!want.hit || got != want) break;
        start = want.scanRecord;
        hitPage = want.hitPage;
      }
    }
  }
  return compared;
}

TEST(ScanCore, LeapingScanGivesWhatThePlainScanGives) {
  const std::vector<BookShape> shapes = {
      {1, 40, 1, false, 0, 512}, {2, 60, 3, false, 0, 1},  {3, 30, 6, true, 0, 2},
      {4, 80, 2, false, 77, 7},  {5, 25, 10, false, 5, 3}, {6, 120, 1, true, 127, 512},
      {7, 90, 12, false, 0, 5},
  };
  const std::vector<std::string> texts = {
      "EGG",   "MILK,EGG", "EGG, MILK",  "BROWN SUGAR",   "SUGAR,BUTTER,CREAM",
      "",      "EGG,,",    "NUTMEG,OIL", "EG^G",          "GG ",
      "H",     "PAGE",     "SALT,NUT,E", "NONE OF THESE", "HPAGE",
      "E   0",
  };
  int compared = 0;
  for (const BookShape& shape : shapes) {
    SCOPED_TRACE("seed " + std::to_string(shape.seed));
    std::mt19937 rng(shape.seed);
    compared += compareWithPlainScan(randomBook(shape, rng), texts, shape.blockRecords);
  }
  EXPECT_GT(compared, 500);
}

// Pages full of the search words, each page lacking a few of them (and now
// and then none), in mixed case, marks, colour codes and words run together:
// most terms are on most pages, so every page must be told apart by which
// terms it lacks.
std::vector<std::uint8_t> denseBook(unsigned seed, int pages, int maxRecords, int missing) {
  static const std::vector<std::string> words = {
      "flour", "sugar", "butter", "eggs", "milk",  "salt",  "pepper", "onion", "garlic", "tomato",
      "basil", "thyme", "beef",   "rice", "cream", "lemon", "oil",    "stock", "oven",   "pan"};
  std::mt19937 rng(seed);
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  std::vector<RawPage> book;
  for (int i = 0; i < pages; ++i) {
    RawPage p;
    p.type = "IIITS"[pick(5)];
    p.name = i == 2 ? "INDEX" : "PAGE";
    p.minRecords = 1 + pick(maxRecords);
    std::vector<bool> lacks(words.size());
    if (pick(8) != 0) {
      for (int m = 0; m < missing; ++m) lacks[static_cast<std::size_t>(pick(20))] = true;
    }
    for (int l = 0, lines = 2 + 3 * p.minRecords; l < lines; ++l) {
      std::string line;
      while (line.size() < 60) {
        std::size_t w = static_cast<std::size_t>(pick(20));
        if (lacks[w]) continue;
        std::string word = words[w];
        switch (pick(12)) {
          case 0:
            word[0] = static_cast<char>(word[0] - 32);
            break;
          case 1:
            std::transform(word.begin(), word.end(), word.begin(), ::toupper);
            break;
          case 2:
            word.insert(1, "^");
            break;
          case 3:
            word[1] = static_cast<char>(word[1] - 32);
            break;
          default:
            break;
        }
        line += word + (pick(6) == 0 ? "" : " ");
      }
      p.lines.push_back(line);
    }
    book.push_back(p);
  }
  return makeRawBook(book).bytes;
}

TEST(ScanCore, LeapingScanGivesWhatThePlainScanGivesOnPagesFullOfTheWords) {
  const std::string all =
      "FLOUR,SUGAR,BUTTER,EGGS,MILK,SALT,PEPPER,ONION,GARLIC,TOMATO,BASIL,THYME,BEEF,RICE,CREAM,"
      "LEMON,OIL,STOCK,OVEN,PAN";
  const std::vector<std::string> texts = {
      all,
      "FLOUR,SUGAR,BUTTER,EGGS,MILK,SALT,PEPPER,ONION,GARLIC,TOMATO,BASIL,THYME,BEEF,RICE,CREAM,"
      "LEMON,OIL,STOCK,OVEN,SAFFRON",
      "PAN,OVEN,STOCK,OIL,LEMON,CREAM,RICE,BEEF,THYME,BASIL",
      "FLOUR",
      "SUGAR BUTTER,EGGS",
      "SALT PEPPER, ONION",
      "FLOURSUGAR,T,O",
  };
  struct Shape {
    unsigned seed;
    int pages, maxRecords, missing, blockRecords;
  };
  const std::vector<Shape> shapes = {
      {11, 60, 1, 1, 512},
      {12, 50, 4, 1, 3},
      {13, 40, 8, 2, 1},
      {14, 70, 3, 3, 16},
  };
  int compared = 0;
  for (const Shape& shape : shapes) {
    SCOPED_TRACE("seed " + std::to_string(shape.seed));
    std::vector<std::uint8_t> bytes =
        denseBook(shape.seed, shape.pages, shape.maxRecords, shape.missing);
    compared += compareWithPlainScan(bytes, texts, shape.blockRecords);
  }
  EXPECT_GT(compared, 200);
}

// Pages that each lack one of five common words, so that no page holds all
// five, but for a few pages in the first half that hold all five and LEMON;
// SAFFRON only on pages that hold none of the five.
std::vector<std::uint8_t> partingBook(int pages) {
  static const std::vector<std::string> common = {"flour", "sugar", "butter", "eggs", "milk"};
  std::vector<RawPage> book;
  for (int i = 0; i < pages; ++i) {
    std::string line;
    const bool all = i < pages / 2 && i % 13 == 0;
    if (i % 11 == 5) {
      line = "saffron";
    } else {
      for (std::size_t w = 0; w < common.size(); ++w) {
        if (all || w != static_cast<std::size_t>(i) % common.size()) line += common[w] + " ";
      }
      if (all) line += "Lemon";
    }
    book.push_back(page(i % 9 == 4 ? 'T' : 'I', {line}));
  }
  return makeRawBook(book).bytes;
}

const std::string kCommon = "FLOUR,SUGAR,BUTTER,EGGS,MILK";

TEST(ScanCore, LeapingScanGivesWhatThePlainScanGivesWhenTermsPartCompany) {
  const std::vector<std::uint8_t> bytes = partingBook(150);
  const std::vector<std::string> texts = {
      kCommon + ",SAFFRON", "SAFFRON," + kCommon, kCommon + ",LEMON", "LEMON," + kCommon,
      "MILK,LEMON,SUGAR",   "SAFFRON,EGGS",       "SAFFRON",          kCommon + ",NUTMEG",
      "LEMON,NUTMEG,EGGS",
  };
  int compared = 0;
  for (int block : {1, 4, 512}) {
    SCOPED_TRACE("blocks of " + std::to_string(block));
    compared += compareWithPlainScan(bytes, texts, block);
  }
  EXPECT_GT(compared, 100);
}

// Where the other terms are never all on one page, a term with no occurrence
// further on ends the scan within about a round of the terms and a step per
// block read, not a step or more for each page the other terms leap to.
TEST(ScanCore, ATermFoundNowhereFurtherOnEndsTheScanAtOnce) {
  const int pages = 400;  // one record each, the first at record 2
  const std::vector<std::uint8_t> bytes = partingBook(pages);
  struct Case {
    std::string what;
    std::string text;
    int start;  // where the scan that finds nothing begins
  };
  const int lastLemon = 2 + 13 * ((pages / 2 - 1) / 13);
  const std::vector<Case> cases = {
      {"a term found nowhere", kCommon + ",NUTMEG", 2 + pages / 2},
      {"a term that stops half way", kCommon + ",LEMON", lastLemon + 1},
      {"the same, the term first", "LEMON," + kCommon, lastLemon + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<SearchTerm> terms = buildTermTable(c.text);
    ScanOutcome want = literalScan(bytes, c.start, 0, terms, "IT");
    ASSERT_FALSE(want.hit);
    MemoryFile file(bytes);
    PageScan scan = beginScan(file, c.start, terms, "IT");
    int steps = 0;
    ScanStep step;
    long progress = -1;
    do {
      step = scanStep(scan);
      if (step.progressRecord) progress = progressFigure(step.progressRecord, scan.fileLength);
      ++steps;
    } while (step.result == ScanResult::kGoingOn && steps < 10 * pages);
    EXPECT_EQ(step.result, ScanResult::kEnd);
    EXPECT_EQ(pageRecord(scan), want.hitPage);
    EXPECT_EQ(followingRecord(scan), want.scanRecord);
    EXPECT_EQ(progress, want.lastProgress);
    EXPECT_LT(steps, 40) << "steps";
  }
}

}  // namespace
}  // namespace larder

namespace larder {
namespace {

// The first line of a page as the line reader reads it.
std::string firstLineRead(const std::vector<std::uint8_t>& bytes, int record) {
  MemoryFile file(bytes);
  FileRecords records(file);
  LineReader lines;
  beginPage(lines, records, record);
  return readLine(lines, records);
}

TEST(ScanCore, HitsComeWithTheFirstLineOfTheirPageFromTheBytesRead) {
  int compared = 0;
  for (unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::vector<std::uint8_t> bytes = denseBook(seed, 150, 4, 3);
    for (const char* text : {"FLOUR", "SUGAR,EGGS", "", "NONE OF THESE"}) {
      MemoryFile file(bytes);
      std::vector<int> records;
      findHitPagesWithLines(file, buildTermTable(text), "IT", [&](const HitPage& hit) {
        records.push_back(hit.record);
        EXPECT_TRUE(hit.lineEnded);
        EXPECT_EQ(hit.firstLine, firstLineRead(bytes, hit.record));
        ++compared;
      });
      EXPECT_EQ(records, hits(bytes, text));
    }
  }
  EXPECT_GT(compared, 100);

  // A header that runs on into the next page has no line end in its own:
  // all of its page is given, and the hit says so.
  std::vector<std::uint8_t> bytes(4 * kRecordLength, ' ');
  place(bytes, kRecordLength, "H");
  place(bytes, 2 * kRecordLength, "HFIRST\x1C-\x1C-\x1CI\x1C\x1C\x1C\x1C\x1C egg");
  place(bytes, 3 * kRecordLength, "HSECOND");
  bytes.back() = 0;
  MemoryFile file(bytes);
  std::vector<HitPage> found;
  std::vector<std::string> lines;
  findHitPagesWithLines(file, buildTermTable("EGG"), "IT", [&](const HitPage& hit) {
    found.push_back(hit);
    lines.emplace_back(hit.firstLine);
  });
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].record, 3);
  EXPECT_FALSE(found[0].lineEnded);
  EXPECT_EQ(lines[0].size(), kRecordLength);
}

}  // namespace
}  // namespace larder

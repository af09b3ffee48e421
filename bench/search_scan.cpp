// The book search on the largest book the format allows (32767 records,
// 4 MiB), and the same scan done record by record with a keyboard look after
// every form test and a progress line per page, for comparison.
//
//   search_scan                         Google Benchmark figures
//   search_scan make-book DIR           writes DIR/ISSUE and, for each term
//                                       set, DIR/<set>.terms (the typed
//                                       text) and DIR/<set>.forms (its forms,
//                                       one a line, for grep -F -f)
//   search_scan scan DIR SET RUNS       scans DIR/ISSUE for DIR/<set>.terms,
//                                       a new search and then every next
//                                       occurrence, RUNS times in one process,
//                                       and prints the hits and the mean and
//                                       least time of one such pass (RUNS 0:
//                                       the program's start and end alone)

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "base/numbers.h"
#include "console/console.h"
#include "headless/headless_backend.h"
#include "search/term_table.h"
#include "searchdialog/search_dialog.h"
#include "state/reader_state.h"

namespace larder {
namespace {

constexpr int kRecords = 32767;

const std::vector<std::string> kWords = {
    "flour",  "sugar",  "butter", "eggs",    "milk",  "salt",  "pepper", "onion",  "garlic",
    "tomato", "basil",  "thyme",  "chicken", "beef",  "pork",  "lamb",   "rice",   "pasta",
    "cream",  "cheese", "lemon",  "vinegar", "oil",   "water", "stock",  "carrot", "celery",
    "potato", "bake",   "simmer", "stir",    "whisk", "chop",  "slice",  "dice",   "minutes",
    "hour",   "oven",   "pan",    "bowl",    "cup",   "spoon", "pinch",  "serve",  "season"};

struct TermSet {
  const char* name;
  std::vector<std::string> words;  // in capitals, as the line editor gives them
};

std::vector<TermSet> termSets() {
  std::vector<std::string> scattered;
  for (std::size_t i = 0; i < 20; ++i) {
    std::string w = kWords[i * 2];
    std::transform(w.begin(), w.end(), w.begin(), [](char c) { return c - 32; });
    scattered.push_back(w);
  }
  std::vector<std::string> common(scattered.begin(), scattered.begin() + 19);
  common.push_back("SAFFRON");
  return {
      // Words the book does not hold: every page is passed.
      {"absent20", {"SAFFRON",  "CARDAMOM", "NUTMEG",   "CLOVES",   "FENNEL",  "SORREL", "QUINCE",
                    "MARJORAM", "CHERVIL",  "TARRAGON", "ALLSPICE", "JUNIPER", "ANISE",  "MACE",
                    "CAPERS",   "ANCHOVY",  "TREACLE",  "SAGO",     "BORAGE",  "LOVAGE"}},
      {"absent1", {"SAFFRON"}},
      // Nineteen words of almost every page and one the book lacks.
      {"common20", common},
      // Twenty words each on about two pages in three, never all on one.
      {"scattered20", scattered},
      // One word of almost every page: nearly every page is a hit.
      {"common1", {scattered[0]}},
  };
}

// A cookbook of recipe, text and menu pages of 1 to 8 records, the index
// among them. Each page uses two thirds of the words, so no page holds them
// all. No record but a page's first begins with "H".
std::vector<std::uint8_t> makeBook() {
  std::uint32_t seed = 12345;
  auto next = [&](std::uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  std::string book(128, ' ');
  std::snprintf(book.data(), 128, "%-16s%5d%5d", "LARGEST BOOK", 1, 2);
  book[26] = ' ';
  const char sep = 28;
  int pageNumber = 0;
  while (book.size() < static_cast<std::size_t>(kRecords) * 128) {
    int records = 1 + static_cast<int>(next(8));
    int left = kRecords - static_cast<int>(book.size() / 128);
    records = std::min(records, left);
    ++pageNumber;
    char type = "IIITTS"[next(6)];
    std::string name = pageNumber == 3 ? "INDEX" : "PAGE " + std::to_string(pageNumber);
    std::string page = "H" + name + sep + "-" + sep + "-" + sep + type + sep + sep + sep +
                       "Press ^PgDn^ for more." + sep + (pageNumber == 3 ? "INDEX" : "") + sep +
                       '\0';
    std::vector<bool> used(kWords.size());
    for (std::size_t i = 0; i < used.size(); ++i) used[i] = next(3) != 0;
    used[2 * next(20)] = false;  // one of the scattered twenty is always missing
    const std::size_t room = static_cast<std::size_t>(records) * 128 - 24;
    while (page.size() < room) {
      std::string line = "T";
      if (next(4) == 0) line += "\xFF\x1E";
      while (line.size() < 70) {
        std::size_t w = next(static_cast<std::uint32_t>(kWords.size()));
        if (!used[w]) continue;
        std::string word = kWords[w];
        if (next(10) == 0) word[0] = static_cast<char>(word[0] - 32);
        line += word + " ";
      }
      page += line.substr(0, std::min(line.size(), room - page.size())) + '\0';
    }
    page += std::string("E   0    0    0    0") + '\0';
    page.resize(static_cast<std::size_t>(records) * 128, ' ');
    for (std::size_t r = 1; r < static_cast<std::size_t>(records); ++r) {
      if (page[r * 128] == 'H') page[r * 128] = 'h';
    }
    book += page;
  }
  return std::vector<std::uint8_t>(book.begin(), book.end());
}

std::string typedText(const TermSet& set) {
  std::string text;
  for (const std::string& w : set.words) text += (text.empty() ? "" : ",") + w;
  return text;
}

void writeBookFolder(const std::filesystem::path& dir) {
  std::vector<std::uint8_t> book = makeBook();
  std::ofstream(dir / "ISSUE", std::ios::binary)
      .write(reinterpret_cast<const char*>(book.data()), static_cast<std::streamsize>(book.size()));
  for (const TermSet& set : termSets()) {
    std::ofstream(dir / (std::string(set.name) + ".terms")) << typedText(set);
    std::ofstream forms(dir / (std::string(set.name) + ".forms"));
    for (const SearchTerm& t : buildTermTable(typedText(set))) {
      forms << t.upper << '\n' << t.lower << '\n' << t.capitalised << '\n';
    }
  }
}

// A reader over the headless console with the book open as file 1.
struct BookReader {
  explicit BookReader(const std::filesystem::path& dir)
      : backend(dir), console(backend, backend.faultyFiles(), backend) {
    console.openRecords(1, "ISSUE");
  }
  HeadlessBackend backend;
  Console console;
  Reader reader{console};
};

// A new search, then the next occurrence until there is none, as the user
// stepping through every hit: the number of hits.
int scanAllHits(Reader& reader, const std::string& text) {
  reader.search.searchTerms = buildTermTable(text);
  reader.search.searchTypes = "IT";
  reader.search.scanStart = 2;
  reader.search.scanRecord = 0;
  scanBook(reader.console, reader.search);
  int hits = 0;
  while (reader.search.searchHasHit) {
    ++hits;
    continueSearch(reader.console, reader.search);
  }
  return hits;
}

// The plain scan: one record at a time, the page's text joined,
// every form looked for, a keyboard look after each, a progress line per page.
void literalScan(Reader& reader, const std::string& text) {
  Console& con = reader.console;
  std::vector<SearchTerm> terms = buildTermTable(text);
  const std::int64_t length = con.fileLength(1);
  const double count = static_cast<double>(length) / 128.0;
  int scanRecord = 2;
  for (;;) {
    if (scanRecord > count) return;
    Record first = con.readRecord(1, scanRecord++);
    std::string page(first.begin(), first.end());
    for (;;) {
      if (scanRecord > count) return;
      Record r = con.readRecord(1, scanRecord);
      if (r[0] == 'H') break;
      page.append(r.begin(), r.end());
      ++scanRecord;
    }
    bool all = true;
    for (const SearchTerm& t : terms) {
      bool found = false;
      for (const std::string* form : {&t.upper, &t.lower, &t.capitalised}) {
        if (page.find(*form) != std::string::npos) found = true;
        if (con.pollKey() == Key(1, 27)) return;
      }
      all = all && found;
    }
    std::size_t sep = page.find('\x1c');
    char type = page[sep == std::string::npos ? 4 : sep + 5];
    if (all && (type == 'I' || type == 'T') && page.rfind("HINDEX", 0) != 0) return;
    con.moveCursor(23, 30);
    con.setColour(14, kBarBackground);
    long figure = static_cast<long>(std::floor(scanRecord / static_cast<double>(length) * 12800));
    con.printText("  Searching... " + formatNumber(figure) + "%  ");
  }
}

const std::filesystem::path& benchFolder() {
  static const std::filesystem::path dir = [] {
    auto d = std::filesystem::temp_directory_path() /
             ("larder-bench-search-" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    writeBookFolder(d);
    return d;
  }();
  return dir;
}

void BM_Scan(benchmark::State& state) {
  const TermSet set = termSets()[static_cast<std::size_t>(state.range(0))];
  BookReader book(benchFolder());
  for (auto _ : state) benchmark::DoNotOptimize(scanAllHits(book.reader, typedText(set)));
  state.SetLabel(set.name);
  state.SetBytesProcessed(state.iterations() * kRecords * 128);
}
BENCHMARK(BM_Scan)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void BM_LiteralScan(benchmark::State& state) {
  const TermSet set = termSets()[static_cast<std::size_t>(state.range(0))];
  BookReader book(benchFolder());
  for (auto _ : state) literalScan(book.reader, typedText(set));
  state.SetLabel(set.name);
  state.SetBytesProcessed(state.iterations() * kRecords * 128);
}
BENCHMARK(BM_LiteralScan)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(3);

int scanCommand(const std::filesystem::path& dir, const std::string& set, int runs) {
  std::ifstream in(dir / (set + ".terms"));
  std::string text((std::istreambuf_iterator<char>(in)), {});
  BookReader book(dir);
  double total = 0, least = 1e30;
  int hits = 0;
  for (int i = 0; i < runs; ++i) {
    auto start = std::chrono::steady_clock::now();
    hits = scanAllHits(book.reader, text);
    double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    total += ms;
    least = std::min(least, ms);
  }
  std::printf("%s hits=%d page=%d mean_ms=%.3f least_ms=%.3f\n", set.c_str(), hits,
              book.reader.search.hitPage, runs > 0 ? total / runs : 0.0, runs > 0 ? least : 0.0);
  return 0;
}

}  // namespace
}  // namespace larder

int main(int argc, char** argv) {
  if (argc >= 3 && std::string(argv[1]) == "make-book") {
    larder::writeBookFolder(argv[2]);
    return 0;
  }
  if (argc >= 5 && std::string(argv[1]) == "scan") {
    return larder::scanCommand(argv[2], argv[3], std::atoi(argv[4]));
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(larder::benchFolder());
  return 0;
}

// The shelf's search from Enter to the hits drawn, on the headless console:
// the shelf is listed first (not timed), then each run times the shelf's
// first screen alone and the shelf with Enter, E, the text and Enter up to
// the hits screen's key wait; the difference is the search's.
//   shelf_hits DIR TEXT RUNS   prints the mean of the difference and the hits
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "console/console.h"
#include "console/keys.h"
#include "headless/headless_backend.h"
#include "launch/shelf.h"

namespace {

using Clock = std::chrono::steady_clock;

// One run of the shelf with the keys given, to the wait that has no key
// left; returns how long it took.
double runMs(const std::filesystem::path& dir, const std::vector<larder::ShelfBook>& books,
             const std::string& text, bool search) {
  larder::HeadlessBackend headless(dir);
  if (search) {
    headless.key(larder::ordinaryKey(larder::ascii::kEnter)).key(larder::ordinaryKey('e'));
    headless.keys(text).key(larder::ordinaryKey(larder::ascii::kEnter));
  }
  larder::Console console(headless, headless.faultyFiles(), headless);
  auto start = Clock::now();
  try {
    larder::runShelf(console, books);
  } catch (const larder::ScriptEnded&) {
    // Waiting on the shelf, or on the hits screen.
  }
  double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  if (search) {
    // The band's count: "N hits in M books".
    std::string band;
    for (int c = 40; c <= 80; ++c) band += static_cast<char>(headless.shown().cellChar(1, c));
    std::fprintf(stderr, "%s\n", band.c_str() + band.find_first_not_of(' '));
  }
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: shelf_hits DIR TEXT RUNS\n", stderr);
    return 2;
  }
  std::filesystem::path dir = argv[1];
  std::string text = argv[2];
  int runs = std::atoi(argv[3]);
  std::vector<larder::ShelfBook> books = larder::findShelfBooks(dir);
  double total = 0;
  for (int i = 0; i < runs; ++i)
    total += runMs(dir, books, text, true) - runMs(dir, books, text, false);
  std::printf("books=%zu mean_ms=%.3f\n", books.size(), total / runs);
  return 0;
}

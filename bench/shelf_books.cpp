// The shelf over many books: finding the books one level down (their issue
// records only) and drawing the shelf's first screen on the headless
// console.
//   shelf_books make DIR N    N copies of a one-page book, DIR/book0001 ...
//   shelf_books find DIR RUNS find and draw RUNS times; prints the mean
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bookfile/book_writer.h"
#include "console/console.h"
#include "headless/headless_backend.h"
#include "launch/shelf.h"

namespace {

namespace fs = std::filesystem;

int make(const fs::path& dir, int count) {
  larder::bookwriter::BookBuilder book;
  book.title("A BOOK").contents("contents");
  book.page("contents").type("T").line("CONTENTS").links(0, 0, 0);
  for (int i = 1; i <= count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "book%04d", i);
    fs::create_directories(dir / name);
    larder::bookwriter::writeBook(dir / name, book);
  }
  return 0;
}

int find(const fs::path& dir, int runs) {
  std::size_t books = 0;
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < runs; ++i) {
    std::vector<larder::ShelfBook> found = larder::findShelfBooks(dir);
    books = found.size();
    larder::HeadlessBackend headless(dir);
    larder::Console console(headless, headless.faultyFiles(), headless);
    try {
      larder::runShelf(console, found);
    } catch (const larder::ScriptEnded&) {
      // The first screen is drawn and waits for a key.
    }
  }
  double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
      runs;
  std::printf("books=%zu mean_ms=%.3f\n", books, ms);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "make") return make(argv[2], std::atoi(argv[3]));
  if (argc == 4 && std::string(argv[1]) == "find") return find(argv[2], std::atoi(argv[3]));
  std::fputs("usage: shelf_books make DIR N | find DIR RUNS\n", stderr);
  return 2;
}
